/*
 * Tracks hover and press from the mouse and picks the image to draw from them and the selected
 * flag. A click does not select the button here: mouseUp only tells the delegate, which is
 * expected to call setSelected, so with no delegate a click changes nothing but the look.
 */
#include "ui/RadioButton.h"

namespace tobrak
{

void RadioButton::setup (const char* defaultImageName, const char* activeImageName, const char* hoverImageName,
                         int newIndex, RadioButtonDelegate* newDelegate, float newMargin, ImageLoader loader)
{
    // A null loader gives invalid images, which paint skips.
    const auto load = [loader] (const char* name) { return loader != nullptr ? loader (name) : juce::Image(); };
    defaultImage = load (defaultImageName);
    activeImage = load (activeImageName);
    hoverImage = load (hoverImageName);
    index = newIndex;
    delegate = newDelegate;
    margin = newMargin;
    selected = false;
    pressed = false;
}

juce::Rectangle<float> RadioButton::getImageArea() const
{
    // With a margin of 22 and a height of 37 the image starts at y 11 and is 15 high.
    return { 0.0f, margin / 2.0f, static_cast<float> (getWidth()), static_cast<float> (getHeight()) - margin };
}

void RadioButton::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void RadioButton::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

void RadioButton::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void RadioButton::mouseUp (const juce::MouseEvent& e)
{
    pressed = false;
    const float x = e.position.x, y = e.position.y;
    const bool inside = x >= 0.0f && y >= 0.0f && x < static_cast<float> (getWidth()) && y < static_cast<float> (getHeight());
    // A selected button stays silent, so clicking it again starts no gesture.
    if (inside && ! selected && delegate != nullptr)
        delegate->buttonClicked (index);
    repaint();
}

void RadioButton::paint (juce::Graphics& g)
{
    const juce::Image* image = &defaultImage;
    float opacity = 1.0f;
    // Selection wins over hover, so the half-opacity press shows only on an unselected button
    // under the mouse.
    if (selected)
        image = &activeImage;
    else if (hover)
    {
        image = &hoverImage;
        opacity = pressed ? 0.5f : 1.0f;
    }

    const auto area = getImageArea();
    if (! image->isValid() || area.isEmpty())
        return;

    g.setOpacity (opacity);
    g.drawImage (*image, area, juce::RectanglePlacement::stretchToFit);
    g.setOpacity (1.0f);
}

} // namespace tobrak
