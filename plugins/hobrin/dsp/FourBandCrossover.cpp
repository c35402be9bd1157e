#include "dsp/FourBandCrossover.h"

#include <plugin/DesignFrequency.h>

#include <cmath>
#include <limits>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace hobrin
{
namespace
{
constexpr double pi = 3.141592653589793238462643383279502884;

// The two channels of one sample, one per lane.
#if defined(__SSE2__)
using Pair = __m128d;
inline Pair broadcast (double v) noexcept { return _mm_set1_pd (v); }
inline Pair load (float left, float right) noexcept { return _mm_set_pd ((double) right, (double) left); }
inline Pair add (Pair a, Pair b) noexcept { return _mm_add_pd (a, b); }
inline Pair mul (Pair a, Pair b) noexcept { return _mm_mul_pd (a, b); }
// The replacement where x is exactly 0, else 0.
inline Pair zeroReplacement (Pair x, Pair replacement) noexcept
{
    return _mm_and_pd (_mm_cmpeq_pd (x, _mm_setzero_pd()), replacement);
}
inline float lane0 (Pair a) noexcept { return (float) _mm_cvtsd_f64 (a); }
inline float lane1 (Pair a) noexcept { return (float) _mm_cvtsd_f64 (_mm_unpackhi_pd (a, a)); }
inline Pair fromState (const std::array<double, 2>& s) noexcept { return _mm_loadu_pd (s.data()); }
inline void toState (std::array<double, 2>& s, Pair a) noexcept { _mm_storeu_pd (s.data(), a); }
#else
struct Pair { double l, r; };
inline Pair broadcast (double v) noexcept { return { v, v }; }
inline Pair load (float left, float right) noexcept { return { (double) left, (double) right }; }
inline Pair add (Pair a, Pair b) noexcept { return { a.l + b.l, a.r + b.r }; }
inline Pair mul (Pair a, Pair b) noexcept { return { a.l * b.l, a.r * b.r }; }
inline Pair zeroReplacement (Pair x, Pair replacement) noexcept
{
    return { x.l == 0.0 ? replacement.l : 0.0, x.r == 0.0 ? replacement.r : 0.0 };
}
inline float lane0 (Pair a) noexcept { return (float) a.l; }
inline float lane1 (Pair a) noexcept { return (float) a.r; }
inline Pair fromState (const std::array<double, 2>& s) noexcept { return { s[0], s[1] }; }
inline void toState (std::array<double, 2>& s, Pair a) noexcept { s[0] = a.l; s[1] = a.r; }
#endif

// A design in vector form.
struct PairCoefficients
{
    Pair a1, a2, gain, middle;
};

inline PairCoefficients toPair (const ButterworthCoefficients& c) noexcept
{
    return { broadcast (c.a1), broadcast (c.a2), broadcast (c.gain), broadcast (c.middle) };
}

// The states of the sections of both channels, held in locals during a run.
struct PairStates
{
    Pair w1[FourBandCrossover::numSections];
    Pair w2[FourBandCrossover::numSections];
};

// One sample through one section, whose input x enters as 1e-6 where it is exactly 0:
// (w1 a1 + w2 a2) + x, plus 1e-6 where x is 0 and 0 elsewhere, equals (w1 a1 + w2 a2) + (x, or
// 1e-6 where x is 0) exactly; adding the correction last keeps the comparison off the path from
// one section to the next.
inline Pair step (PairStates& s, int section, const PairCoefficients& c, Pair in, Pair tiny) noexcept
{
    const Pair w1 = s.w1[section];
    const Pair w2 = s.w2[section];
    const Pair w0 = add (add (add (mul (w1, c.a1), mul (w2, c.a2)), in), zeroReplacement (in, tiny));
    const Pair y = mul (add (add (mul (w1, c.middle), w0), w2), c.gain);
    s.w2[section] = w1;
    s.w1[section] = w0;
    return y;
}

// Two sections in series at one design (a fourth-order Linkwitz-Riley low-pass or high-pass).
inline Pair pair (PairStates& s, int firstSection, const PairCoefficients& c, Pair in, Pair tiny) noexcept
{
    return step (s, firstSection + 1, c, step (s, firstSection, c, in, tiny), tiny);
}

// The all-pass: a low-pass pair and a high-pass pair from the same input, summed.
inline Pair allPass (PairStates& s, int firstSection, const PairCoefficients& lp,
                     const PairCoefficients& hp, Pair in, Pair tiny) noexcept
{
    const Pair low = pair (s, firstSection, lp, in, tiny);
    const Pair high = pair (s, firstSection + 2, hp, in, tiny);
    return add (low, high);
}

// Section numbers of the split (two per low-pass or high-pass, four per all-pass).
enum Section
{
    lowPass1 = 0,           // band 1 path: LP(f1)
    allPass2OfBand1 = 2,    //              AP(f2)
    allPass3OfBand1 = 6,    //              AP(f3)
    highPass1 = 10,         // HP(f1), shared by bands 2 to 4
    highPass2 = 12,         // HP(f2), shared by bands 3 and 4
    highPass3 = 14,         // band 4: HP(f3)
    lowPass2 = 16,          // band 2: LP(f2)
    allPass3OfBand2 = 18,   //         AP(f3)
    lowPass3 = 22           // band 3: LP(f3)
};

// The split with the sections' designs fixed for the whole run, as a pipeline over samples:
// iteration t runs the six levels of the split's graph on samples t, t - 1, ..., t - 5, so that
// no level waits for the level before it within an iteration. Levels run from the last to the
// first, each taking what the level before made in the previous iteration. Every section sees
// the same inputs in the same order as in the sample-by-sample form, so the results are equal.
template <typename Sink>
void runPipelined (PairStates& s, const PairCoefficients* lp, const PairCoefficients* hp,
                   const float* left, const float* right, int numSamples, Pair tiny, Sink& sink) noexcept
{
    constexpr int depth = 5; // levels after the first
    Pair lp1a {}, hp1a {}, e1 {}, c0 {}, ap2Low {}, ap2High {}, hp2a {}, lp2a {}, e2 {}, b0 {}, c1 {},
         ap3Band1Low {}, ap3Band1High {}, hp3a {}, lp3a {}, ap3Band2Low {}, ap3Band2High {};

    for (int t = 0; t < numSamples + depth; ++t)
    {
        auto holds = [t, numSamples] (int level) { return t - level >= 0 && t - level < numSamples; };

        if (holds (5))
        {
            const Pair band1 = add (step (s, allPass3OfBand1 + 1, lp[2], ap3Band1Low, tiny),
                                    step (s, allPass3OfBand1 + 3, hp[2], ap3Band1High, tiny));
            const Pair band4 = step (s, highPass3 + 1, hp[2], hp3a, tiny);
            const Pair band2 = add (step (s, allPass3OfBand2 + 1, lp[2], ap3Band2Low, tiny),
                                    step (s, allPass3OfBand2 + 3, hp[2], ap3Band2High, tiny));
            const Pair band3 = step (s, lowPass3 + 1, lp[2], lp3a, tiny);
            sink (t - 5, band1, band2, band3, band4);
        }
        if (holds (4))
        {
            ap3Band1Low = step (s, allPass3OfBand1, lp[2], e2, tiny);
            ap3Band1High = step (s, allPass3OfBand1 + 2, hp[2], e2, tiny);
            hp3a = step (s, highPass3, hp[2], b0, tiny);
            ap3Band2Low = step (s, allPass3OfBand2, lp[2], c1, tiny);
            ap3Band2High = step (s, allPass3OfBand2 + 2, hp[2], c1, tiny);
            lp3a = step (s, lowPass3, lp[2], b0, tiny);
        }
        if (holds (3))
        {
            e2 = add (step (s, allPass2OfBand1 + 1, lp[1], ap2Low, tiny),
                      step (s, allPass2OfBand1 + 3, hp[1], ap2High, tiny));
            b0 = step (s, highPass2 + 1, hp[1], hp2a, tiny);
            c1 = step (s, lowPass2 + 1, lp[1], lp2a, tiny);
        }
        if (holds (2))
        {
            ap2Low = step (s, allPass2OfBand1, lp[1], e1, tiny);
            ap2High = step (s, allPass2OfBand1 + 2, hp[1], e1, tiny);
            hp2a = step (s, highPass2, hp[1], c0, tiny);
            lp2a = step (s, lowPass2, lp[1], c0, tiny);
        }
        if (holds (1))
        {
            e1 = step (s, lowPass1 + 1, lp[0], lp1a, tiny);
            c0 = step (s, highPass1 + 1, hp[0], hp1a, tiny);
        }
        if (holds (0))
        {
            const Pair x = load (left[t], right[t]);
            lp1a = step (s, lowPass1, lp[0], x, tiny);
            hp1a = step (s, highPass1, hp[0], x, tiny);
        }
    }
}
} // namespace

static ButterworthCoefficients designButterworth (double frequencyHz, double sampleRate, bool highPass) noexcept
{
    const double f = harvelin::plugin::limitDesignFrequency (frequencyHz, sampleRate);
    const double k = std::tan (pi * f / sampleRate);
    const double c = 2.0 * k * std::sin (3.0 * pi / 4.0);
    const double kk = k * k;
    const double d = kk + c + 1.0;
    ButterworthCoefficients result;
    result.a2 = -(kk - c + 1.0) / d;
    result.a1 = 2.0 * (1.0 - kk) / d;
    result.gain = highPass ? 1.0 / d : kk / d;
    result.middle = highPass ? -2.0 : 2.0;
    return result;
}

ButterworthCoefficients designButterworthLowPass (double frequencyHz, double sampleRate) noexcept
{
    return designButterworth (frequencyHz, sampleRate, false);
}

ButterworthCoefficients designButterworthHighPass (double frequencyHz, double sampleRate) noexcept
{
    return designButterworth (frequencyHz, sampleRate, true);
}

FourBandCrossover::FourBandCrossover()
{
    setSampleRate (44100.0);
}

void FourBandCrossover::setSampleRate (double newSampleRate) noexcept
{
    if (newSampleRate > 0.0 && std::isfinite (newSampleRate))
        sampleRate = newSampleRate;
    designedFrequency.fill (std::numeric_limits<float>::quiet_NaN());
}

void FourBandCrossover::reset() noexcept
{
    for (auto& s : w1)
        s.fill (0.0);
    for (auto& s : w2)
        s.fill (0.0);
}

void FourBandCrossover::design (int frequencyIndex, float frequencyHz) noexcept
{
    designedFrequency[(size_t) frequencyIndex] = frequencyHz;
    lowPass[(size_t) frequencyIndex] = designButterworthLowPass (frequencyHz, sampleRate);
    highPass[(size_t) frequencyIndex] = designButterworthHighPass (frequencyHz, sampleRate);
}

template <typename Sink>
void FourBandCrossover::run (const float* const* input, int numChannels, const float* f1,
                             const float* f2, const float* f3, int numSamples, Sink&& sink) noexcept
{
    if (numChannels <= 0 || numSamples <= 0)
        return;

    const float* left = input[0];
    const float* right = numChannels > 1 ? input[1] : input[0];
    const Pair tiny = broadcast (1.0e-6);

    PairStates s;
    for (int i = 0; i < numSections; ++i)
    {
        s.w1[i] = fromState (w1[(size_t) i]);
        s.w2[i] = fromState (w2[(size_t) i]);
    }

    const float* const frequencies[3] = { f1, f2, f3 };
    PairCoefficients lp[3], hp[3];
    auto refresh = [&] (int j, float f)
    {
        design (j, f);
        lp[j] = toPair (lowPass[(size_t) j]);
        hp[j] = toPair (highPass[(size_t) j]);
    };
    for (int j = 0; j < 3; ++j)
    {
        if (! (frequencies[j][0] == designedFrequency[(size_t) j]))
            design (j, frequencies[j][0]);
        lp[j] = toPair (lowPass[(size_t) j]);
        hp[j] = toPair (highPass[(size_t) j]);
    }

    bool constantFrequencies = true;
    for (int j = 0; j < 3 && constantFrequencies; ++j)
        for (int i = 1; i < numSamples; ++i)
            if (! (frequencies[j][i] == frequencies[j][0]))
            {
                constantFrequencies = false;
                break;
            }

    if (constantFrequencies)
    {
        runPipelined (s, lp, hp, left, right, numSamples, tiny, sink);
    }
    else
    {
        // Moving frequencies: sample by sample, each sample with its own designs.
        for (int i = 0; i < numSamples; ++i)
        {
            for (int j = 0; j < 3; ++j)
                if (! (frequencies[j][i] == designedFrequency[(size_t) j]))
                    refresh (j, frequencies[j][i]);

            const Pair x = load (left[i], right[i]);

            Pair band1 = pair (s, lowPass1, lp[0], x, tiny);
            band1 = allPass (s, allPass2OfBand1, lp[1], hp[1], band1, tiny);
            band1 = allPass (s, allPass3OfBand1, lp[2], hp[2], band1, tiny);

            const Pair aboveF1 = pair (s, highPass1, hp[0], x, tiny);
            const Pair aboveF2 = pair (s, highPass2, hp[1], aboveF1, tiny);
            const Pair band4 = pair (s, highPass3, hp[2], aboveF2, tiny);

            Pair band2 = pair (s, lowPass2, lp[1], aboveF1, tiny);
            band2 = allPass (s, allPass3OfBand2, lp[2], hp[2], band2, tiny);

            const Pair band3 = pair (s, lowPass3, lp[2], aboveF2, tiny);

            sink (i, band1, band2, band3, band4);
        }
    }

    for (int i = 0; i < numSections; ++i)
    {
        toState (w1[(size_t) i], s.w1[i]);
        toState (w2[(size_t) i], s.w2[i]);
    }
}

void FourBandCrossover::process (const float* const* input, float* const* output, int numChannels,
                                 const float* f1, const float* f2, const float* f3, int numSamples,
                                 const std::array<bool, numBands>& activeBands) noexcept
{
    numChannels = numChannels > maxChannels ? maxChannels : numChannels;
    float* left = numChannels > 0 ? output[0] : nullptr;
    float* right = numChannels > 1 ? output[1] : nullptr;

    // A cleared channel with each active band added in band order. Adding an inactive band as
    // +0 leaves the float sum exactly as adding only the active ones.
    const bool a1 = activeBands[0], a2 = activeBands[1], a3 = activeBands[2], a4 = activeBands[3];
    run (input, numChannels, f1, f2, f3, numSamples,
         [=] (int i, Pair b1, Pair b2, Pair b3, Pair b4)
         {
             float sumL = 0.0f, sumR = 0.0f;
             if (a1) { sumL += lane0 (b1); sumR += lane1 (b1); }
             if (a2) { sumL += lane0 (b2); sumR += lane1 (b2); }
             if (a3) { sumL += lane0 (b3); sumR += lane1 (b3); }
             if (a4) { sumL += lane0 (b4); sumR += lane1 (b4); }
             left[i] = sumL;
             if (right != nullptr)
                 right[i] = sumR;
         });
}

void FourBandCrossover::process (const float* const* input, float* const* output, int numChannels,
                                 const float* f1, const float* f2, const float* f3, int numSamples,
                                 const std::array<const float*, numBands>& bandGains) noexcept
{
    numChannels = numChannels > maxChannels ? maxChannels : numChannels;
    float* left = numChannels > 0 ? output[0] : nullptr;
    float* right = numChannels > 1 ? output[1] : nullptr;
    const float* g1 = bandGains[0];
    const float* g2 = bandGains[1];
    const float* g3 = bandGains[2];
    const float* g4 = bandGains[3];
    run (input, numChannels, f1, f2, f3, numSamples,
         [=] (int i, Pair b1, Pair b2, Pair b3, Pair b4)
         {
             left[i] = g1[i] * lane0 (b1) + g2[i] * lane0 (b2) + g3[i] * lane0 (b3) + g4[i] * lane0 (b4);
             if (right != nullptr)
                 right[i] = g1[i] * lane1 (b1) + g2[i] * lane1 (b2) + g3[i] * lane1 (b3) + g4[i] * lane1 (b4);
         });
}

void FourBandCrossover::split (const float* const* input, float* const* const* bands, int numChannels,
                               const float* f1, const float* f2, const float* f3, int numSamples) noexcept
{
    numChannels = numChannels > maxChannels ? maxChannels : numChannels;
    run (input, numChannels, f1, f2, f3, numSamples,
         [=] (int i, Pair b1, Pair b2, Pair b3, Pair b4)
         {
             const Pair all[numBands] = { b1, b2, b3, b4 };
             for (int b = 0; b < numBands; ++b)
             {
                 bands[0][b][i] = lane0 (all[b]);
                 if (numChannels > 1)
                     bands[1][b][i] = lane1 (all[b]);
             }
         });
}
} // namespace hobrin
