#pragma once

#include <dsp/Biquad.h>
#include <dsp/LinearRamp.h>
#include <dsp/Vec4.h>

namespace sarvo
{
/** Sarvo's sample-rate reducer: a sample-and-hold at a variable rate with random jitter,
    between two resonant low-passes that can each be mixed in or out.

    Per frame:
      1. the five ramps advance (rate in Hz, pre/post mix 0..1, pre/post Q);
      2. fc = rate / 2, limited to 20..20000 Hz (and, by the filter design, below half the host
         rate: a design at or above half the rate is lowered to 0.49 times the rate);
      3. p = x * (1 - preMix) + lowPass (x) * preMix;
      4. phase -= rate / hostRate; on each pass while phase <= 0: phase += 1 - u * jitter with
         u uniform in 0..1 from the shared white noise, and held = p. With jitter 0 a capture
         happens every hostRate / rate samples; jitter shortens the holds at random;
      5. out = held * (1 - postMix) + lowPass (held) * postMix.
    Both low-passes are redesigned whenever their frequency or Q changes (every sample while a
    control moves); an unchanged design is reused, which gives the same coefficients.

    Audio thread only; no allocation, and the capture loop is bounded.
*/
class SampleRateReducer
{
public:
    SampleRateReducer() noexcept;

    /** Sets the host rate (Hz; 0, negative or non-finite keeps 44100), limits the rate target to
        it, makes every ramp jump to its target and clears the held frame, the phase and both
        filter states. */
    void prepare (double hostSampleRate) noexcept;

    /** Every ramp jumps to its target; filter states and the held frame stay. */
    void snap() noexcept;

    /** Targets, each reached after n samples. The rate is in Hz (limited to the host rate by
        the caller); the mixes are 0..1. */
    void setRate (float rateHz, int n) noexcept { rate.setTarget (rateHz, n); }
    void setPreMix (float mix, int n) noexcept { preMix.setTarget (mix, n); }
    void setPreQ (float q, int n) noexcept { preQ.setTarget (q, n); }
    void setPostMix (float mix, int n) noexcept { postMix.setTarget (mix, n); }
    void setPostQ (float q, int n) noexcept { postQ.setTarget (q, n); }
    /** Randomness of the hold length, 0..1 (clamped), at once. */
    void setJitter (float newJitter) noexcept;

    float getHostRate() const noexcept { return hostRate; }
    float getRateTarget() const noexcept { return rate.target; }
    float getPreMixTarget() const noexcept { return preMix.target; }
    float getPreQTarget() const noexcept { return preQ.target; }
    float getPostMixTarget() const noexcept { return postMix.target; }
    float getPostQTarget() const noexcept { return postQ.target; }
    float getJitter() const noexcept { return jitter; }
    harvelin::dsp::Vec4 getHeld() const noexcept { return held; }

    /** One frame. */
    harvelin::dsp::Vec4 process (harvelin::dsp::Vec4 x) noexcept;

    /** Clears the held frame, the phase and both filter states (after a runaway output). */
    void clearState() noexcept;

    /** The most captures one frame may make; with jitter 1 and a noise value of exactly 1 a pass
        would add nothing to the phase, so the loop is capped. */
    static constexpr int maxCapturesPerFrame = 64;

private:
    void design (float fc, float qPre, float qPost) noexcept;

    float hostRate = 44100.0f;
    harvelin::dsp::Vec4 held;
    float phase = 0.0f;
    float jitter = 0.0f;
    harvelin::dsp::LinearRamp rate { 44100.0f };
    harvelin::dsp::LinearRamp preMix { 1.0f };
    harvelin::dsp::LinearRamp preQ { 0.707f };
    harvelin::dsp::LinearRamp postMix { 1.0f };
    harvelin::dsp::LinearRamp postQ { 0.5f };
    harvelin::dsp::BiquadVec preFilter;
    harvelin::dsp::BiquadVec postFilter;

    // The inputs of the current designs; -1 (no valid input) forces the first design.
    float designedFc = -1.0f, designedPreQ = -1.0f, designedPostQ = -1.0f, designedHostRate = -1.0f;
};
} // namespace sarvo
