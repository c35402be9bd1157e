#pragma once

#include <dsp/Vec4.h>
#include <dsp/VecMath.h>

#include <cstdint>

namespace quillon
{
/** The tape's per-band saturation: a static soft-knee curve (a waveshaper, no attack or
    release) applied to one channel's four crossover bands at once, lane = band, followed by the
    sum of the bands.

    Per band: xb = band * pre-gain; level = 20 log10 |xb| (-500 dB for silence); the gain in dB
    is 0 below T - W/2, slope * (level - T) from T + W/2 on and slope * (level - T + W/2)^2 / (2W)
    between, with slope = 1/drive - 1 (a ratio of `drive` above the threshold T, knee width W);
    yb = 10^(gain/20) * make-up * xb. The tape type (NORMAL, CHROME, METAL) scales the pre-gain
    and the drive.
*/
struct TapeSaturation
{
    using Vec4 = harvelin::dsp::Vec4;

    static constexpr std::int32_t normal = 0, chrome = 1, metal = 2;

    // Per band: threshold T and knee width W (dB); pre-gain +3.6, -2.4, +1.2 and +8.4 dB before
    // the tape type's row; drive before the tape type's factor; make-up gain.
    static constexpr Vec4 thresholdDb { -13.2f, -4.8f, -25.2f, -23.4f };
    static constexpr Vec4 kneeDb { 30.0f, 30.0f, 30.0f, 5.35f };
    static constexpr Vec4 preGainBase { 1.513561f, 0.7585775f, 1.148153f, 2.630268f };
    static constexpr Vec4 preGainRows[3] { { 1.0f, 1.0f, 1.0f, 1.0f },
                                           { 2.0f, 1.0f, 1.0f, 1.0f },
                                           { 2.0f, 1.0f, 1.0f, 2.5f } };
    static constexpr Vec4 driveBase { 2.98f, 6.94f, 4.96f, 6.94f };
    static constexpr float driveRows[3] { 2.0f, 1.0f, 0.5f };
    static constexpr Vec4 makeUpGain { 0.47863f, 1.153088f, 1.659587f, 0.4168695f };

    /** Threshold and knee terms (T, W/2, 2W, and the knee's ends T -+ W/2). */
    void setCurve() noexcept
    {
        threshold = thresholdDb;
        knee = kneeDb;
        halfKnee = knee / 2.0f;
        doubleKnee = 2.0f * knee;
        kneeStart = threshold - halfKnee;
        kneeEnd = threshold + halfKnee;
    }

    /** Pre-gain and slope of a tape type, 0..2 (other values are taken as the nearest). */
    void setTapeType (std::int32_t type) noexcept
    {
        const int row = type < normal ? normal : (type > metal ? metal : type);
        preGain = preGainRows[row] * preGainBase;
        const Vec4 drive = driveRows[row] * driveBase;
        slope = 1.0f / drive - 1.0f;
    }

    /** The four saturated bands of one channel (lane = band). */
    Vec4 processBands (Vec4 bands) const noexcept
    {
        namespace VecMath = harvelin::dsp::VecMath;
        const Vec4 xb = bands * preGain;
        const Vec4 magnitude = VecMath::abs (xb);
        Vec4 level = 20.0f * VecMath::log10 (magnitude);
        VecMath::setWhereLessOrEqual (level, magnitude, VecMath::zero(), VecMath::broadcast (-500.0f));

        const Vec4 overThreshold = level - threshold;
        const Vec4 intoKnee = overThreshold + halfKnee;
        Vec4 gainDb = VecMath::zero();
        VecMath::setWhereGreaterOrEqual (gainDb, level, kneeStart, slope * (intoKnee * intoKnee) / doubleKnee);
        VecMath::setWhereGreaterOrEqual (gainDb, level, kneeEnd, slope * overThreshold);
        return VecMath::exp (gainDb / 20.0f * VecMath::ln10) * makeUpGain * xb;
    }

    /** The saturated bands summed, times wetSumGain. */
    float process (Vec4 bands) const noexcept
    {
        return harvelin::dsp::VecMath::sumLanes (processBands (bands)) * wetSumGain;
    }

    Vec4 preGain, slope;
    Vec4 threshold, knee, halfKnee, doubleKnee, kneeStart, kneeEnd;
    float wetSumGain = 1.0f;
};
} // namespace quillon
