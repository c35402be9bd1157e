#pragma once

#include "dsp/AREnvelope.h"
#include "dsp/NoiseBurst.h"
#include "dsp/ThumpOscillator.h"
#include "dsp/TransientExtractor.h"
#include "dsp/TriggerBandPass.h"
#include "LumenoParameters.h"

#include <dsp/LinearRamp.h>
#include <dsp/VecMath.h>

#include <plugin/ShortFade.h>

#include <array>

/** On a stage with fused multiply-adds: GCC compiles it twice, with everything it calls inline,
    and the form for the CPU at hand is picked when the code is loaded. Where the CPU has FMA
    instructions std::fma is one instruction inside the stage's loop; elsewhere (and with other
    compilers) it is the C library's call. A fused multiply-add is exact, so both forms give the
    same bits; the baseline instruction set stays SSE2. A ThreadSanitizer build has one form: the
    picking runs while the library is being relocated, before the sanitizer's instrumented calls
    can run, and it would crash the host loading the plug-in. */
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && ! defined(__SANITIZE_THREAD__)
    #define LUMENO_FMA_CLONES [[gnu::target_clones ("fma", "default"), gnu::flatten]]
#else
    #define LUMENO_FMA_CLONES
#endif

namespace lumeno
{
/** Lumeno's signal chain on plain sample buffers: the trigger detector (mono detector input,
    band-pass pair, transient extractor, Trig Level), the thump with the oscillator envelope, the
    noise burst with the noise envelope, and the output mix (the dry input plus both sounds, or
    the trigger alone in solo, times Output Gain).

    Every continuous parameter row has a linear smoother here, in the unit the chain uses: Trig
    Floor as the threshold in dB, the other rows in their table units. The owner sets each
    smoother's target once per block (setTarget) and processes the block; every smoothed value
    then advances one step per sample, in the chain's order.

    The chain is feed-forward (input, trigger, envelopes, generators, output), so a block runs
    stage by stage over short chunks: each stage sees exactly the per-sample values it would see
    sample by sample (each smoother belongs to one stage), and a stage's short loops overlap well
    in the CPU. Each stage comes in two forms: one that takes every smoothed value sample by
    sample, and one for a chunk over which all of the stage's smoothers rest at their targets.
    Then every sample would hand the same values to the same setters, which change nothing after
    the first, so the setters run once before the chunk and the stage's filters run over it as
    vector steps; the results are the same bit for bit.

    Plain value type; the audio thread only (or any thread while no block is processed). The
    caller runs blocks with denormals flushed to zero (as the processor does), which the results
    depend on.
*/
class LumenoEngine
{
public:
    /** The largest values of a block, for the meters. */
    struct Levels
    {
        float input = 0.0f;       // magnitude of the mono detector input
        float trigger = 0.0f;     // magnitude of the trigger signal
        float oscillator = 0.0f;  // magnitude of the thump
        float noise = 0.0f;       // magnitude of the left noise channel
        float outputPower = 0.0f; // square of the output sum (times 0.707 with two outputs)
    };

    /** Prepares every stage for the rate (Hz, above 0): the oscillator envelope takes the given
        times, the thump starts at the given frequency with the glide lengths of those times, and
        every smoother ends its ramp at its target. */
    void prepare (double sampleRate, float oscillatorAttackMs, float oscillatorReleaseMs, float oscillatorFrequencyHz) noexcept;

    /** Puts a continuous row's smoother at rest at value (in the chain's unit, see above). */
    void setValue (int index, float value) noexcept { smoothers[(size_t) index].setValue (value); }

    /** Sets a continuous row's smoother heading for value over rampLength samples. */
    void setTarget (int index, float value, int rampLength) noexcept { smoothers[(size_t) index].setTarget (value, rampLength); }

    /** Processes numSamples in place and returns the block's levels. left holds the input (the
        only input channel with numInputs 1; left and right with 2) and takes the first output
        channel; right takes the second with numOutputs 2 (a mono input then reaches both). With
        solo every output channel plays the trigger times Output Gain. Not before prepare. */
    Levels process (float* left, float* right, int numInputs, int numOutputs, int numSamples, bool solo,
                    harvelin::plugin::ShortFade* soloFade = nullptr) noexcept;

    const ThumpOscillator& getThumpOscillator() const noexcept { return thump; }
    const NoiseBurst& getNoiseBurst() const noexcept { return noise; }
    NoiseBurst& getNoiseBurst() noexcept { return noise; }
    const AREnvelope& getOscillatorEnvelope() const noexcept { return oscillatorEnvelope; }
    const AREnvelope& getNoiseEnvelope() const noexcept { return noiseEnvelope; }
    const harvelin::dsp::LinearRamp& getSmoother (int index) const noexcept { return smoothers[(size_t) index]; }

private:
    static constexpr int chunkLength = 128;

    /** dbToGain with the last conversion kept: a value that did not move costs no exponential. */
    struct GainOfDecibels
    {
        float operator() (float newDb) noexcept
        {
            if (newDb != dB)
            {
                dB = newDb;
                gain = harvelin::dsp::dbToGain (newDb);
            }
            return gain;
        }

        float dB = 0.0f;
        float gain = 1.0f;
    };

    /** One chunk of the chain (at most chunkLength samples), stage by stage. left and right as
        for process. */
    void processChunk (float* left, float* right, int numInputs, int numOutputs, int n, bool solo,
                       harvelin::plugin::ShortFade* soloFade, Levels& levels) noexcept;

    // The three stages with fused multiply-adds (the extractor's smoothing, the envelopes; see
    // LUMENO_FMA_CLONES).

    /** Mono detector input, band-pass pair, transient extractor and Trig Level into trigger. */
    void processTrigger LUMENO_FMA_CLONES (const float* left, const float* right, int numInputs, int n, Levels& levels) noexcept;
    /** The thump with the oscillator envelope, from trigger into oscillator. */
    void processThump LUMENO_FMA_CLONES (int n, Levels& levels) noexcept;
    /** The noise burst with the noise envelope, from trigger into noiseLeft and noiseRight. */
    void processNoise LUMENO_FMA_CLONES (int n, Levels& levels) noexcept;
    /** The output mix into left (and right with two outputs). */
    void processOutput (float* left, float* right, int numInputs, int numOutputs, int n, bool solo,
                        harvelin::plugin::ShortFade* soloFade, Levels& levels) noexcept;
    void processOutputWhileSoloMoves (float* left, float* right, int numInputs, int numOutputs, int n,
                                      harvelin::plugin::ShortFade& soloFade, Levels& levels) noexcept;

    /** The thump's per-sample settings from the smoothed values. */
    void setThumpValues (float frequencyHz, float drop, float lowCutHz, float attackMs, float releaseMs) noexcept;

    AREnvelope oscillatorEnvelope, noiseEnvelope;
    NoiseBurst noise;
    ThumpOscillator thump;
    TriggerBandPass triggerBandPass;
    TransientExtractor extractor;
    std::array<harvelin::dsp::LinearRamp, numParameters> smoothers {}; // the Trig Solo row's is unused
    double sampleRate = 0.0;
    float sampleRateFloat = 0.0f;
    GainOfDecibels trigLevelGain, oscillatorGain, noiseGain, outputGain;

    // The chunk's intermediate signals.
    alignas (16) float mono[chunkLength] {};
    alignas (16) float gains[chunkLength] {};
    alignas (16) float trigger[chunkLength] {};
    alignas (16) float oscillator[chunkLength] {};
    alignas (16) float noiseLeft[chunkLength] {};
    alignas (16) float noiseRight[chunkLength] {};
};
} // namespace lumeno
