#pragma once

#include "dsp/PinkNoiseGenerator.h"
#include "dsp/TapeDelayLines.h"
#include "dsp/TapeSaturation.h"

#include <dsp/Biquad.h>
#include <dsp/LinearRamp.h>
#include <dsp/LinkwitzRiley.h>
#include <plugin/PeakHandOff.h>
#include <plugin/ShortFade.h>

#include <array>
#include <cstdint>

namespace quillon
{
/** Quillon's tape machine on one or two channels.

    Per sample the signal runs as one four-lane vector {tilted left, tilted right, dry left,
    dry right}: head tilt (an inter-channel delay of up to 12 ms), a four-band peaking
    equaliser, tape hiss, a four-band Linkwitz-Riley split with crossbleed between the
    channels, a per-band soft-knee saturation set by the tape type, the head/tape tone
    cascade, wow (a slowly modulated delay) and the dry/wet mix. The dry lanes go through the
    same filters at unity settings, so the dry signal stays in time and phase with the wet one;
    the engine delays both by trunc (0.002 * rate) + 4 samples, through the crossover's
    all-pass phase.

    The owner writes the parameter copies (normalised 0..1, or the two switch indices) before
    each process call; the ramps carry the changes across the block. Once the engine runs (from
    its first processed sample after a reset), a change ramps over at least a few milliseconds
    however short the block, the head and tape qualities ramp too (the head cascade is then
    redesigned every sample), and the head tilt glides no faster than maxTiltGlide samples of
    delay per sample, so that a host's automation never clicks. Before that, and on a state load,
    the values apply as the block-start values they always were. The engine knows nothing
    of the plug-in framework. It allocates only in its constructor; prepare, reset and process
    are real-time safe. One thread at a time calls it (the audio thread, or another thread while
    audio is stopped or the owner holds its callback lock); the meter is read from the editor.
*/
class TapeEngine
{
public:
    using Vec4 = harvelin::dsp::Vec4;
    /** The output peak of each channel for the editor's meters: each read takes the peak since
        the previous one. */
    using OutputMeter = std::array<harvelin::plugin::TakenPeak, 2>;

    /** Defaults below, ramps at rest, prepared and reset at 44100 Hz. */
    TapeEngine();

    TapeEngine (const TapeEngine&) = delete;
    TapeEngine& operator= (const TapeEngine&) = delete;

    /** Sets the engine rate (Hz; the owner passes max (44100, host rate)): delay lines,
        crossover, saturation constants and the equaliser at the current EQ ramp values. */
    void prepare (float newSampleRate) noexcept;

    /** Clears every filter and delay state, the hiss filter and the meter. */
    void reset() noexcept;

    /** Every ramp at rest at the mapped value of its parameter copy. */
    void updateFromParameters() noexcept;

    /** Every ramp heads for the mapped value of its parameter copy over numSamples. */
    void rampToParameters (int numSamples) noexcept;

    /** Processes one or two channels in place (further channels are left alone). A block of 0
        samples or 0 channels returns at once, without touching the ramps. The output peaks go
        to the meter unless updateMeter is false (the owner then meters what it outputs). */
    void process (float* const* channels, int numChannels, int numSamples, bool updateMeter = true) noexcept;

    /** The delay of the engine's dry path in samples at the current rate: the wow line's base
        delay (trunc (0.002 * rate) + latencyAlignmentSamples) plus the three samples of the
        pipelined tone cascade; 4 + trunc (0.002 * rate), the latency the processor reports. */
    int getDryDelaySamples() const noexcept;

    /** The sample the wow lines add to their 2 ms base delay, so that the audio is delayed by
        exactly the reported latency and a host's delay compensation lines it up. */
    static constexpr int latencyAlignmentSamples = 1;

    float getSampleRate() const noexcept { return sampleRate; }

    /** True from the first processed sample after a reset. */
    bool isRunning() const noexcept { return running; }

    /** The fastest change of a tilt delay, samples of delay per sample: a glide of at most a
        quarter of the pitch, so that moving the tilt sounds as a glide rather than a click. */
    static constexpr float maxTiltGlide = 0.25f;

    /** Output peaks for the editor. */
    OutputMeter& getMeter() noexcept { return meter; }

    //==============================================================================
    // Parameter copies: normalised 0..1 host values (the switches as indices), written by the
    // owner before each block. The construction defaults are the parameter table's defaults.
    float inputGain = 0.666667f;   // dB = v * 72 - 48
    float outputGain = 0.666667f;  // dB = v * 72 - 48, wet path only
    float mix = 1.0f;              // 0 dry .. 1 wet
    float crossbleed = 0.0f;
    float noiseType = 0.0f;        // 0 white .. 1 pink
    float noiseLevel = 0.5f;       // dB = v * 24 - 12
    std::array<float, 4> eqGain { 0.5f, 0.5f, 0.5f, 0.5f }; // dB = v * 24 - 12
    float motorQuality = 1.0f;     // 1: no wow
    float headQuality = 0.7f;
    float tapeQuality = 0.7f;
    float headTilt = 0.5f;         // tilt = 2v - 1; negative delays the left channel
    std::int32_t tapeType = 1;     // 0 NORMAL, 1 CHROME, 2 METAL
    std::int32_t noiseStep = 2;    // 0 high hiss, 1 low hiss, 2 no hiss

    /** Lowest gain of the head cascade's high shelf. A gain of 0 (HEAD QUALITY 0) would put a
        double pole at DC, and the wet path would grow without bound. */
    static constexpr float minimumHeadShelfGain = 1.0e-6f;

private:
    struct MappedValues
    {
        float mix, inputGainDb, outputGainDb, crossbleed, noiseType, noiseLevelDb;
        float tiltLeft, tiltRight; // samples
        std::array<float, 4> eqGainDb;
    };

    MappedValues mappedParameters() const noexcept;
    void designCrossover() noexcept;
    void designEqualiser (Vec4 bandGains) noexcept;
    /** Designs the head cascade for head quality h (nothing when it is designed for h). */
    void designHeadCascade (float h) noexcept;

    /** dbToGain with the last result kept: the same value as computing it, without the cost
        while a ramp rests. */
    struct GainFromDb
    {
        float operator() (float dB) noexcept
        {
            if (dB != lastDb)
            {
                lastDb = dB;
                lastGain = harvelin::dsp::dbToGain (dB);
            }
            return lastGain;
        }
        float lastDb = -1.0e30f;
        float lastGain = 0.0f;
    };

    float wowPhase = 0.0f;        // radians, [0, 2 pi)
    float sampleRate = 44100.0f;  // Hz, at least 44100

    harvelin::dsp::LinearRamp mixRamp, inputGainRamp, outputGainRamp, crossbleedRamp, noiseTypeRamp,
        noiseLevelRamp, tiltDelayLeftRamp, tiltDelayRightRamp;
    std::array<harvelin::dsp::LinearRamp, 4> eqGainRamps;
    // The head and tape qualities while a host moves them (at rest at the copies otherwise).
    harvelin::dsp::LinearRamp headQualityRamp, tapeQualityRamp;

    // A: LP 419.6, B: AP 1818.2, C: AP 5015, D: HP 419.6, E: LP 1818.2, F: AP 5015,
    // G: HP 1818.2, H: LP 5015, I: HP 5015.
    std::array<harvelin::dsp::LinkwitzRileyFilter, 9> crossover;

    std::array<harvelin::dsp::BiquadCascade4, 2> headEq, dryAlign;
    std::array<harvelin::dsp::BiquadVec, 4> eqBands;

    // Peaking design terms that depend only on the rate, one lane per band.
    Vec4 eqAlpha, eqMinusTwoCos;
    harvelin::dsp::BiquadCoefficients eqFlat; // the unity design of each band, lane = band

    TapeSaturation saturation;

    std::array<WowDelayLine, 2> wowWet, wowDry;
    std::array<TiltDelayLine, 2> tiltDelay;
    PinkNoiseGenerator pinkNoise;
    OutputMeter meter;

    // Per-chunk hand-over between the processing stages (see process).
    static constexpr int chunkSize = 64;
    struct Chunk
    {
        Vec4 bands[2][chunkSize]; // per channel, lane = band, after the crossbleed
        float wet[2][chunkSize];  // saturated band sums
        float dry[2][chunkSize];  // dry band sums
        // While the qualities ramp: head quality and wet-sum gain per sample.
        float headQuality[chunkSize];
        float wetSumGain[chunkSize];
    };
    Chunk chunk;

    float designedHeadQuality = -1.0f; // the head cascade is redesigned only when this changes
    bool running = false;
    GainFromDb inputGainFromDb, outputGainFromDb, noiseGainFromDb;
};
} // namespace quillon
