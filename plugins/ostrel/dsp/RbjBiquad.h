#pragma once

namespace ostrel
{
/** A stereo second-order filter in direct form I with the cookbook low-pass, high-pass and
    peaking designs, in single precision.

    The envelope filters are redesigned every sample while their cutoff moves, so a redesign is
    cheap (one sine and cosine) and is skipped when the frequency has not changed. A design
    frequency at or above half the sample rate, where these designs break down, is lowered to
    0.49 times the rate; the frequency asked for is kept, so a later rate change designs it again.
*/
class RbjBiquad
{
public:
    enum Type
    {
        peaking = 0,
        lowPass = 1,
        highPass = 2
    };

    RbjBiquad (Type type, float frequencyHz, float q, float gainDb, float sampleRate) noexcept;

    /** Redesigns at a new cutoff (Hz). Nothing happens when the frequency is unchanged. */
    void setFrequency (float frequencyHz) noexcept;
    /** Redesigns at the current frequency with a new Q (limited to at least 0.01). */
    void setQ (float newQ) noexcept;
    /** Redesigns once at a new cutoff (Hz) and Q (limited to at least 0.01); a non-finite value
        leaves that one as it is. */
    void setFrequencyAndQ (float frequencyHz, float newQ) noexcept;
    /** Redesigns at the current frequency for a new sample rate (Hz, positive and finite). */
    void setSampleRate (float newSampleRate) noexcept;

    float getFrequency() const noexcept { return frequency; }
    float getQ() const noexcept { return q; }
    /** The frequency the coefficients were designed at (Hz). */
    float getDesignFrequency() const noexcept { return designFrequency; }

    /** Clears the histories of both channels. */
    void reset() noexcept;

    /** Filters one stereo frame in place. */
    void process (float& left, float& right) noexcept
    {
        left = processChannel (channels[0], left);
        right = processChannel (channels[1], right);
    }

private:
    struct Channel
    {
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    };

    float processChannel (Channel& c, float x) const noexcept
    {
        const float y = b0 * x + b1 * c.x1 + b2 * c.x2 - a1 * c.y1 - a2 * c.y2;
        c.x2 = c.x1;
        c.x1 = x;
        c.y2 = c.y1;
        c.y1 = y;
        return y;
    }

    void design() noexcept;

    Type type;
    float frequency, q, gain, sampleRate;
    float designFrequency = 0.0f;
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f; // normalised by a0
    Channel channels[2];
};
} // namespace ostrel
