#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace lumeno
{
/** One second-order section's response, for drawing: five coefficients (a0 = 1) of a
    Butterworth high-pass or low-pass designed at a fixed 44.1 kHz, in double precision. A
    section that was never designed passes everything. */
struct FilterResponse
{
    static constexpr double designRate = 44100.0;

    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    bool active = false;

    /** Butterworth high-pass and low-pass at cutoffHz (bilinear, no prewarping beyond the
        tangent); the cutoff is held between 1 Hz and 0.49 x 44.1 kHz, where the designs hold. */
    void designHighPass (double cutoffHz) noexcept;
    void designLowPass (double cutoffHz) noexcept;

    /** |H(e^jw)| at frequencyHz, w = 2 pi f / 44100; 1 for a section never designed. */
    double magnitude (double frequencyHz) const noexcept;
};

/** A filter's response curve over a logarithmic frequency axis, one point per pixel column,
    stroked 1 pixel wide in teal. Subclasses give the response in dB. It takes no clicks.
    Message thread only.
*/
class FilterView : public juce::Component
{
public:
    /** The curve's floor: a magnitude at or below 1e-5 is drawn as -100 dB. */
    static constexpr double floorDb = -100.0;

    FilterView();
    ~FilterView() override = default;

    /** The response at frequency (Hz), dB. */
    virtual float getMagnitudeDb (float frequency) = 0;

    /** The level's row: lowest level at the bottom row (height - 1), highest at y 1. */
    virtual float dbToY (float dB);

    /** A path with one point per pixel column: column i shows the frequency
        10^(i / width x (log high - log low) + log low). */
    virtual juce::Path createResponsePath();

    /** The frequency axis (ignored unless 0 < low < high). */
    void setFrequencyRange (float lowHz, float highHz);
    float getLowFrequency() const noexcept { return std::pow (10.0f, logLow); }
    float getHighFrequency() const noexcept { return std::pow (10.0f, logHigh); }

    /** The level axis, dB (ignored unless lowest < highest). */
    void setLevelRange (float lowestDb, float highestDb);
    float getLowestDb() const noexcept { return lowestDb; }
    float getHighestDb() const noexcept { return highestDb; }

    void paint (juce::Graphics& g) override;

    /** 20 log10 of a magnitude, with the floor at or below 1e-5. */
    static float magnitudeToDb (double magnitude) noexcept;

private:
    float logLow = 1.30103f, logHigh = 4.30103f; // log10 of 20 Hz and 20 kHz
    float lowestDb = -60.0f, highestDb = 60.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterView)
};

/** The oscillator's low cut: one high-pass section over -10..10 dB (the oscillator runs two in
    series; one section shows where the cut sits). Every set repaints; only a new cutoff
    redesigns. */
class OscFilterView : public FilterView
{
public:
    OscFilterView();

    void setCutoff (double hz);
    double getCutoff() const noexcept { return cutoff; }

    float getMagnitudeDb (float frequency) override;

private:
    FilterResponse highPass;
    double cutoff = 0.0;
};

/** The noise burst's band: a high-pass at the low cut times a low-pass at the high cut, over
    -60..60 dB with the floor held to the bottom row and corners rounded by 20 pixels. An
    unchanged pair of cutoffs changes and repaints nothing. */
class NoiseFilterView : public FilterView
{
public:
    static constexpr float cornerRadius = 20.0f;

    NoiseFilterView();

    void setCutoffs (double lowCutHz, double highCutHz);
    double getLowCut() const noexcept { return lowCut; }
    double getHighCut() const noexcept { return highCut; }

    float getMagnitudeDb (float frequency) override;
    float dbToY (float dB) override;
    juce::Path createResponsePath() override;

private:
    FilterResponse highPass, lowPass;
    double lowCut = 0.0, highCut = 20000.0;
};
} // namespace lumeno
