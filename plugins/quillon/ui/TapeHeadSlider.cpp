/*
 * Draws the tilting tape head and supplies the drag share and travel that the base class turns
 * into a value. paint maps that value through headAngle to one transform, which the outline and
 * the grips share so that they turn as one piece.
 */
#include "ui/TapeHeadSlider.h"

namespace quillon
{
// At a height of 92, a drag of 10 pixels changes the value by 10 * 0.45 / 92, about 0.049, or by
// about 0.005 with Alt.
float TapeHeadSlider::dragShare (bool fine) const { return fine ? fullDragShare * 0.1f : fullDragShare; }

float TapeHeadSlider::dragTravel() const { return static_cast<float> (getHeight()); }

float TapeHeadSlider::headAngle (float normalisedValue) noexcept
{
    const auto pi = juce::MathConstants<float>::pi;
    return normalisedValue * pi / 2.0f - pi / 4.0f;
}

juce::Path TapeHeadSlider::headOutline()
{
    // The corners span 34 by 46, and taking (17, 23) from each puts the middle on the origin, the
    // point the rotation turns about.
    const juce::Point<float> corners[] = { { 3, 0 },   { 31, 0 }, { 34, 14 }, { 34, 32 },
                                           { 31, 46 }, { 3, 46 }, { 0, 32 },  { 0, 14 } };
    juce::Path outline;
    outline.startNewSubPath (corners[0] - juce::Point<float> (17.0f, 23.0f));
    for (size_t i = 1; i < std::size (corners); ++i)
        outline.lineTo (corners[i] - juce::Point<float> (17.0f, 23.0f));
    outline.closeSubPath();
    return outline;
}

void TapeHeadSlider::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const juce::Point<float> centre (w / 2.0f, h / 2.0f);
    const auto pi = juce::MathConstants<float>::pi;
    const juce::Colour ink (0xff40403du);

    // The travel: a 270-degree arc about the centre.
    juce::Path arc;
    // JUCE measures these angles clockwise from the top, so the arc's gap of 90 degrees is at the
    // bottom.
    arc.addCentredArc (centre.x, centre.y, 45.0f, 45.0f, 0.0f, -3.0f * pi / 4.0f, 3.0f * pi / 4.0f, true);
    g.setColour (juce::Colour (0xffa2a291u));
    g.strokePath (arc, juce::PathStrokeType (1.0f));

    // The tape, with three notches cut into each end.
    const juce::Rectangle<float> band (3.0f, (h - 15.0f) / 2.0f, w - 6.0f, 15.0f);
    juce::Path tape;
    tape.addRectangle (band);
    for (int notch = 0; notch < 3; ++notch)
    {
        // The notches start 1, 6 and 11 pixels down and are 3 high, which leaves a pixel of the 15
        // free above the first and below the last.
        const float y = band.getY() + 1.0f + 5.0f * static_cast<float> (notch);
        juce::Path left, right;
        left.addTriangle (band.getX(), y, band.getX() + 3.0f, y + 1.5f, band.getX(), y + 3.0f);
        right.addTriangle (band.getRight(), y, band.getRight() - 3.0f, y + 1.5f, band.getRight(), y + 3.0f);
        tape.addPath (left);
        tape.addPath (right);
    }
    // With the even-odd rule a triangle lying over the rectangle becomes a hole; with non-zero
    // winding one that runs the same way round would be filled in.
    tape.setUsingNonZeroWinding (false);
    g.setColour (juce::Colour (0xff353525u));
    g.fillPath (tape);

    // The head and its grips, turned about the centre.
    const auto turn = juce::AffineTransform::rotation (headAngle (value)).translated (centre);
    const auto outline = headOutline();
    g.setColour (juce::Colour (0xffccccb8u));
    g.fillPath (outline, turn);
    g.setColour (ink);
    g.strokePath (outline, juce::PathStrokeType (1.0f), turn);
    // The second line runs two pixels inside the first: 34 by 46 becomes 30 by 42. It is scaled
    // before it is turned, along the head's own axes.
    g.strokePath (outline, juce::PathStrokeType (1.0f), juce::AffineTransform::scale (30.0f / 34.0f, 42.0f / 46.0f).followedBy (turn));

    g.setColour (juce::Colour (0xffbd6932u));
    for (int grip = 0; grip < 4; ++grip)
    {
        // The grips lie at -7, -3, 1 and 5, with two pixels clear between the two-pixel lines.
        const float y = -7.0f + 4.0f * static_cast<float> (grip);
        juce::Path line;
        line.startNewSubPath (-10.5f, y);
        line.lineTo (10.5f, y);
        g.strokePath (line, juce::PathStrokeType (2.0f), turn);
    }
}
} // namespace quillon
