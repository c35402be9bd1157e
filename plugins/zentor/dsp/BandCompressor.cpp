/*
 * Turns compressor settings in hertz, seconds and decibels into the sample counts, smoothing
 * coefficients and knee constants that the per-sample inline code reads. BandCompressor drives the
 * rest: it sizes the three delay lines and feeds the detector and its curve. Times are kept in
 * seconds so that a rate change can derive everything again. A full configure starts from silence,
 * while the later setters leave the line contents and the envelope alone.
 */
#include "dsp/BandCompressor.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace zentor
{
//==============================================================================
void KneeCurve::set (float newRatio, float thresholdDb, float kneeWidthDb) noexcept
{
    ratio = newRatio;
    threshold = thresholdDb;
    kneeWidth = kneeWidthDb;
    // Ratio 4 gives −0.75, so a level 8 dB over the threshold, above the knee, is lowered by 6 dB.
    slope = 1.0f / newRatio - 1.0f;
    kneeStart = thresholdDb - kneeWidthDb / 2.0f;
    kneeEnd = thresholdDb + kneeWidthDb / 2.0f;

    // 0.1 % below the knee start in linear terms is 0.0087 dB below it, far beyond the rounding
    // error of 20·log10 in single precision, so every level under it is below the knee.
    silentBelow = std::isfinite (kneeStart)
                      ? static_cast<float> (std::pow (10.0, static_cast<double> (kneeStart) / 20.0) * 0.999)
                      : 0.0f;
}

//==============================================================================
float GainDetector::coefficientFor (int rate, float seconds) noexcept
{
    // The negated test also catches NaN and negative times; a coefficient of 1 makes the envelope
    // follow its input at once.
    if (! (seconds > 0.0f))
        return 1.0f;
    return 1.0f - std::exp (-1.0f / (static_cast<float> (rate) * seconds));
}

void GainDetector::setSampleRate (int rate) noexcept
{
    sampleRate = rate;
    attackCoefficient = coefficientFor (sampleRate, attackTime);
    releaseCoefficient = coefficientFor (sampleRate, releaseTime);
}

void GainDetector::setAttack (float seconds) noexcept
{
    attackTime = seconds;
    attackCoefficient = coefficientFor (sampleRate, seconds);
}

void GainDetector::setRelease (float seconds) noexcept
{
    releaseTime = seconds;
    releaseCoefficient = coefficientFor (sampleRate, seconds);
}

//==============================================================================
void CompressorDelayLine::configure (int newDelay) noexcept
{
    clear();
    // Must precede point, which derives the read index from the write index.
    writeIndex = maxDelay;
    point (newDelay);
}

void CompressorDelayLine::point (int newDelay) noexcept
{
    delay = std::clamp (newDelay, 0, maxDelay);
    readIndex = writeIndex - delay;
    // One wrap is enough because the delay is below size: write index 100 with delay 221 gives
    // −121, hence 9879.
    if (readIndex < 0)
        readIndex += size;
}

void CompressorDelayLine::clear() noexcept
{
    std::memset (data, 0, sizeof (data));
}

//==============================================================================
namespace
{
int samplesFor (int rate, float seconds, int maximum) noexcept
{
    const float product = static_cast<float> (rate) * seconds;
    const float rounded = std::ceil (product);
    // Zero, negative and NaN products all end here, before the cast to int.
    if (! (rounded > 0.0f))
        return 0;
    // Compared as float, since casting a value beyond int's range is undefined.
    if (rounded >= static_cast<float> (maximum))
        return maximum;
    return static_cast<int> (rounded);
}
} // namespace

void BandCompressor::configure (float rate, float delaySeconds, float lookaheadSeconds, float ratio,
                                float thresholdDb, float kneeDb, float attackSeconds,
                                float releaseSeconds, float outputKneeDb) noexcept
{
    sampleRate = static_cast<int> (rate);
    delayTime = delaySeconds;
    lookaheadTime = lookaheadSeconds;
    delaySamples = samplesFor (sampleRate, delayTime, CompressorDelayLine::maxDelay);
    // Capped at the delay, so the detector line's delay, their difference, cannot go negative.
    lookaheadSamples = samplesFor (sampleRate, lookaheadTime, delaySamples);

    leftLine.configure (delaySamples);
    rightLine.configure (delaySamples);
    detectorLine.configure (delaySamples - lookaheadSamples);

    detector.curve.set (ratio, thresholdDb, kneeDb);
    detector.setSampleRate (sampleRate);
    detector.setAttack (attackSeconds);
    detector.setRelease (releaseSeconds);
    detector.resetEnvelope();

    // With this ratio the slope rounds to −1, so any excess above the knee is removed completely
    // and the output is held at 0 dB.
    outputCurve.set (std::numeric_limits<float>::max(), 0.0f, outputKneeDb);
}

void BandCompressor::setSampleRate (int rate) noexcept
{
    sampleRate = rate;
    delaySamples = samplesFor (sampleRate, delayTime, CompressorDelayLine::maxDelay);
    lookaheadSamples = samplesFor (sampleRate, lookaheadTime, delaySamples);
    pointLines();
    detector.setSampleRate (sampleRate);
}

void BandCompressor::pointLines() noexcept
{
    leftLine.point (delaySamples);
    rightLine.point (delaySamples);
    detectorLine.point (delaySamples - lookaheadSamples);
}

void BandCompressor::setRatio (float ratio) noexcept
{
    // An unchanged value skips the curve's power calculation. The envelope is kept, so the gain
    // moves to a new curve at the attack or release speed.
    if (ratio != detector.curve.getRatio())
        detector.curve.setRatio (ratio);
}

void BandCompressor::setThreshold (float thresholdDb) noexcept
{
    if (thresholdDb != detector.curve.getThreshold())
        detector.curve.setThreshold (thresholdDb);
}

void BandCompressor::setAttack (float seconds) noexcept
{
    if (seconds != detector.getAttackTime())
        detector.setAttack (seconds);
}

void BandCompressor::setRelease (float seconds) noexcept
{
    if (seconds != detector.getReleaseTime())
        detector.setRelease (seconds);
}

void BandCompressor::clear() noexcept
{
    // The delays and settings survive, so processing can go on without another configure.
    leftLine.clear();
    rightLine.clear();
    detectorLine.clear();
    detector.resetEnvelope();
}
} // namespace zentor
