#pragma once

#include <cmath>

namespace zentor
{
/** Static gain curve of a compressor with a soft knee, in decibels.

    gainChange (x) is 0 below the knee, (e − T)·(1/R − 1) above it and the quadratic blend
    (e − T + W/2)²·(1/R − 1)/(2W) inside it, with e = 20·log10|x|, ratio R, threshold T (dB) and
    knee width W (dB). The result is zero or negative.

    Levels well below the knee (more than 0.0087 dB under it) and a ratio of exactly 1 give 0
    without the logarithm; for finite input that is the value the formulas give.
*/
class KneeCurve
{
public:
    void set (float ratio, float thresholdDb, float kneeWidthDb) noexcept;
    void setRatio (float newRatio) noexcept { set (newRatio, threshold, kneeWidth); }
    void setThreshold (float thresholdDb) noexcept { set (ratio, thresholdDb, kneeWidth); }

    float getRatio() const noexcept { return ratio; }
    float getThreshold() const noexcept { return threshold; }
    float getKneeWidth() const noexcept { return kneeWidth; }

    /** Gain change in dB (≤ 0) for the linear input x. */
    inline float gainChange (float x) const noexcept
    {
        if (x == 0.0f)
            return 0.0f;

        const float magnitude = std::abs (x);
        if (slope == 0.0f || magnitude < silentBelow)
            return 0.0f;

        const float e = 20.0f * std::log10 (magnitude);
        if (kneeStart > e)
            return 0.0f;
        if (e >= kneeEnd)
            return (e - threshold) * slope;

        const float d = e - threshold + kneeWidth / 2.0f;
        return d * d * slope / (2.0f * kneeWidth);
    }

private:
    float ratio = 1.0f, threshold = 0.0f, kneeWidth = 0.0f;
    float slope = 0.0f;                       // 1/R − 1
    float kneeStart = 0.0f, kneeEnd = 0.0f;   // T − W/2 and T + W/2, dB
    float silentBelow = 0.0f;                 // linear level safely below kneeStart
};

/** Smooths the squared gain change of a knee curve with separate attack and release
    coefficients and turns it into a linear gain. */
class GainDetector
{
public:
    KneeCurve curve;

    /** Sample rate in whole hertz; recomputes the coefficients. */
    void setSampleRate (int rate) noexcept;
    void setAttack (float seconds) noexcept;
    void setRelease (float seconds) noexcept;

    float getAttackTime() const noexcept { return attackTime; }
    float getReleaseTime() const noexcept { return releaseTime; }
    float getAttackCoefficient() const noexcept { return attackCoefficient; }
    float getReleaseCoefficient() const noexcept { return releaseCoefficient; }

    void resetEnvelope() noexcept { state = 0.0f; }

    /** The envelope state (the smoothed square of the gain change, dB²). */
    float getEnvelope() const noexcept { return state; }
    void setEnvelope (float newState) noexcept { state = newState; }

    /** Linear gain (0 < gain ≤ 1) for the linear level x. */
    inline float process (float x) noexcept
    {
        const float g = curve.gainChange (x);
        const float squared = g * g;
        const float c = squared > state ? attackCoefficient : releaseCoefficient;
        state = (1.0f - c) * state + c * squared;
        return state == 0.0f ? 1.0f : std::pow (10.0f, -std::sqrt (state) / 20.0f);
    }

    /** 1 − exp(−1/(fs·t)) with fs the whole-hertz rate; 1 for t = 0. */
    static float coefficientFor (int sampleRate, float seconds) noexcept;

private:
    int sampleRate = 44100;
    float attackTime = 0.0f, releaseTime = 0.0f;
    float attackCoefficient = 1.0f, releaseCoefficient = 1.0f;
    float state = 0.0f; // smoothed square of the gain change, dB²
};

/** A delay of 0 to 9999 samples over a ring of 10000 floats. A delay of 0 returns the sample
    just written. */
class CompressorDelayLine
{
public:
    static constexpr int size = 10000;
    static constexpr int maxDelay = size - 1;

    /** Zeroes the ring, puts the write index at the end and points the read index delay samples
        behind it. */
    void configure (int delay) noexcept;

    /** Points the read index delay samples behind the write index; the contents stay. */
    void point (int delay) noexcept;

    /** Zeroes the ring; the indices stay. */
    void clear() noexcept;

    inline float push (float x) noexcept
    {
        data[writeIndex] = x;
        const float y = data[readIndex];
        if (++writeIndex == size)
            writeIndex = 0;
        if (++readIndex == size)
            readIndex = 0;
        return y;
    }

    int getDelay() const noexcept { return delay; }

private:
    float data[size] {};
    int writeIndex = maxDelay, readIndex = maxDelay, delay = 0;
};

/** One compressor of the engine: look-ahead delay, gain detector and the soft clipper that ends
    every compressor.

    The audio lines delay both channels by the delay; the detector line delays the detector level
    by (delay − look-ahead), so the detector runs ahead of the audio by the look-ahead. The output
    stage is a knee curve of infinite ratio at 0 dBFS, so levels below −1.5 dBFS pass untouched
    and peaks are held near 0 dBFS.
*/
class BandCompressor
{
public:
    /** Sets everything and clears the lines and the envelope. Times in seconds, levels in dB. */
    void configure (float sampleRate, float delaySeconds, float lookaheadSeconds, float ratio,
                    float thresholdDb, float kneeDb, float attackSeconds, float releaseSeconds,
                    float outputKneeDb) noexcept;

    /** Recomputes the sample counts and coefficients for a new rate; the lines keep their
        contents. */
    void setSampleRate (int sampleRate) noexcept;

    void setRatio (float ratio) noexcept;
    void setThreshold (float thresholdDb) noexcept;
    void setAttack (float seconds) noexcept;
    void setRelease (float seconds) noexcept;

    /** Zeroes the delay lines and the envelope, so the compressor starts afresh. */
    void clear() noexcept;

    int getDelaySamples() const noexcept { return delaySamples; }
    int getLookaheadSamples() const noexcept { return lookaheadSamples; }
    int getDetectorDelaySamples() const noexcept { return detectorLine.getDelay(); }
    const GainDetector& getDetector() const noexcept { return detector; }

    /** Compresses one frame in place and returns the detector's linear gain. */
    inline float process (float& left, float& right) noexcept
    {
        float dryLeft, dryRight;
        return process (left, right, dryLeft, dryRight);
    }

    /** Compresses one frame in place as above, and also gives the frame delayed as delayOnly
        would give it. */
    inline float process (float& left, float& right, float& delayedLeft, float& delayedRight) noexcept
    {
        delayedLeft = leftLine.push (left);
        delayedRight = rightLine.push (right);
        const float level = detectorLine.push ((std::abs (left) + std::abs (right)) / 2.0f);

        const float gain = detector.process (level);
        left = outputStage (delayedLeft * gain);
        right = outputStage (delayedRight * gain);
        return gain;
    }

    /** Takes over the envelope of another compressor, so that a compressor that starts to be
        heard continues at the gain the other one had reached. */
    void takeEnvelopeOf (const BandCompressor& other) noexcept { detector.setEnvelope (other.detector.getEnvelope()); }

    /** Delays one frame in place as process would, without changing its level. */
    inline void delayOnly (float& left, float& right) noexcept
    {
        const float level = (std::abs (left) + std::abs (right)) / 2.0f;
        left = leftLine.push (left);
        right = rightLine.push (right);
        detectorLine.push (level);
    }

    /** The output stage alone: v·10^(k(v)/20). */
    inline float outputStage (float v) const noexcept
    {
        const float k = outputCurve.gainChange (v);
        return k == 0.0f ? v : v * std::pow (10.0f, k / 20.0f);
    }

private:
    void pointLines() noexcept;

    int sampleRate = 44100;
    int delaySamples = 0, lookaheadSamples = 0;
    float delayTime = 0.0f, lookaheadTime = 0.0f;
    CompressorDelayLine detectorLine, leftLine, rightLine;
    GainDetector detector;
    KneeCurve outputCurve;
};
} // namespace zentor
