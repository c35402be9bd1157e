#pragma once

// Tobrak's spectrum display: a line over a dark well that glides from one input point to the
// next. The points (the editor's smoothed difference spectrum, values 0 and up) are spread over
// the width with the low ones given more room, c = (j / n)^0.4, and lifted by d = v^0.35 so that
// small differences still show; between points the line moves toward each one by a hundredth of
// that point's horizontal place per pixel, so it reads as one smooth curve.
//
// The curve is built once per editor tick into a fixed buffer, and only the strips the line swept
// since the last paint repaint, so a quiet display costs nothing and a moving one little. A curve
// holding a value that is not a finite number is not drawn on that paint.
//
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace tobrak
{

class Visuals : public juce::Component
{
public:
    /** Entries of the curve buffer: the widest curve the display draws. */
    static constexpr int curveCapacity = 10000;

    Visuals();

    /** The input points (not owned; they outlive the display) and their number. Null or 0: no
        input, the display shows its background only. */
    void setValues (const float* newValues, int newCount) noexcept;

    /** Builds the curve from the input points for the current width (see buildCurve) and
        repaints what moved: for each run of neighbouring 16-column stretches in which the line
        moved by more than a hundredth of a pixel, the band between its highest and lowest old
        and new marks (the whole display when the curve turns non-finite or back). So a still
        display costs no paint and a moving one only the strip the line sweeps. */
    void update();

    /** The areas the last update repainted (empty when nothing moved). */
    const juce::RectangleList<int>& getChangedAreas() const noexcept { return changedAreas; }

    /** Builds the curve over width + 10 positions: curve[0] = 0.6 * d of the first point; for
        each later point j, while i < (width + 10) * c: curve[i] = curve[i - 1]
        + (d - curve[i - 1]) * c * 0.01. Never writes past the buffer; positions up to the width
        that no point reached keep the last value. Returns the number of positions built. */
    int buildCurve() noexcept;

    /** Entry i of the curve (0 outside the buffer). */
    float getCurveValue (int i) const noexcept;

    void paint (juce::Graphics& g) override;

    static juce::Colour backgroundColour() { return juce::Colour (0xff3e3e3eu); }
    static juce::Colour curveColour() { return juce::Colour (0xff4ab19au); }

private:
    /** Positions that the paint draws: the width, within the buffer. */
    int drawnWidth() const noexcept;

    /** The top of the mark a curve value gets in a display of the height: H - v H - 0.5, kept
        within a pixel or two of the display; the mark is 1.5 pixels high. */
    static float markTop (float v, float height) noexcept;

    std::unique_ptr<float[]> curve;      // curveCapacity entries, zeroed
    std::unique_ptr<float[]> shownCurve; // the curve as last repainted
    const float* values = nullptr;       // not owned
    int count = 0;
    juce::RectangleList<float> marks;    // reused by every paint
    juce::RectangleList<int> changedAreas; // reused by every update

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Visuals)
};

} // namespace tobrak
