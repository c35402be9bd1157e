#pragma once

#include <dsp/LinearRamp.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumeno
{
/** A stylised scope of what Lumeno adds: a dotted sine at the thump's frequency (3000 / f
    pixels per period) whose height follows the thump's level, faded in over the left half of
    the view and shaken vertically by the noise burst's level. The sine is held inside the view
    (a thump above 0 dB has amplitudes up to 2). Amplitude and frequency glide over four paints,
    the noise over two. It takes no clicks. Message thread only.
*/
class OscilloscopeView : public juce::Component
{
public:
    static constexpr float pixelsPerSecond = 3000.0f; // one period is 3000 / f pixels
    static constexpr juce::uint32 traceColour = 0xff1b698c;

    OscilloscopeView();
    ~OscilloscopeView() override = default;

    /** The thump's frequency (Hz), its level (linear peak) and the noise burst's gain; each glides
        to a new value from the next paint on. Repaints when one changed or is still gliding.
        Values that are not finite are ignored. */
    void setValues (float frequencyHz, float amplitude, float noiseLevel);

    /** The generator of the noise's jitter; tests seed it. */
    juce::Random& getRandom() noexcept { return random; }

    bool isMoving() const noexcept { return amplitude.isMoving() || frequency.isMoving() || noise.isMoving(); }

    void paint (juce::Graphics& g) override;

    /** The band of rows around the centre line that the last trace and the next one lie in (the
        whole view when they may reach its edges). */
    juce::Rectangle<int> rowsToRepaint() const;

private:
    harvelin::dsp::LinearRamp amplitude { 0.0f };
    harvelin::dsp::LinearRamp frequency { 100.0f };
    harvelin::dsp::LinearRamp noise { 0.0f };
    juce::Random random;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscilloscopeView)
};
} // namespace lumeno
