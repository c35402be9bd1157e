// The per-band soft-knee saturation against its curve, computed here in double precision.
#include "dsp/TapeSaturation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quillon
{
namespace
{
// Pre-gain and make-up are linear factors, threshold and knee are in dB. Drive acts as a
// compression ratio: above the knee the level rises 1/drive dB per dB.
struct BandCurve
{
    double preGain, drive, threshold, knee, makeUp;
};

/** The design's curve for one band of one tape type. */
BandCurve curveOf (int type, int band)
{
    const double preGainBase[4] { 1.513561, 0.7585775, 1.148153, 2.630268 };
    const double preGainRows[3][4] { { 1, 1, 1, 1 }, { 2, 1, 1, 1 }, { 2, 1, 1, 2.5 } };
    const double driveBase[4] { 2.98, 6.94, 4.96, 6.94 };
    const double driveRows[3] { 2.0, 1.0, 0.5 };
    const double threshold[4] { -13.2, -4.8, -25.2, -23.4 };
    const double knee[4] { 30.0, 30.0, 30.0, 5.35 };
    const double makeUp[4] { 0.47863, 1.153088, 1.659587, 0.4168695 };
    // Type picks the row and band the column: type 2, band 3 has pre-gain 2.5 * 2.630268 = 6.57567
    // and drive 0.5 * 6.94 = 3.47.
    return { preGainRows[type][band] * preGainBase[band], driveRows[type] * driveBase[band], threshold[band], knee[band], makeUp[band] };
}

double expectedOutput (const BandCurve& c, double x)
{
    const double xb = x * c.preGain;
    if (xb == 0.0)
        return 0.0;
    const double level = 20.0 * std::log10 (std::fabs (xb));
    // The gain's slope in dB per dB: drive 5.96 gives 1/5.96 - 1 = -0.832. Below the knee the gain
    // stays 0 dB.
    const double slope = 1.0 / c.drive - 1.0;
    double gain = 0.0;
    if (level >= c.threshold + c.knee / 2.0)
        gain = slope * (level - c.threshold);
    else if (level >= c.threshold - c.knee / 2.0)
        gain = slope * std::pow (level - c.threshold + c.knee / 2.0, 2.0) / (2.0 * c.knee);
    return std::pow (10.0, gain / 20.0) * c.makeUp * xb;
}
} // namespace

TEST (TapeSaturation, FollowsTheSoftKneeCurveOfEachTapeTypeAndBand)
{
    for (int type = 0; type < 3; ++type)
    {
        TapeSaturation saturation;
        saturation.setCurve();
        saturation.setTapeType (type);
        for (int band = 0; band < 4; ++band)
        {
            const auto curve = curveOf (type, band);
            // Wide enough to cross the part below the knee, the knee and the straight part in each
            // band; the highest upper edge is -4.8 + 15 = 10.2 dB.
            for (double dB = -90.0; dB <= 24.0; dB += 0.5)
            {
                for (const double sign : { 1.0, -1.0 })
                {
                    const double x = sign * std::pow (10.0, dB / 20.0);
                    harvelin::dsp::Vec4 bands;
                    bands.set (band, static_cast<float> (x));
                    const double y = saturation.processBands (bands).get (band);
                    const double expected = expectedOutput (curve, x);
                    // The tolerance scales with the expected value, so quiet levels are held as
                    // tightly as loud ones.
                    ASSERT_NEAR (y, expected, 2.0e-4 * std::fabs (expected))
                        << "type " << type << ", band " << band + 1 << ", " << dB << " dB";
                }
            }
        }
    }
}

TEST (TapeSaturation, SilenceGivesSilenceAndTheBandsAreSummed)
{
    TapeSaturation saturation;
    saturation.setCurve();
    saturation.setTapeType (TapeSaturation::chrome);
    saturation.wetSumGain = 0.5f;
    EXPECT_EQ (saturation.process (harvelin::dsp::Vec4()), 0.0f);

    const harvelin::dsp::Vec4 bands { 0.01f, -0.02f, 0.005f, 0.001f };
    double sum = 0.0;
    for (int band = 0; band < 4; ++band)
        sum += expectedOutput (curveOf (TapeSaturation::chrome, band), bands.get (band));
    // The tolerance is taken from the sum before the 0.5 gain, so it is 2e-4 of the expected
    // output.
    EXPECT_NEAR (saturation.process (bands), 0.5 * sum, 1.0e-4 * std::fabs (sum));
}

TEST (TapeSaturation, OutOfRangeTapeTypesTakeTheNearest)
{
    TapeSaturation low, normal, high, metal;
    for (auto* s : { &low, &normal, &high, &metal })
        s->setCurve();
    low.setTapeType (-3);
    normal.setTapeType (TapeSaturation::normal);
    high.setTapeType (99);
    metal.setTapeType (TapeSaturation::metal);
    // 0.3 is about -10.5 dB, above the lower knee edge in each band, so the drive, which differs
    // by type, affects the output.
    const harvelin::dsp::Vec4 bands { 0.3f, 0.3f, 0.3f, 0.3f };
    EXPECT_EQ (low.process (bands), normal.process (bands));
    EXPECT_EQ (high.process (bands), metal.process (bands));
}
} // namespace quillon
