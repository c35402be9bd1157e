#pragma once

#include <dsp/LinearRamp.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace lumeno
{
/** A generator's level bar beside its gain slider: a cream bar over a teal background that
    starts at the marker (the slider cap's centre), so that the bar's top lines up with the
    slider position of the same level when the level function is the slider's own mapping.

    A level shows over four paints and falls by at most 1 dB per setLevel. While the marker
    value (the slider's position) lies below the level function's position of -30 dB, the whole
    meter fades out towards the slider's bottom: a generator turned far down shows no level. It
    takes no clicks. Message thread only.
*/
class MeterView : public juce::Component
{
public:
    static constexpr float lowestDb = -80.0f, highestDb = 6.0f;
    static constexpr float fadeBelowDb = -30.0f;
    static constexpr int rampLength = 4; // paints

    /** (lowest dB, highest dB, level dB) -> the bar's share of the height, 0..1. */
    using LevelFunction = std::function<float (float, float, float)>;

    MeterView();
    ~MeterView() override = default;

    /** Takes a new level (dB), falling by at most 1 dB from the last one; repaints when it
        changed. Not-a-number is ignored. */
    void setLevel (float dB);
    float getTargetLevel() const noexcept { return level.target; }

    /** The level the last paint showed, dB. */
    float getShownLevel() const noexcept { return shownLevel; }

    /** The marker's y (pixels from the top) and the slider value it stands for; repaint when
        they change. */
    void setMarker (float y, float markerValue);
    float getMarkerY() const noexcept { return markerY; }
    float getMarkerValue() const noexcept { return markerValue; }

    void setLevelFunction (LevelFunction function) { levelFunction = std::move (function); repaint(); }

    void setBarColour (juce::Colour colour);
    juce::Colour getBarColour() const noexcept { return barColour; }
    void setBackgroundColour (juce::Colour colour);
    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }

    /** The opacity of the whole meter at the current marker value. */
    float getOpacity() const;

    /** True while the shown level is still ramping towards the last one set. */
    bool isMoving() const noexcept { return level.isMoving(); }

    void paint (juce::Graphics& g) override;

private:
    float proportionOf (float dB) const;

    juce::Colour barColour { 0xffede6d9 };
    juce::Colour backgroundColour { 0xff1b698c };
    harvelin::dsp::LinearRamp level { lowestDb };
    float markerY = 0.0f;
    float markerValue = 1.0f;
    LevelFunction levelFunction;
    float shownLevel = lowestDb;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterView)
};
} // namespace lumeno
