/*
 * Turns cutoff, Q and gain into the five coefficients that process() runs on. The setters store
 * what they accept and call design(), which works from the stored parameters and leaves the
 * channel histories alone, so a moving cutoff does not restart the filter. reset() does the
 * reverse: it clears the histories and keeps the coefficients.
 */
#include "dsp/RbjBiquad.h"

#include <plugin/DesignFrequency.h>

#include <cmath>

namespace ostrel
{
namespace
{
    constexpr double twoPi = 6.283185307179586476925286766559;
    constexpr float minimumQ = 0.01f;
    constexpr float minimumFrequency = 1.0e-3f; // Hz; keeps w above 0 so the design stays defined
} // namespace

RbjBiquad::RbjBiquad (Type filterType, float frequencyHz, float filterQ, float gainDb, float rate) noexcept
    : type (filterType),
      frequency (frequencyHz),
      q (filterQ >= minimumQ ? filterQ : minimumQ),
      gain (gainDb),
      sampleRate (rate > 0.0f && std::isfinite (rate) ? rate : 44100.0f)
{
    design();
}

void RbjBiquad::setFrequency (float frequencyHz) noexcept
{
    if (frequencyHz == frequency || ! std::isfinite (frequencyHz))
        return;
    frequency = frequencyHz;
    design();
}

void RbjBiquad::setQ (float newQ) noexcept
{
    // NaN would fail the comparison below and become 0.01, so it is dropped first and the old Q
    // stays.
    if (! std::isfinite (newQ))
        return;
    q = newQ >= minimumQ ? newQ : minimumQ;
    design();
}

void RbjBiquad::setFrequencyAndQ (float frequencyHz, float newQ) noexcept
{
    if (std::isfinite (frequencyHz))
        frequency = frequencyHz;
    if (std::isfinite (newQ))
        q = newQ >= minimumQ ? newQ : minimumQ;
    design();
}

void RbjBiquad::setSampleRate (float newSampleRate) noexcept
{
    if (! (newSampleRate > 0.0f) || ! std::isfinite (newSampleRate))
        return;
    sampleRate = newSampleRate;
    design();
}

void RbjBiquad::reset() noexcept
{
    channels[0] = {};
    channels[1] = {};
}

void RbjBiquad::design() noexcept
{
    float f = harvelin::plugin::limitDesignFrequency (frequency, sampleRate);
    if (! (f >= minimumFrequency))
        f = minimumFrequency;
    designFrequency = f;

    const double w = twoPi * static_cast<double> (f) / static_cast<double> (sampleRate);
    const double cosW = std::cos (w);

    double nb0, nb1, nb2, na0, na1, na2;
    if (type == peaking)
    {
        // The square root of the linear gain: numerator and denominator each carry it once, so the
        // gain at the centre is a * a. For 12 dB, a is about 1.995 and the centre gain 3.98.
        const float a = std::sqrt (std::pow (10.0f, gain / 20.0f));
        const float alpha = std::sin (static_cast<float> (w)) / (2.0f * q);
        nb0 = 1.0f + alpha * a;
        nb1 = -2.0 * cosW;
        nb2 = 1.0f - alpha * a;
        na0 = 1.0f + alpha / a;
        na1 = -2.0 * cosW;
        na2 = 1.0f - alpha / a;
    }
    else
    {
        const double alpha = std::sin (w) / (2.0 * static_cast<double> (q));
        if (type == lowPass)
        {
            // b0 + b1 + b2 equals a0 + a1 + a2, both 2 - 2 * cosW, so the gain at 0 Hz is 1.
            nb0 = (1.0 - cosW) / 2.0;
            nb1 = 1.0 - cosW;
        }
        else
        {
            // Here b0 + b1 + b2 is 0, which blocks 0 Hz.
            nb0 = (1.0 + cosW) / 2.0;
            nb1 = -(1.0 + cosW);
        }
        nb2 = nb0;
        na0 = 1.0 + alpha;
        na1 = -2.0 * cosW;
        na2 = 1.0 - alpha;
    }

    // One division: the envelope filters are redesigned every sample.
    const double norm = 1.0 / na0;
    // processChannel() has no a0 term, so it relies on a0 being scaled to 1 here.
    b0 = static_cast<float> (nb0 * norm);
    b1 = static_cast<float> (nb1 * norm);
    b2 = static_cast<float> (nb2 * norm);
    a1 = static_cast<float> (na1 * norm);
    a2 = static_cast<float> (na2 * norm);
}
} // namespace ostrel
