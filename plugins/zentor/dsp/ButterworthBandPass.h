#pragma once

#include <emmintrin.h>

namespace zentor
{
/** One band of the three-band split: a 16th-order Butterworth band-pass in double precision, for
    the left and the right channel together.

    The design gives four fourth-order sections A·(1 − z⁻²)² / (1 − d1·z⁻¹ − d2·z⁻² − d3·z⁻³ − d4·z⁻⁴).
    Each section runs as two second-order stages holding one conjugate pole pair each, computed
    in closed form from the same design: the same transfer function, but one that stays stable
    for narrow bands at high rates, where the fourth-order recursion's clustered poles leave the
    unit circle through rounding (a 20–21 Hz band at 192 kHz, for example).

    Both channels share one design, so the coefficients are computed once per band; the two
    channels' states sit side by side in SSE2 lanes and are filtered with the same lane-wise IEEE
    operations a scalar loop would perform. Redesigning changes the coefficients only; the states
    carry on.

    A design whose low edge is at or above its high edge is empty: it outputs 0 and leaves its
    states untouched.
*/
class ButterworthBandPass
{
public:
    static constexpr int numSections = 4;

    ButterworthBandPass() noexcept;

    /** Designs the band from lowEdge to highEdge (Hz) at sampleRate (Hz). An edge at or above half
        the rate is lowered to 0.49 times the rate, where the design still holds; every edge below
        half the rate is used as given.

        Each section's two pole pairs go to its two stages by the root formula's branch, which
        flips where the band's centre crosses a quarter of the rate. While the band moves under
        running audio (continuing), each section keeps the order of its previous design instead,
        so that the pole pair a stage's states belong to moves with them rather than trading
        places with the other stage's, which would be a jump in the output; and a band that
        opens again then starts from rest. */
    void design (double lowEdge, double highEdge, double sampleRate, bool continuing = false) noexcept;

    bool isEmpty() const noexcept { return empty; }

    /** Zeroes the states of both channels. */
    void reset() noexcept;

    /** Filters one frame in place. */
    inline void process (double& left, double& right) noexcept
    {
        if (empty)
        {
            left = 0.0;
            right = 0.0;
            return;
        }

        __m128d x = _mm_set_pd (right, left);

        for (int i = 0; i < numSections; ++i)
        {
            const Stages& c = stages[i];
            State& s = states[i];

            // First stage: zeros at DC and half the rate (1 − z⁻²), first pole pair.
            const __m128d m = _mm_sub_pd (_mm_sub_pd (_mm_sub_pd (x, s.in2), _mm_mul_pd (c.p1, s.mid1)),
                                          _mm_mul_pd (c.q1, s.mid2));
            // Second stage: again (1 − z⁻²), second pole pair.
            const __m128d o = _mm_sub_pd (_mm_sub_pd (_mm_sub_pd (m, s.mid2), _mm_mul_pd (c.p2, s.out1)),
                                          _mm_mul_pd (c.q2, s.out2));

            s.in2 = s.in1;
            s.in1 = x;
            s.mid2 = s.mid1;
            s.mid1 = m;
            s.out2 = s.out1;
            s.out1 = o;

            x = _mm_mul_pd (c.A, o);
        }

        left = _mm_cvtsd_f64 (x);
        right = _mm_cvtsd_f64 (_mm_unpackhi_pd (x, x));
    }

    /** A section of the design as the fourth-order formulas give it: A, d1, d2, d3, d4. */
    struct SectionCoefficients
    {
        double A, d1, d2, d3, d4;
    };
    SectionCoefficients getSection (int index) const noexcept { return sections[index]; }

private:
    // Per section: the gain A and the denominators 1 + p·z⁻¹ + q·z⁻² of its two stages, each
    // broadcast to both lanes.
    struct Stages
    {
        __m128d A, p1, q1, p2, q2;
    };
    // Input, middle and output histories of a section: left in lane 0, right in lane 1.
    struct State
    {
        __m128d in1, in2, mid1, mid2, out1, out2;
    };

    SectionCoefficients sections[numSections];
    Stages stages[numSections];
    // Per section: whether its first stage holds the pole pair of the root with a + w (rather than
    // a - w) in its numerator.
    bool plusRootFirst[numSections] = {};
    State states[numSections];
    double sampleRate = 44100.0;
    bool empty = false;
};
} // namespace zentor
