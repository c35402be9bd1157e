/*
 * Checks the second-order designs and the four-band split against three kinds of yardstick:
 * closed-form magnitudes, the double-precision model of CrossoverReference.h, and a second
 * instance of the class under test. Seeded noise or a sine goes through split or process, and the
 * bands are then compared by level or sample by sample. A crossover carries filter state from one
 * call to the next, so comparisons start from fresh instances or after a reset. Runs of the same
 * code have to agree exactly, while comparisons with a formula or the model get a tolerance.
 */
#include "CrossoverReference.h"
#include "dsp/FourBandCrossover.h"

#include <TestSignals.h>

#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <vector>

namespace hobrin
{
namespace
{
using reference::pi;

// |H(e^jw)| of y = gain (w0 + middle w1 + w2), w0 = x + a1 w1 + a2 w2.
double magnitudeOf (const ButterworthCoefficients& c, double frequency, double fs)
{
    // z1 is e^(-jw), a delay of one sample: 1 at 0 Hz and -1 at half the rate. With a middle of 2
    // the numerator there becomes 1 - 2 + 1 = 0, which is why a low-pass vanishes at half the
    // rate.
    const std::complex<double> z1 = std::polar (1.0, -2.0 * pi * frequency / fs);
    const auto numerator = c.gain * (1.0 + c.middle * z1 + z1 * z1);
    // The recursion adds a1 and a2, so they appear here with a minus; the reference model
    // subtracts its own a1 and a2, so the two sets have opposite signs.
    const auto denominator = 1.0 - c.a1 * z1 - c.a2 * z1 * z1;
    return std::abs (numerator / denominator);
}

using harvelin::testsupport::noise;

// The quarter-sample offset keeps a tone such as 1000 Hz at 48 kHz off its zero crossings: sample
// 0 is 0.5 sin (2 pi 0.25 / 48) = 0.016 instead of 0, and an exact 0 would enter the filters as
// 1e-6.
std::vector<float> sine (int n, double frequency, double fs, float amplitude = 0.5f)
{
    std::vector<float> out ((size_t) n);
    for (int i = 0; i < n; ++i)
        out[(size_t) i] = amplitude * (float) std::sin (2.0 * pi * frequency * (i + 0.25) / fs);
    return out;
}

double rms (const float* x, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / n);
}

struct Split
{
    std::array<std::array<std::vector<float>, 4>, 2> bands;
};

// Splits with constant frequencies in one call.
Split splitConstant (FourBandCrossover& crossover, const std::vector<float>& left, const std::vector<float>& right,
                     float f1, float f2, float f3)
{
    const int n = (int) left.size();
    Split result;
    float* bandPointers[2][4];
    for (int c = 0; c < 2; ++c)
        for (int b = 0; b < 4; ++b)
        {
            result.bands[(size_t) c][(size_t) b].assign ((size_t) n, 0.0f);
            bandPointers[c][b] = result.bands[(size_t) c][(size_t) b].data();
        }
    float* const* bands[2] = { bandPointers[0], bandPointers[1] };
    const std::vector<float> F1 ((size_t) n, f1), F2 ((size_t) n, f2), F3 ((size_t) n, f3);
    const float* inputs[2] = { left.data(), right.data() };
    crossover.split (inputs, bands, 2, F1.data(), F2.data(), F3.data(), n);
    return result;
}
} // namespace

// Three points pin down each design: gain 1 at the far end of the passband, 0 at the opposite end
// and 1 / sqrt 2 at the frequency asked for. The cases stay below half the rate, the closest being
// 3000 Hz at 8000 (0.375 of the rate), so no lowering interferes.
TEST (ButterworthDesign, SectionsAreButterworthAtTheirFrequency)
{
    struct Case { double frequency, fs; };
    const Case cases[] = { { 160.0, 44100.0 }, { 1000.0, 48000.0 }, { 5000.0, 96000.0 },
                           { 20.0, 8000.0 }, { 3000.0, 8000.0 }, { 20000.0, 384000.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.frequency << " Hz at " << c.fs);
        const auto lp = designButterworthLowPass (c.frequency, c.fs);
        const auto hp = designButterworthHighPass (c.frequency, c.fs);
        EXPECT_NEAR (magnitudeOf (lp, 0.0, c.fs), 1.0, 1e-12);
        EXPECT_NEAR (magnitudeOf (lp, c.frequency, c.fs), std::sqrt (0.5), 1e-9);
        EXPECT_NEAR (magnitudeOf (lp, c.fs / 2, c.fs), 0.0, 1e-9);
        EXPECT_NEAR (magnitudeOf (hp, 0.0, c.fs), 0.0, 1e-12);
        EXPECT_NEAR (magnitudeOf (hp, c.frequency, c.fs), std::sqrt (0.5), 1e-9);
        EXPECT_NEAR (magnitudeOf (hp, c.fs / 2, c.fs), 1.0, 1e-9);
    }
}

TEST (ButterworthDesign, FrequenciesAtOrAboveHalfTheRateAreLowered)
{
    // The designs' half-power point (1/sqrt 2 for both) lies at the frequency asked for below
    // half the rate, and at 0.49 times the rate from half the rate up.
    struct Case { double frequency, fs, expected; };
    // 20000 is exactly half of 40000 and drops to 0.49 * 40000 = 19600, while 19999 is kept
    // although it lies above 19600: the rule is a jump at half the rate, not a clamp to 0.49 of
    // it. At half the rate itself tan (pi f / fs) has its pole, so no usable K exists there.
    const Case cases[] = { { 20000.0, 40000.0, 19600.0 }, { 19999.0, 40000.0, 19999.0 },
                           { 5000.0, 8000.0, 3920.0 }, { 160.0, 44100.0, 160.0 },
                           { 1000.0, 1234.5678, 0.49 * 1234.5678 }, { 20000.0, 44100.0, 20000.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.frequency << " at " << c.fs);
        EXPECT_NEAR (magnitudeOf (designButterworthLowPass (c.frequency, c.fs), c.expected, c.fs), std::sqrt (0.5), 1e-8);
        EXPECT_NEAR (magnitudeOf (designButterworthHighPass (c.frequency, c.fs), c.expected, c.fs), std::sqrt (0.5), 1e-8);
    }
    const auto lowered = designButterworthLowPass (5000.0, 8000.0);
    EXPECT_NEAR (magnitudeOf (lowered, 3920.0, 8000.0), std::sqrt (0.5), 1e-9);
}

TEST (FourBandCrossover, BandsMatchSectionChainWithMovingFrequencies)
{
    const double fs = 48000.0;
    const int n = 4000;
    const auto left = noise (n, 0.5f, 1), right = noise (n, 0.5f, 2);
    // Frequencies that move every sample for the first half, then hold.
    std::vector<float> f1 ((size_t) n), f2 ((size_t) n), f3 ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        // t climbs from 0 to 1 over 2000 samples: at i = 1000 it is 0.5 and the splits are 250,
        // 1600 and 10500 Hz; from i = 2000 on they hold at 400, 1200 and 15000 Hz. The middle one
        // falls while the others rise.
        const float t = std::min (1.0f, (float) i / (n / 2));
        f1[(size_t) i] = 100.0f + 300.0f * t;
        f2[(size_t) i] = 2000.0f - 800.0f * t;
        f3[(size_t) i] = 6000.0f + 9000.0f * t;
    }

    FourBandCrossover crossover;
    crossover.setSampleRate (fs);
    std::array<std::array<std::vector<float>, 4>, 2> out;
    for (auto& channel : out)
        for (auto& band : channel)
            band.assign ((size_t) n, 0.0f);

    // Uneven pieces, single samples included, in the moving and in the held part: the split
    // carries on where it stopped.
    const int pieces[] = { 1, 17, 1000, 2, 980, 1, 2, 3, 4, 5, 6, 7, 300 };
    // The first five lengths add up to 2000, the very sample where the frequencies begin to hold;
    // all thirteen reach 2328, and the fallback length then gives pieces of 977 and 695.
    const int numPieces = (int) (sizeof (pieces) / sizeof (pieces[0]));
    int start = 0;
    for (int p = 0; start < n; ++p)
    {
        const int len = std::min (n - start, p < numPieces ? pieces[p] : 977);
        float* bandPointers[2][4];
        for (int c = 0; c < 2; ++c)
            for (int b = 0; b < 4; ++b)
                bandPointers[c][b] = out[(size_t) c][(size_t) b].data() + start;
        float* const* bands[2] = { bandPointers[0], bandPointers[1] };
        const float* inputs[2] = { left.data() + start, right.data() + start };
        crossover.split (inputs, bands, 2, f1.data() + start, f2.data() + start, f3.data() + start, len);
        start += len;
    }

    // The model holds one channel, hence two of them, and runs sample by sample without pieces:
    // state lost at a piece border would show up as a difference from there on.
    reference::ReferenceCrossover referenceLeft (fs), referenceRight (fs);
    double worst = 0.0;
    for (int i = 0; i < n; ++i)
    {
        float bandsLeft[4], bandsRight[4];
        referenceLeft.process (left[(size_t) i], f1[(size_t) i], f2[(size_t) i], f3[(size_t) i], bandsLeft);
        referenceRight.process (right[(size_t) i], f1[(size_t) i], f2[(size_t) i], f3[(size_t) i], bandsRight);
        for (int b = 0; b < 4; ++b)
        {
            worst = std::max (worst, (double) std::abs (out[0][(size_t) b][(size_t) i] - bandsLeft[b]));
            worst = std::max (worst, (double) std::abs (out[1][(size_t) b][(size_t) i] - bandsRight[b]));
        }
    }
    EXPECT_LT (worst, 1e-6);
}

TEST (FourBandCrossover, BandsSumFlatAndCrossAtMinusSixDecibels)
{
    const double fs = 48000.0;
    // The first half second is left out while the filters settle.
    const int settle = 24000, window = 48000; // a window of whole periods for whole-Hz sines
    const float f1 = 160.0f, f2 = 1000.0f, f3 = 5000.0f;
    const double frequencies[] = { 31, 160, 400, 1000, 2500, 5000, 9000, 17000 };
    for (double frequency : frequencies)
    {
        SCOPED_TRACE (frequency);
        FourBandCrossover crossover;
        crossover.setSampleRate (fs);
        const auto x = sine (settle + window, frequency, fs);
        const auto split = splitConstant (crossover, x, x, f1, f2, f3);

        std::vector<float> sum ((size_t) window);
        for (int i = 0; i < window; ++i)
            for (int b = 0; b < 4; ++b)
                sum[(size_t) i] += split.bands[0][(size_t) b][(size_t) (settle + i)];
        // The bands add up to the input with its phases turned, so levels are compared and not
        // samples; 0.001 dB is a ratio of about 1.000115.
        const double gainDb = 20.0 * std::log10 (rms (sum.data(), window) / rms (x.data() + settle, window));
        EXPECT_NEAR (gainDb, 0.0, 0.001);

        // Each band's gain from the Linkwitz-Riley magnitudes: with r = tan (pi f / fs) over
        // tan (pi fc / fs), the low-pass is 1 / (1 + r^4), the high-pass r^4 / (1 + r^4), the
        // all-pass 1.
        auto lowPass = [&] (double fc)
        {
            // The tangents account for the frequency warping of the bilinear transform. At the
            // split itself r = 1 and the gain is 1 / 2, or -6.02 dB, on both sides.
            const double r = std::tan (pi * frequency / fs) / std::tan (pi * fc / fs);
            return 1.0 / (1.0 + std::pow (r, 4.0));
        };
        auto highPass = [&] (double fc) { return 1.0 - lowPass (fc); };
        const double expected[4] = { lowPass (f1), lowPass (f2) * highPass (f1),
                                     lowPass (f3) * highPass (f2) * highPass (f1),
                                     highPass (f3) * highPass (f2) * highPass (f1) };
        for (int b = 0; b < 4; ++b)
        {
            const double gain = rms (split.bands[0][(size_t) b].data() + settle, window)
                                / rms (x.data() + settle, window);
            // The fixed 1e-4 serves bands that are nearly silent, such as band 4 at 31 Hz, where a
            // purely relative bound would shrink to almost nothing.
            EXPECT_NEAR (gain, expected[b], 1e-4 + 1e-3 * expected[b]) << "band " << b + 1;
        }
    }
}

TEST (FourBandCrossover, ProcessSumsTheActiveBandsInPlace)
{
    const int n = 2000;
    const auto left = noise (n, 0.5f, 3), right = noise (n, 0.5f, 4);
    const std::vector<float> F1 ((size_t) n, 200.0f), F2 ((size_t) n, 1500.0f), F3 ((size_t) n, 7000.0f);

    // The empty selection has to give 0, and the full one the sum of the four bands, which is
    // phase-shifted and not the input itself.
    const std::array<std::array<bool, 4>, 4> selections { { { true, false, true, false },
                                                            { false, true, false, false },
                                                            { false, false, false, false },
                                                            { true, true, true, true } } };
    for (const auto& active : selections)
    {
        FourBandCrossover splitter, processor;
        const auto split = splitConstant (splitter, left, right, 200.0f, 1500.0f, 7000.0f);

        auto outLeft = left, outRight = right;
        float* channels[2] = { outLeft.data(), outRight.data() };
        processor.process (channels, channels, 2, F1.data(), F2.data(), F3.data(), n, active);

        for (int i = 0; i < n; ++i)
        {
            // Float addition depends on its order, so the exact comparison expects the bands to be
            // added from 1 upwards, starting at 0.
            float expectedLeft = 0.0f, expectedRight = 0.0f;
            for (int b = 0; b < 4; ++b)
                if (active[(size_t) b])
                {
                    expectedLeft += split.bands[0][(size_t) b][(size_t) i];
                    expectedRight += split.bands[1][(size_t) b][(size_t) i];
                }
            ASSERT_EQ (outLeft[(size_t) i], expectedLeft) << i;
            ASSERT_EQ (outRight[(size_t) i], expectedRight) << i;
        }
    }
}

TEST (FourBandCrossover, OneChannelMatchesTheFirstOfTwo)
{
    const int n = 1500;
    const auto x = noise (n, 0.5f, 5);
    const std::vector<float> F1 ((size_t) n, 160.0f), F2 ((size_t) n, 1000.0f), F3 ((size_t) n, 5000.0f);
    const std::array<bool, 4> active { false, true, true, false };

    FourBandCrossover mono, stereo;
    // The second channel is different noise, so anything leaking from it into the first would
    // break the equality.
    auto monoOut = x, stereoLeft = x, stereoRight = noise (n, 0.5f, 6);
    float* monoChannels[1] = { monoOut.data() };
    float* stereoChannels[2] = { stereoLeft.data(), stereoRight.data() };
    mono.process (monoChannels, monoChannels, 1, F1.data(), F2.data(), F3.data(), n, active);
    stereo.process (stereoChannels, stereoChannels, 2, F1.data(), F2.data(), F3.data(), n, active);
    EXPECT_EQ (monoOut, stereoLeft);
}

TEST (FourBandCrossover, SilenceThroughBandOneSettlesAtTheZeroInputConstant)
{
    // Exact zeros enter every section as 1e-6: band 1 (low-pass at DC, all-passes at unity)
    // settles at 1e-6; the other bands stay of that order (a high-pass output that reaches
    // exact zero feeds the next section 1e-6 again).
    const int n = 48000;
    const std::vector<float> silence ((size_t) n, 0.0f);
    FourBandCrossover crossover;
    crossover.setSampleRate (48000.0);
    const auto split = splitConstant (crossover, silence, silence, 160.0f, 1000.0f, 5000.0f);
    EXPECT_NEAR (split.bands[0][0].back(), 1e-6, 1e-9);
    for (int b = 1; b < 4; ++b)
        EXPECT_LT (std::abs (split.bands[0][(size_t) b].back()), 2e-6f) << b;
}

TEST (FourBandCrossover, ResetClearsStateAndRateChangeRedesigns)
{
    const int n = 4096;
    const auto x = noise (n, 0.5f, 7);
    FourBandCrossover a, b;
    a.setSampleRate (96000.0);
    b.setSampleRate (44100.0);
    (void) splitConstant (b, x, x, 160.0f, 1000.0f, 5000.0f); // designs and state at 44.1 kHz
    // The frequencies are the same before and after the rate change, so coefficients kept from
    // 44.1 kHz would be caught here; reset then drops the filter memory, which a fresh instance
    // does not have.
    b.setSampleRate (96000.0);
    b.reset();
    const auto fromA = splitConstant (a, x, x, 160.0f, 1000.0f, 5000.0f);
    const auto fromB = splitConstant (b, x, x, 160.0f, 1000.0f, 5000.0f);
    for (int band = 0; band < 4; ++band)
        EXPECT_EQ (fromA.bands[0][(size_t) band], fromB.bands[0][(size_t) band]) << band;
}
} // namespace hobrin
