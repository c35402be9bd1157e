#pragma once

#include "dsp/BandCompressor.h"
#include "dsp/ButterworthBandPass.h"
#include "dsp/PeakingFilter.h"

#include <plugin/PeakHandOff.h>
#include <plugin/ShortFade.h>

#include <atomic>
#include <memory>

namespace zentor
{
/** Zentor's signal engine: a three-band compressor on interleaved stereo float frames.

    Each channel is split into three bands by 16th-order Butterworth band-passes (10 Hz to the low
    split, low split to mid split, mid split to 20 kHz). Each band passes a compressor that ends in
    a soft clipper, then make-up gain, mute and bypass; the bands are summed, the sum's bumps at the
    splits are corrected by two peaking filters, and output gain and an optional limiter follow.

    Two compressor sets exist: the direct set (no delay) and the look-ahead set (20 ms delay, the
    detector running ahead by the band's look-ahead). A set that becomes active, and the limiter
    when it is switched on, start with cleared lines and envelopes, so no stale audio is replayed.

    Settings take values in their units and are called once per block from the audio thread.
    Gains and splits move to a new target over 50 samples. The band filters are designed from the
    ramped split values; a band is redesigned only when one of its edges has moved since its last
    design, which gives the same coefficients as designing it every sample.

    Once the engine runs (from its first processed frame after construction or a reset), a split
    that a host moves glides over 20 ms (at least the 50 samples), redesigns its
    peaking filter along the ramp and keeps the order of its bands' filter stages (so the moving
    filters stay continuous), and the switches fade over a few milliseconds instead of cutting: a band's mute and bypass, the limiter (a fade between
    the unlimited sum and the limiter's delayed output) and the look-ahead (a crossfade between
    the two compressor sets). So that a set or limiter that fades in has its delay filled, the
    compressors that are not heard pass their input through their delay lines all the time.
    Before the engine runs, settings apply at once: a split redesigns its peaking filter at the
    new target, a switch jumps, a set that becomes active starts cleared.

    Meters are peak hand-offs raised by the audio thread and taken (read and reset) by the
    editor's timer; a peak raised between a read and its reset may be lost.

    Nothing allocates after construction; there are no locks.
*/
class TumboProcessor
{
public:
    enum Band
    {
        low = 0,
        mid = 1,
        high = 2
    };
    static constexpr int numBands = 3;

    /** Runs at the given rate; a non-positive, non-finite or absurdly high one (above 10 MHz) is
        taken as 22050 Hz. */
    explicit TumboProcessor (double sampleRate);
    virtual ~TumboProcessor();

    /** Takes a new host rate. A non-positive, non-finite or absurdly high rate (above 10 MHz) is
        ignored, as is a change of 1 Hz or less; every other rate, low ones too, is the engine's
        own (band edges at or above half of it are lowered to 0.49 times it). Filter states and
        delay lines carry on; delays and coefficients follow the new rate. */
    void setSampleRate (double sampleRate) noexcept;
    float getSampleRate() const noexcept { return sampleRate; }

    /** Processes interleaved stereo frames in place. Input must be finite. */
    void process (float* frames, int numFrames) noexcept;

    /** Zeroes every filter state, delay line and envelope. Settings and ramps stay. */
    void reset() noexcept;

    /** True when one of the band filters is empty (a low split at or above the mid split). */
    bool hasEmptyBand() const noexcept;

    /** The delay the engine adds with the given switches, in samples: the look-ahead set's band
        delay, plus its limiter's delay when the limiter is on; 0 for the direct set. */
    int getDelaySamples (bool lookaheadOn, bool limiterOn) const noexcept;

    /** The delay the engine adds with its current switches. */
    int getLatencySamples() const noexcept { return getDelaySamples (isOn (lookahead), isOn (limiter)); }

    //==============================================================================
    // Settings, in units.
    void setLowSplit (float hz) noexcept;
    void setMidSplit (float hz) noexcept;
    void setInputGain (float linear) noexcept { inputGain.setTarget (linear); }
    void setOutputGain (float linear) noexcept { outputGain.setTarget (linear); }
    void setLookahead (float switchValue) noexcept;
    void setLimiter (float switchValue) noexcept;

    void setThreshold (int band, float db) noexcept;
    void setRatio (int band, float ratio) noexcept;
    void setAttack (int band, float seconds) noexcept;
    void setRelease (int band, float seconds) noexcept;
    void setMute (int band, float switchValue) noexcept;
    void setMakeup (int band, float linear) noexcept { bands[band].makeup.setTarget (linear); }
    void setBypass (int band, float switchValue) noexcept;

    //==============================================================================
    // Meters: each returns the peak since the last call and resets it to 0.
    float takeInputPeak() noexcept;
    float takeOutputPeak() noexcept;
    float takeBandLevel (int band) noexcept;
    float takeGainReduction (int band) noexcept;

    //==============================================================================
    // Inspection.
    bool isLookaheadSelected() const noexcept { return selected == &lookaheadSet; }
    const BandCompressor& getSelectedCompressor (int band) const noexcept { return *selected->bands[band]; }
    const BandCompressor& getSelectedLimiter() const noexcept { return *selected->limiter; }
    const BandCompressor& getLookaheadCompressor (int band) const noexcept { return *lookaheadSet.bands[band]; }
    const BandCompressor& getDirectCompressor (int band) const noexcept { return *directSet.bands[band]; }
    const ButterworthBandPass& getBandFilter (int band) const noexcept { return filters[band]; }
    const PeakingFilter& getPeakingFilter (int index) const noexcept { return peaking[index]; }
    float getTargetInputGain() const noexcept { return inputGain.target; }
    float getTargetOutputGain() const noexcept { return outputGain.target; }
    float getTargetMakeup (int band) const noexcept { return bands[band].makeup.target; }
    bool isMuted (int band) const noexcept { return isOn (bands[band].mute); }
    bool isBypassed (int band) const noexcept { return isOn (bands[band].bypass); }
    bool isLimiterOn() const noexcept { return isOn (limiter); }
    float getCurrentLowSplit() const noexcept { return lowSplit.current; }
    float getCurrentMidSplit() const noexcept { return midSplit.current; }
    /** True from the first processed frame after construction or a reset. */
    bool isRunning() const noexcept { return running; }
    /** True when a split's present target was set while the engine ran (a host moved it). */
    bool wasSplitMovedWhileRunning() const noexcept { return hostMoved[0] || hostMoved[1]; }

    /** Designs every band at every sample, as the skipping of unmoved bands must match exactly;
        for tests that compare the two. */
    void setRedesignEveryFrameForTesting (bool shouldRedesign) noexcept { redesignEveryFrame = shouldRedesign; }

    /** Upper edge of the high band, Hz (lowered to 0.49 times the rate where it reaches half). */
    static constexpr double highBandTop = 20000.0;
    /** Lower edge of the low band, Hz. */
    static constexpr double lowBandBottom = 10.0;

private:
    /** A linear ramp: a setter aims at a target over 50 steps; advance moves one step. */
    struct RampedValue
    {
        float current = 0.0f, target = 0.0f, step = 0.0f;

        void setTarget (float newTarget) noexcept
        {
            target = newTarget;
            step = (newTarget - current) / 50.0f;
        }

        /** Aims at a new target over the given number of steps; the same target again leaves the
            ramp as it is. */
        void moveTo (float newTarget, int steps) noexcept
        {
            if (newTarget == target)
                return;
            target = newTarget;
            step = (newTarget - current) / static_cast<float> (steps);
        }

        void snap (float value) noexcept
        {
            current = target = value;
            step = 0.0f;
        }

        inline void advance() noexcept
        {
            current += step;
            if ((step > 0.0f && current > target) || (step < 0.0f && current < target))
            {
                current = target;
                step = 0.0f;
            }
        }
    };

    struct BandSettings
    {
        float threshold = -32.0f, ratio = 10.0f, attack = 0.01f, release = 0.01f;
        float mute = 0.0f, bypass = 0.0f;
        RampedValue makeup;
        harvelin::plugin::ShortFade muting, bypassing;
    };

    struct Frame
    {
        float left = 0.0f, right = 0.0f;
    };

    struct CompressorSet
    {
        std::unique_ptr<BandCompressor> bands[numBands];
        std::unique_ptr<BandCompressor> limiter;

        void clear() noexcept;
    };

    static bool isOn (float switchValue) noexcept { return switchValue >= 0.5f; }

    void configureCompressors() noexcept;
    void selectCompressorSet() noexcept;
    void applyBandSettings() noexcept;
    /** Designs a band from the current splits; continuing while a host moves one of its edges. */
    void designBand (int band, bool continuing = false) noexcept;
    void designAllBands() noexcept;
    void setFadeLengths() noexcept;
    void followSplit (PeakingFilter& filter, float split) noexcept;
    void setSplit (int index, RampedValue& split, float hz) noexcept;

    /** One set's bands for one frame: compressed (or only delayed, as bypassed), made up and
        summed without the muted ones. Feeds every compressor of the set one frame. */
    Frame runBands (CompressorSet& set, const Frame (&band)[numBands], const float (&bypassed)[numBands],
                    const float (&muted)[numBands], float (&reductions)[numBands]) noexcept;
    /** The output of one set's limiter for one frame, clamped; feeds it one frame. */
    static Frame runLimiter (CompressorSet& set, Frame frame) noexcept;

    float sampleRate = 44100.0f;
    ButterworthBandPass filters[numBands]; // low, mid, high; each filters left and right

    harvelin::plugin::TakenPeak bandLevel[numBands];
    harvelin::plugin::TakenPeak gainReduction[numBands];
    harvelin::plugin::TakenPeak inputPeak, outputPeak;

    RampedValue inputGain, outputGain;
    float limiter = 1.0f, lookahead = 1.0f;
    RampedValue lowSplit, midSplit;
    std::atomic<bool> shuttingDown { false };

    BandSettings bands[numBands];
    PeakingFilter peaking[2]; // at the low split, at the mid split

    CompressorSet* selected = nullptr;
    CompressorSet directSet, lookaheadSet;

    // The split values the band filters were last designed from.
    float designedLowSplit = 0.0f, designedMidSplit = 0.0f;
    bool redesignEveryFrame = false;

    // Per split (low, mid): whether a host moved it while the engine ran. Its peaking filter then
    // follows its ramp rather than sitting at its target, and its bands' filters keep their stage
    // order while they move.
    bool hostMoved[2] = { false, false };
    // How much the look-ahead set is heard (the direct set is heard 1 minus that), and how much
    // the limiter's output is.
    harvelin::plugin::ShortFade lookaheadHeard, limiterHeard;
    bool running = false;
};
} // namespace zentor
