#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstring>

#include <emmintrin.h>

namespace lumeno
{
/** The framework's IIR filter (second-order section, transposed direct form II) with its
    per-sample step compiled inline: the same arithmetic, in the same order, as
    juce::IIRFilter::processSingleSampleRaw, including the snap of outputs within 1e-8 of 0 to 0,
    so the results are bit-identical. Lumeno runs ten of these steps per sample; inline they
    cost no calls and keep the independent sections side by side.
*/
class IIRSection : public juce::IIRFilter
{
public:
    /** Installs a design without the framework filter's spin lock: Lumeno's sections are only
        ever touched by the audio thread (or while it is stopped), and the trigger band-pass is
        redesigned every sample while its parameters glide. The state is kept. */
    void setDesign (const juce::IIRCoefficients& design) noexcept
    {
        // The coefficients' bytes, as the framework's copy assignment copies them (inline here).
        std::memcpy (coefficients.coefficients, design.coefficients, sizeof (coefficients.coefficients));
        active = true;
    }

    float processSample (float in) noexcept
    {
        const float* c = coefficients.coefficients;
        float out = c[0] * in + v1;
        // The framework's snap, ! (out < -1e-8 || out > 1e-8), as one test instead of two
        // branches on the sign.
        if (! (std::abs (out) > 1.0e-8f))
            out = 0.0f;
        v1 = c[1] * in - c[3] * out + v2;
        v2 = c[2] * in - c[4] * out;
        return out;
    }

private:
    friend class IIRSectionLanes;
};

/** Up to four IIRSection steps side by side in the lanes of one SSE register, each lane with its
    own section's coefficients and state: lane by lane the same single-precision operations in the
    same order as IIRSection::processSample (nothing fused, the same snap to 0), so every lane's
    results are bit-identical to its section's. Load copies the sections in, store writes the
    states back; in between the sections themselves must not be used.
*/
class IIRSectionLanes
{
public:
    /** Copies in the coefficients and states of the given sections (null: an idle lane with
        zero coefficients and state, whose output stays 0). */
    void load (const IIRSection* lane0, const IIRSection* lane1, const IIRSection* lane2, const IIRSection* lane3) noexcept
    {
        const IIRSection* sections[4] = { lane0, lane1, lane2, lane3 };
        alignas (16) float values[7][4] {};
        for (int lane = 0; lane < 4; ++lane)
            if (const auto* section = sections[lane])
            {
                for (int k = 0; k < 5; ++k)
                    values[k][lane] = section->coefficients.coefficients[k];
                values[5][lane] = section->v1;
                values[6][lane] = section->v2;
            }
        for (int k = 0; k < 5; ++k)
            c[k] = _mm_load_ps (values[k]);
        v1 = _mm_load_ps (values[5]);
        v2 = _mm_load_ps (values[6]);
    }

    /** Writes each lane's state back into its section (null lanes are skipped). */
    void store (IIRSection* lane0, IIRSection* lane1, IIRSection* lane2, IIRSection* lane3) const noexcept
    {
        IIRSection* sections[4] = { lane0, lane1, lane2, lane3 };
        alignas (16) float state1[4], state2[4];
        _mm_store_ps (state1, v1);
        _mm_store_ps (state2, v2);
        for (int lane = 0; lane < 4; ++lane)
            if (auto* section = sections[lane])
            {
                section->v1 = state1[lane];
                section->v2 = state2[lane];
            }
    }

    /** One step of every lane. */
    __m128 process (__m128 in) noexcept
    {
        __m128 out = _mm_add_ps (_mm_mul_ps (c[0], in), v1);
        // The snap keeps out where out < -1e-8 or out > 1e-8, that is |out| > 1e-8 (false for a
        // NaN either way), and makes the other lanes +0. Mostly it changes no bit (the lanes are
        // larger, or exactly +0 already), so it is a branch rather than a mask on every step:
        // the steps below then go on with out at once instead of waiting for the test.
        const __m128 keep = _mm_cmpgt_ps (_mm_andnot_ps (_mm_set1_ps (-0.0f), out), _mm_set1_ps (1.0e-8f));
        const __m128i cleared = _mm_castps_si128 (_mm_andnot_ps (keep, out)); // the bits the snap clears
        if (__builtin_expect (_mm_movemask_epi8 (_mm_cmpeq_epi32 (cleared, _mm_setzero_si128())) != 0xffff, 0))
            out = _mm_and_ps (out, keep);
        v1 = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (c[1], in), _mm_mul_ps (c[3], out)), v2);
        v2 = _mm_sub_ps (_mm_mul_ps (c[2], in), _mm_mul_ps (c[4], out));
        return out;
    }

private:
    __m128 c[5] {};
    __m128 v1 {}, v2 {};
};

inline float lane0Of (__m128 x) noexcept { return _mm_cvtss_f32 (x); }
inline float lane1Of (__m128 x) noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (x, x, _MM_SHUFFLE (1, 1, 1, 1))); }
inline float lane2Of (__m128 x) noexcept { return _mm_cvtss_f32 (_mm_movehl_ps (x, x)); }
inline float lane3Of (__m128 x) noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (x, x, _MM_SHUFFLE (3, 3, 3, 3))); }

/** n samples through a then b, bit-identical to b.processSample (a.processSample (x)) sample by
    sample: x = input (j) for j in order, and output (j, y) takes each result in order. The two
    sections run side by side, b one sample behind a, so each step of the pair is one vector
    step; input (j) is asked for before output (j - 1) is given. Whatever input and output do per
    sample overlaps with the pair's steps. */
template <typename Input, typename Output>
void processCascade (IIRSection& a, IIRSection& b, int n, Input&& input, Output&& output) noexcept
{
    if (n <= 0)
        return;
    float carried = a.processSample (input (0));
    if (n > 1)
    {
        IIRSectionLanes lanes;
        lanes.load (&a, &b, nullptr, nullptr);
        __m128 y = _mm_set_ss (carried);
        for (int j = 1; j < n; ++j)
        {
            // Lanes input (j), a's last output, 0 and b's last output; the last two lanes are
            // idle (zero coefficients) and never read.
            y = lanes.process (_mm_unpacklo_ps (_mm_set_ss (input (j)), y));
            output (j - 1, lane1Of (y));
        }
        lanes.store (&a, &b, nullptr, nullptr);
        carried = lane0Of (y);
    }
    output (n - 1, b.processSample (carried));
}

/** n samples of in through a then b into out (in place allowed: out may equal in). */
inline void processCascade (IIRSection& a, IIRSection& b, const float* in, float* out, int n) noexcept
{
    processCascade (a, b, n, [in] (int j) { return in[j]; }, [out] (int j, float y) { out[j] = y; });
}
} // namespace lumeno
