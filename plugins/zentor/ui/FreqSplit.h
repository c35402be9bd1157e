#pragma once

// Zentor's crossover graph: the three bands side by side, split where the two crossover
// parameters put them, each band showing its threshold (a bar rising from the bottom over its
// left half) and its ratio (a bar hanging from the top over its right half), and two meters (the
// band's level at its left edge, its gain reduction at its right edge).
//
// It edits eight parameters: the two splits, three thresholds and three ratios, in parameter
// order (values 0..7). A press picks a handle: a split, a band's threshold or ratio, or the whole
// mid band, which moves both splits together. The press opens a change gesture on what it picked
// (both splits for the mid band) and the release closes it.
//
// Message thread only.

#include <widgets-legacy/EComponent.h>

#include <array>

namespace zentor
{
class FreqSplit : public harvelin::legacy_widgets::EComponent
{
public:
    using QDUICallback = harvelin::legacy_widgets::QDUICallback;

    /** What a press picks; the first eight are the parameter indices they edit. */
    enum Handle
    {
        none = -1,
        lowSplitHandle = 0,
        midSplitHandle,
        lowThresholdHandle,
        midThresholdHandle,
        highThresholdHandle,
        lowRatioHandle,
        midRatioHandle,
        highRatioHandle,
        midBandHandle
    };

    static constexpr int numValues = 8;
    static constexpr float splitGrab = 0.02f;   // a press this close to a split (x, normalised) picks it
    static constexpr float nearness = 0.06f;    // a press this close to a bar's end (y, normalised) picks it
    static constexpr float minimumSplit = 0.1f, maximumSplit = 0.9f, minimumSplitDistance = 0.1f;

    FreqSplit();
    ~FreqSplit() override;

    /** Images of the meters' unlit and lit strips. */
    void setMeterImages (juce::Image unlit, juce::Image lit);
    /** Label images drawn inside every band. */
    void setLabelImages (juce::Image threshold, juce::Image ratio);

    /** A band's level (0..1; more shows as 1) and gain reduction (0..1), band 0..2. Each repaints
        only its own meter, and only when its lit part changed. */
    void setBandLevel (int band, float level);
    void setGainReduction (int band, float reduction);
    float getBandLevel (int band) const noexcept { return bandLevels[(size_t) band]; }
    float getGainReduction (int band) const noexcept { return gainReductions[(size_t) band]; }

    /** The handle a press at (x, y) component pixels picks. */
    Handle handleAt (float x, float y) const noexcept;
    Handle getDraggedHandle() const noexcept { return dragged; }

    //==============================================================================
    void setCallback (QDUICallback* newCallback) override { callback = newCallback; }
    /** The single-value operations act on value 0 (the low split). */
    void setValue (float newValue, bool repaintNow) override;
    void setValueAndRepaint (float newValue) override { setValue (newValue, true); }
    float getValue() override { return values[0]; }
    void setParameterIndex (int) override {}
    int getParameterIndex() override { return 0; }
    float getValueFor (int parameterIndex) override;
    /** Stores value i (0..7) and repaints when it changed; other indices are ignored. */
    void setValueFor (int parameterIndex, float value) override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    void report (int index);
    void beginGestures();
    void endGestures();
    void paintBand (juce::Graphics& g, int band, float x0, float width) const;
    void setMeter (float& held, float value, int band, bool reduction);
    /** Pixels of the lit strip a meter at fraction shows. */
    int litHeight (float fraction) const noexcept;
    /** Where a band's level meter (or its gain-reduction meter) is drawn. */
    juce::Rectangle<int> meterBounds (int band, bool reduction) const noexcept;
    void paintMeter (juce::Graphics& g, float x, float fraction, bool fromBottom) const;

    std::array<float, numValues> values { 0.3f, 0.7f, 0.3f, 0.8f, 0.4f, 0.0f, 0.0f, 0.0f };
    Handle dragged = none;
    Handle gestureHandle = none;
    juce::Point<float> lastMouse;
    juce::Image meterUnlit, meterLit, thresholdLabel, ratioLabel;
    std::array<float, 3> bandLevels {}, gainReductions {};
    QDUICallback* callback = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FreqSplit)
};
} // namespace zentor
