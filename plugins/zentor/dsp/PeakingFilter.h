#pragma once

namespace zentor
{
/** The correction filter after the band sum: a peaking-EQ biquad (Q 4, −3 dB) in single precision,
    direct form I, with one input and output history per channel.

    The band-pass sum rises around each split frequency; one of these at each split flattens it.
*/
class PeakingFilter
{
public:
    /** Q and gain (dB) of every correction filter. */
    static constexpr float q = 4.0f;
    static constexpr float gainDb = -3.0f;

    /** Designs the filter at frequency (Hz) for sampleRate (Hz); the histories carry on. A
        frequency at or above half the rate is lowered to 0.49 times the rate. */
    void design (float frequency, float sampleRate) noexcept;

    float getFrequency() const noexcept { return frequency; }
    float getSampleRate() const noexcept { return sampleRate; }

    /** Zeroes both channels' histories. */
    void reset() noexcept;

    /** Filters one frame in place. */
    inline void process (float& left, float& right) noexcept
    {
        left = processChannel (channels[0], left);
        right = processChannel (channels[1], right);
    }

    struct Coefficients
    {
        float b0, b1, b2, a1, a2; // normalised by a0
    };
    Coefficients getCoefficients() const noexcept { return { b0, b1, b2, a1, a2 }; }

private:
    struct History
    {
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    };

    inline float processChannel (History& h, float x) const noexcept
    {
        const float y = b0 * x + b1 * h.x1 + b2 * h.x2 - a1 * h.y1 - a2 * h.y2;
        h.x2 = h.x1;
        h.x1 = x;
        h.y2 = h.y1;
        h.y1 = y;
        return y;
    }

    float frequency = 1000.0f, sampleRate = 44100.0f;
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    History channels[2];
};
} // namespace zentor
