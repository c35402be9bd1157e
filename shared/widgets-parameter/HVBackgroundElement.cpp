/*
 * Draws a control's static image and label into a shared canvas with twice the editor's
 * resolution. renderIntoCanvas doubles the owner's bounds and passes them with the canvas position
 * to the drawing methods, which take only the size from the bounds. The placement code in the
 * label style picks both the label box and the text's alignment within it.
 */
#include "HVBackgroundElement.h"

namespace harvelin::parameter_widgets
{
HVBackgroundElement::HVBackgroundElement()
    : labelStyle (juce::Colour (0xff020202), 18.0f, juce::Font())
{
}

void HVBackgroundElement::drawElementImage (juce::Graphics& g, juce::Rectangle<float> bounds,
                                            juce::Point<float> offset)
{
    if (! elementImage.isValid())
        return;

    const juce::Rectangle<float> area (offset.x, offset.y, bounds.getWidth(), bounds.getHeight());
    // The box is centred, not fitted: a 60 x 20 image in a 100 x 40 area at (20, 10) has its
    // corner at (40, 20), and a larger image overhangs evenly.
    const auto box = juce::Rectangle<float> (drawnWidth, drawnHeight).withCentre (area.getCentre()) + imageOffset;
    g.drawImage (elementImage, box, juce::RectanglePlacement::stretchToFit);
}

void HVBackgroundElement::drawLabelText (juce::Graphics& g, juce::Rectangle<float> bounds,
                                         juce::Point<float> offset)
{
    if (labelText.isEmpty())
        return;

    g.setFont (labelStyle.font);
    g.setColour (labelStyle.textColour);
    g.drawText (labelText, getLabelBounds (bounds, offset), justificationFor (labelStyle.placement), true);
}

void HVBackgroundElement::drawElementExtra (juce::Graphics& g, juce::Rectangle<float> bounds,
                                            juce::Point<float> offset)
{
    juce::ignoreUnused (g, bounds, offset);
}

void HVBackgroundElement::renderIntoCanvas (const juce::Component& owner, float x, float y, HVDynamicImage& canvas)
{
    juce::Graphics g (canvas.getImage());
    // The position must arrive in canvas pixels, since only the owner's bounds are doubled here.
    const auto bounds = owner.getBounds().toFloat() * 2.0f;
    const juce::Point<float> offset (x, y);

    drawElementImage (g, bounds, offset);
    drawElementExtra (g, bounds, offset);
    drawLabelText (g, bounds, offset);
}

juce::Justification HVBackgroundElement::justificationFor (int placement) noexcept
{
    // The text is pushed towards the control: a label above it (0) sits at the bottom of its box,
    // one to its right (1) at the left. Code 8 and unknown codes centre it.
    switch (placement)
    {
        case 0: return juce::Justification::centredBottom;
        case 1: return juce::Justification::centredLeft;
        case 2: return juce::Justification::centredTop;
        case 3: return juce::Justification::centredRight;
        case 4: return juce::Justification::bottomLeft;
        case 5: return juce::Justification::bottomRight;
        case 6: return juce::Justification::topLeft;
        case 7: return juce::Justification::topRight;
        default: return juce::Justification::centred;
    }
}

juce::Rectangle<float> HVBackgroundElement::getLabelBounds (juce::Rectangle<float> bounds, juce::Point<float> offset)
{
    if (labelText.isEmpty())
        return {};

    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();
    const auto tw = labelStyle.font.getStringWidthFloat (labelText);
    const auto lh = labelStyle.fontHeight + 5.0f;

    const auto centredX = w / 2.0f - tw / 2.0f;
    const auto centredY = h / 2.0f - lh / 2.0f;
    float x = 0.0f, y = 0.0f;

    // Here x and y are the box's corner relative to the control. At 200 x 60, with text 80 wide
    // and font height 18, lh is 23: code 0 gives (60, -23), just above, and code 2 gives (60, 60),
    // just below. An unknown code leaves the box at the control's top-left corner.
    switch (labelStyle.placement)
    {
        case 0: x = centredX; y = -lh; break;
        case 1: x = w;        y = centredY; break;
        case 2: x = centredX; y = h; break;
        case 3: x = -tw;      y = centredY; break;
        case 4: x = 0.0f;     y = -lh; break;
        case 5: x = w - tw;   y = -lh; break;
        case 6: x = 0.0f;     y = h; break;
        case 7: x = w - tw;   y = h; break;
        case 8: x = centredX; y = centredY; break;
        default: break;
    }

    return { offset.x + x + labelStyle.labelOffset.x, offset.y + y + labelStyle.labelOffset.y, tw, lh };
}

void HVBackgroundElement::setBackgroundContent (juce::Image image, juce::String text, const HVLabelStyle& style)
{
    setElementImage (std::move (image));
    labelText = std::move (text);
    labelStyle = style;
}

// Overwrites the drawn size, so a size set through setDrawnImageSize lasts only until the next
// image is set.
void HVBackgroundElement::setElementImage (juce::Image image)
{
    elementImage = std::move (image);
    drawnWidth = elementImage.isValid() ? static_cast<float> (elementImage.getWidth()) : 0.0f;
    drawnHeight = elementImage.isValid() ? static_cast<float> (elementImage.getHeight()) : 0.0f;
}
} // namespace harvelin::parameter_widgets
