#pragma once

#include "dsp/EnvelopeTable.h"
#include "dsp/GlitchBuffer.h"
#include "dsp/RbjBiquad.h"
#include "dsp/SyncedDelay.h"

#include <plugin/ShortFade.h>

#include <array>
#include <memory>

namespace ostrel
{
/** Ostrel's signal engine: five drawn envelopes, read at the cycle phase the processor derives
    from the host's tempo and position, modulate a stereo signal sample by sample.

    Per sample: a glitch read-back from a long ring buffer, the volume, the cutoff of a high-cut
    (low-pass) and of a low-cut (high-pass) filter, and the send into a tempo-synced feedback
    delay whose wet signal is added to the result. The volume and both cutoffs are smoothed
    (one pole, 0.01 per sample); the send is not.

    Once the engine runs (from its first processed frame, or the first after restart), a new Q of
    an envelope filter, and a new frequency or Q of a delay loop filter, ramps over a few
    milliseconds with the filter redesigned every sample, instead of reaching the filter in one
    sample; before that it applies at once.

    The engine knows nothing of the plug-in framework: it takes plain numbers, and all its memory
    (about 75 MB, zeroed lazily by the system) is allocated at construction.
*/
class EnvelopeEngine
{
public:
    enum TableIndex
    {
        volumeTable = 0,
        highCutTable = 1,
        lowCutTable = 2,
        glitchTable = 3,
        delaySendTable = 4,
        numTables = 5
    };

    /** tempo in beats per minute; a rate below 44000 Hz starts the engine at 44100 Hz. */
    EnvelopeEngine (float tempo, float sampleRate);

    /** Ignores a non-positive or non-finite rate and one with the same integer part. */
    void setSampleRate (float newSampleRate) noexcept;
    float getSampleRate() const noexcept { return sampleRate; }

    /** Tempo in beats per minute (positive), followed by a delay time update. */
    void setTempo (float beatsPerMinute) noexcept;
    float getTempo() const noexcept { return tempo; }

    /** Delay time in beats, followed by a delay time update. */
    void setDelayFactor (float beats) noexcept;
    /** Delay time = 60 / tempo * factor seconds. */
    void updateDelayTime() noexcept;

    void setDelayFeedback (float feedback) noexcept { delay->setFeedbackTarget (feedback); }
    void setDelayLowCutFrequency (float hz) noexcept { setFilterValue (loopHighPassFrequency, hz); }
    void setDelayLowCutQ (float q) noexcept { setFilterValue (loopHighPassQ, q); }
    void setDelayHighCutFrequency (float hz) noexcept { setFilterValue (loopLowPassFrequency, hz); }
    void setDelayHighCutQ (float q) noexcept { setFilterValue (loopLowPassQ, q); }
    void setHighCutQ (float q) noexcept { setFilterValue (highCutQ, q); }
    void setLowCutQ (float q) noexcept { setFilterValue (lowCutQ, q); }
    /** Hz: the low-cut cutoff runs from 40 Hz to 40 Hz + this. */
    void setLowCutRangeMaximum (float hz) noexcept { lowCutRangeMaximum = hz; }
    /** Hz: the high-cut cutoff runs from this to 20 kHz. */
    void setHighCutRangeMinimum (float hz) noexcept { highCutRangeMinimum = hz; }
    /** Seconds: a glitch value of 0 replays from half of this ago. */
    void setGlitchRange (float seconds) noexcept { glitchRange = seconds; }
    /** 0..1: how far the volume envelope reaches down from unity. */
    void setVolumeDepth (float depth) noexcept { volumeDepth = depth; }

    /** Processes one stereo frame in place at cycle phase 0..1. */
    void processSample (float& left, float& right, double phase) noexcept;

    /** Settings until the next processed frame apply at once, as before the first one. The owner
        calls this when playback is prepared afresh. */
    void restart() noexcept;
    /** True from the first processed frame (after construction or restart). */
    bool isRunning() const noexcept { return running; }

    /** The tables by index: volume, high-cut, low-cut, glitch, delay send (clamped to 0..4). */
    EnvelopeTable& getTable (int index) noexcept;
    const EnvelopeTable& getTable (int index) const noexcept;

    const SyncedDelay& getDelay() const noexcept { return *delay; }
    const GlitchBuffer& getGlitchBuffer() const noexcept { return *glitch; }
    const RbjBiquad& getLowCutFilter() const noexcept { return lowCut; }
    const RbjBiquad& getHighCutFilter() const noexcept { return highCut; }

    /** The flat value a table takes when reset: 1 for volume, high-cut and glitch, else 0. */
    static float flatValueOf (int tableIndex) noexcept;

private:
    void setFilterValue (harvelin::plugin::ShortRamp& value, float newValue) noexcept;
    /** Steps the filter settings that move and redesigns their filters. */
    void stepFilterValues() noexcept;
    /** Designs the filters from their settings' present values. */
    void applyFilterValues() noexcept;

    float smoothedVolume = 0.0f, smoothedLowCut = 0.0f, smoothedHighCut = 0.0f;
    float volumeDepth = 1.0f;
    std::unique_ptr<GlitchBuffer> glitch;
    RbjBiquad lowCut, highCut;
    std::unique_ptr<SyncedDelay> delay;
    float sampleRate;
    float tempo;                       // beats per minute
    float delayFactor = 0.5f;          // beats
    float lowCutRangeMaximum = 10000.0f; // Hz
    float highCutRangeMinimum = 80.0f;   // Hz
    float glitchRange = 0.5f;            // seconds
    double lastPhase = -100.0;
    std::array<EnvelopeTable, numTables> tables;

    // The filter settings a host moves: the envelope filters' Q values and the delay loop
    // filters' frequencies and Q values.
    harvelin::plugin::ShortRamp highCutQ, lowCutQ, loopHighPassFrequency, loopHighPassQ, loopLowPassFrequency, loopLowPassQ;
    bool filterValuesMoving = false;
    bool running = false;
};
} // namespace ostrel
