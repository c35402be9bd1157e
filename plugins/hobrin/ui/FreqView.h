#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace hobrin
{
/** The spectrum shape drawn behind Hobrin's bands.

    Each update takes the magnitudes of the processor's spectrum (magnitude of bin k at float
    index 2k, bins 0..511 of a 1024-point transform) for the bins k0..k1-1 that cover the view's
    frequency range (bin width = sampleRate / 1024 Hz), maps bin k to x = sqrt (p) * width with
    p = (k - k0) / (k1 - k0) (the crossover handles' square law, so the shape lines up with the
    handles), and turns its magnitude into a level 0..1 that rises at once and falls by 0.01 per
    update. The shape is symmetric about the view's middle line with a height of view height *
    level at each bin; the owner places the view twice as high as itself, so only the upper half,
    standing on its bottom edge, is seen.

    Bins from 512 up (end bins beyond 512 occur below about 40 kHz, where the upper end of the
    range lies above the spectrum's last bin) have no magnitudes: the view keeps and draws only
    the bins below 512, and the shape ends at the x of the last one. */
class FreqView : public juce::Component
{
public:
    static constexpr int numBins = 512;

    FreqView (float minimumHz, float maximumHz);

    /** Message thread: one display step from a spectrum (null when none arrived). Rates below
        22000 Hz are taken as 44100 Hz. Uses the view's current size. Returns whether the shape
        changed (a step with every level at rest and nothing new changes nothing). */
    bool update (float sampleRate, const float* spectrum);

    /** Adds the spectrum shape, in the view's coordinates (nothing while fewer than two bins are
        shown). The owner fills it. */
    void addShapeTo (juce::Path& path) const;

    float getSampleRate() const noexcept { return sampleRate; }
    /** The first bin shown (k0) and the end bin (k1, exclusive) of the last update, before the
        end is limited to the bins the view keeps. */
    int getFirstBin() const noexcept { return firstBin; }
    int getEndBin() const noexcept { return endBin; }

    float getLevel (int bin) const noexcept { return inRange (bin) ? levels[static_cast<size_t> (bin)] : 0.0f; }
    float getBinX (int bin) const noexcept { return inRange (bin) ? xs[static_cast<size_t> (bin)] : 0.0f; }
    float getBinY (int bin) const noexcept { return inRange (bin) ? ys[static_cast<size_t> (bin)] : 0.0f; }

private:
    static bool inRange (int bin) noexcept { return bin >= 0 && bin < numBins; }

    float minimumFrequency;
    float maximumFrequency;
    float sampleRate = 44100.0f;
    int firstBin = 0;
    int endBin = 0;
    std::array<float, numBins> levels {};
    std::array<float, numBins> xs {};
    std::array<float, numBins> ys {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FreqView)
};

} // namespace hobrin
