/*
 * Turns a stream of frames into a stepped one: a falling phase decides when the held frame is
 * replaced, and a low-pass runs on each side of the hold. prepare sets the host rate and puts
 * ramps, phase and filters at rest; process then advances the ramps, has design refresh the
 * coefficients, filters, captures and filters again. The ramps, phase, held frame and filter
 * memories carry over between calls, so frames must arrive in order.
 */
#include "dsp/SampleRateReducer.h"

#include <dsp/VecMath.h>
#include <dsp/WhiteNoise.h>

#include <algorithm>
#include <cmath>

namespace sarvo
{
using harvelin::dsp::BiquadCoefficients;
using harvelin::dsp::Vec4;
namespace VecMath = harvelin::dsp::VecMath;

SampleRateReducer::SampleRateReducer() noexcept = default;

void SampleRateReducer::prepare (double hostSampleRate) noexcept
{
    if (std::isfinite (hostSampleRate) && hostSampleRate > 0.0)
        hostRate = static_cast<float> (hostSampleRate);
    else
        hostRate = 44100.0f;

    // The lowered target replaces the old one for good: 96000 prepared at 44100 stays 44100 after
    // a later prepare at 96000.
    rate.setValue (std::min (rate.target, hostRate));
    snap();
    clearState();
    // No accepted host rate is negative, so the next design call cannot match and recomputes.
    designedHostRate = -1.0f;
}

void SampleRateReducer::snap() noexcept
{
    rate.snap();
    preMix.snap();
    preQ.snap();
    postMix.snap();
    postQ.snap();
}

void SampleRateReducer::setJitter (float newJitter) noexcept
{
    jitter = std::isfinite (newJitter) ? std::clamp (newJitter, 0.0f, 1.0f) : 0.0f;
}

void SampleRateReducer::clearState() noexcept
{
    held = VecMath::zero();
    phase = 0.0f;
    preFilter.reset();
    postFilter.reset();
}

void SampleRateReducer::design (float fc, float qPre, float qPost) noexcept
{
    if (fc == designedFc && qPre == designedPreQ && qPost == designedPostQ && hostRate == designedHostRate)
        return;

    // One four-lane design serves both filters: lanes 0 and 1 with the pre-filter's Q, lanes 2
    // and 3 with the post-filter's; every lane is designed on its own, so this equals two
    // separate designs. The post-filter takes lanes 2 and 3 moved down to 0 and 1.
    const auto both = BiquadCoefficients::makeLowPass (VecMath::broadcast (hostRate),
                                                       VecMath::broadcast (fc),
                                                       VecMath::make (qPre, qPre, qPost, qPost));
    preFilter.setCoefficients (both);

    // Both arguments are v, so lanes 0 to 3 become v2, v3, v2, v3.
    const auto upperPair = [] (Vec4 v) { return Vec4 (_mm_movehl_ps (v.v, v.v)); };
    BiquadCoefficients post;
    post.b0 = upperPair (both.b0);
    post.b1 = upperPair (both.b1);
    post.b2 = upperPair (both.b2);
    post.a1 = upperPair (both.a1);
    post.a2 = upperPair (both.a2);
    postFilter.setCoefficients (post);

    designedFc = fc;
    designedPreQ = qPre;
    designedPostQ = qPost;
    designedHostRate = hostRate;
}

Vec4 SampleRateReducer::process (Vec4 x) noexcept
{
    const float r = rate.getNextValue();
    const float mPre = preMix.getNextValue();
    const float mPost = postMix.getNextValue();
    const float qPre = preQ.getNextValue();
    const float qPost = postQ.getNextValue();

    const float fc = std::max (std::min (r * 0.5f, 20000.0f), 20.0f);
    design (fc, qPre, qPost);

    // The filter runs even at mix 0, so its memory follows the input when the mix rises.
    const Vec4 y1 = preFilter.process (x);
    const Vec4 p = x * (1.0f - mPre) + y1 * mPre;

    phase = phase - r / hostRate;
    for (int pass = 0; phase <= 0.0f && pass < maxCapturesPerFrame; ++pass)
    {
        const float u = 0.5f * harvelin::dsp::nextWhiteNoise() + 0.5f;
        // With jitter 0.5 and u 0.5 a pass adds 0.75.
        phase = phase + 1.0f - u * jitter;
        held = p;
    }

    const Vec4 y2 = postFilter.process (held);
    return held * (1.0f - mPost) + y2 * mPost;
}
} // namespace sarvo
