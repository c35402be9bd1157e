/*
 * A three-position switch whose segments stand for the values 0, 0.1 and 0.2. A press remembers
 * the segment under the mouse, and the release selects it only if it is still over the same one;
 * the gesture spans both. Painting also stores the rectangles that positionAt tests, so clicks are
 * matched to the segments last drawn. Call setup before giving the control its final size, because
 * setup resets the body width and only resized restores it.
 */
#include "ThreeSwitch.h"

#include "KitColours.h"
#include "SharedFonts.h"

#include <cmath>

namespace harvelin::callback_widgets
{

ThreeSwitch::ThreeSwitch() { setOpaque (true); }

void ThreeSwitch::setup (const juce::String& newCaption, const juce::String& label0, const juce::String& label1,
                         const juce::String& label2, int newParameterIndex, HVUICallback* newCallback)
{
    caption = newCaption;
    labels[0] = label0;
    labels[1] = label1;
    labels[2] = label2;
    parameterIndex = newParameterIndex;
    callback = newCallback;

    // The widths are measured once, with the font available now. If the shared fonts are acquired
    // later, the lines in paint still aim at the middles of labels measured in the default font.
    const auto font = SharedFonts::controlFont (9.0f);
    for (int i = 0; i < 3; ++i)
        labelWidths[i] = font.getStringWidth (labels[i]);

    bodyWidth = 5.0f; // until the next resize sets the real width
}

void ThreeSwitch::setValue (float newValue, bool shouldRepaint)
{
    value = newValue;
    position = positionForValue (newValue);
    if (shouldRepaint)
        repaint();
}

// Inverse of valueForPosition, with rounding: 0.14 scales to 1.4 and gives 1, while 1.0 scales to
// 10 and is clamped to 2.
int ThreeSwitch::positionForValue (float newValue) const
{
    // Values outside 0..1 (and non-numbers) still select a real segment.
    const float scaled = newValue * 10.0f;
    return std::isfinite (scaled) ? static_cast<int> (std::round (juce::jlimit (0.0f, 2.0f, scaled))) : 0;
}

float ThreeSwitch::valueForPosition (int newPosition) const { return static_cast<float> (newPosition) / 10.0f; }

// Returns -1 for a point outside the three segments, including the gaps between them.
int ThreeSwitch::positionAt (float x, float y) const
{
    int found = -1;
    for (int i = 0; i < 3; ++i)
    {
        const auto& r = hitRectangles[i];
        if (x >= r.getX() && y >= r.getY() && x < r.getX() + r.getWidth() && y < r.getY() + r.getHeight())
            found = i;
    }
    return found;
}

void ThreeSwitch::mouseDown (const juce::MouseEvent& e)
{
    pressed = positionAt (e.position.x, e.position.y);
    repaint();
    if (callback != nullptr)
        callback->beginGesture (this, parameterIndex);
}

void ThreeSwitch::mouseUp (const juce::MouseEvent& e)
{
    const int p = positionAt (e.position.x, e.position.y);
    // The test for -1 matters because a press and a release that both miss the segments are equal
    // too, and position must remain a valid index.
    if (p == pressed && p != position && p != -1)
    {
        position = p;
        if (callback != nullptr)
            callback->valueChanged (this, parameterIndex, valueForPosition (p));
    }
    pressed = -1;
    repaint();
    if (callback != nullptr)
        callback->endGesture (this, parameterIndex);
}

void ThreeSwitch::resized() { bodyWidth = static_cast<float> (getWidth()) * 0.5873016f; }

void ThreeSwitch::paint (juce::Graphics& g)
{
    const float W = static_cast<float> (getWidth());
    const float H = static_cast<float> (getHeight());
    const auto bounds = getLocalBounds();
    const float bw = bodyWidth;

    g.fillAll (colours::panel());
    g.setColour (colours::caption());
    g.setFont (SharedFonts::controlFont (9.0f));
    g.drawText (caption, bounds, juce::Justification::centredTop, true);
    g.drawText (labels[0], bounds, juce::Justification::bottomLeft, true);
    g.drawText (labels[1], bounds, juce::Justification::centredBottom, true);
    g.drawText (labels[2], bounds, juce::Justification::bottomRight, true);

    const float x0 = W / 2.0f - bw / 2.0f;
    g.setColour (colours::ink());
    g.drawRect (juce::Rectangle<float> (x0, 11.0f, bw, H - 36.0f), 1.0f);

    // Two pixels below the frame. From here a line runs from the middle of each segment to its
    // label; the outer two slant to the label's centre before dropping straight.
    const float A = (H - 36.0f) + 13.0f;
    const float halfLabel0 = static_cast<float> (labelWidths[0]) / 2.0f;
    const float rightLabel2 = W - static_cast<float> (labelWidths[2]) / 2.0f;
    g.drawLine (x0 + bw / 6.0f, A, halfLabel0, A + 6.0f, 1.0f);
    g.drawLine (x0 + bw / 2.0f, A, W / 2.0f, A + 10.0f, 1.0f);
    g.drawLine (x0 + 5.0f * bw / 6.0f, A, rightLabel2, A + 6.0f, 1.0f);
    g.drawLine (halfLabel0, A + 6.0f, halfLabel0, A + 10.0f, 1.0f);
    g.drawLine (rightLabel2, A + 6.0f, rightLabel2, A + 10.0f, 1.0f);

    const float L = (bw - 4.0f) / 3.0f;
    g.setColour (colours::face());
    for (int i = 0; i < 3; ++i)
    {
        // With a body 64 wide, L is 20: the segments start 2, 23 and 44 from the frame's left
        // edge, each 18 wide, leaving gaps of 3 and a margin of 2 on the right.
        hitRectangles[i] = { x0 + 2.0f + static_cast<float> (i) * (L + 1.0f), 13.0f, L - 2.0f, H - 40.0f };
        g.fillRect (hitRectangles[i]);
    }

    // Shades the pressed segment until release; -1 must not reach the array index.
    if (pressed != -1 && pressed != position)
    {
        g.setColour (colours::faintInk());
        g.fillRect (hitRectangles[pressed]);
    }

    g.setColour (colours::ink());
    g.fillRect (hitRectangles[position]);
}

} // namespace harvelin::callback_widgets
