#include "dsp/TapeEngine.h"

#include <dsp/VecMath.h>
#include <plugin/InputCleaning.h>

#include <algorithm>
#include <cmath>

namespace quillon
{
namespace VecMath = harvelin::dsp::VecMath;
using harvelin::dsp::BiquadCoefficients;
using harvelin::dsp::Vec4;

namespace
{
constexpr float twoPi = 6.2831855f; // 2 pi in float, as the wow phase and the designs use it

// Linkwitz-Riley split points, Hz.
constexpr float lowSplit = 419.6f;
constexpr float middleSplit = 1818.2f;
constexpr float highSplit = 5015.0f;

// Peaking equaliser: band centres (Hz) and Q.
constexpr Vec4 eqFrequencies { 60.0f, 400.0f, 2000.0f, 7500.0f };
constexpr float eqQ = 0.6f;

// Hiss per noise step (high, low, none), wet lanes only.
constexpr Vec4 noiseRows[3] { { 0.005f, 0.005f, 0.0f, 0.0f },
                              { 0.001f, 0.001f, 0.0f, 0.0f },
                              { 0.0f, 0.0f, 0.0f, 0.0f } };

// Crossbleed share per band; band 1 never bleeds.
constexpr Vec4 bleedShare { 0.0f, 0.1f, 0.375f, 0.75f };
constexpr float oneMinusSqrtHalf = 1.0f - 0.70710678f;

// Head/tape cascade stages, lane = stage: low shelf, high shelf, high-pass, low-pass.
constexpr Vec4 headQ { 0.227686f, 0.459f, 0.146157f, 0.818f };

/** Head/tape cascade assembled lane by lane: lane 0 a low shelf, lane 1 a high shelf, lane 2
    a high-pass (or a flat high shelf), lane 3 a low-pass (or a flat low shelf), each design
    taking its own lane of f, q and gain. In the cascade lane 3 runs first. */
BiquadCoefficients designTapeHeadCascade (Vec4 rate, Vec4 f, Vec4 q, Vec4 gain, bool flatThird, bool flatFourth) noexcept
{
    const Vec4 one = VecMath::one();
    const auto lowShelf = BiquadCoefficients::makeLowShelf (rate, f, q, gain);
    const auto highShelf = BiquadCoefficients::makeHighShelf (rate, f, q, gain);
    const auto third = flatThird ? BiquadCoefficients::makeHighShelf (rate, f, one, one)
                                 : BiquadCoefficients::makeHighPass (rate, f, q);
    const auto fourth = flatFourth ? BiquadCoefficients::makeLowShelf (rate, f, one, one)
                                   : BiquadCoefficients::makeLowPass (rate, f, q);
    BiquadCoefficients c;
    c.setLane (0, lowShelf, 0);
    c.setLane (1, highShelf, 1);
    c.setLane (2, third, 2);
    c.setLane (3, fourth, 3);
    return c;
}

/** RBJ peaking equaliser for four lanes at once, from the rate-dependent terms alpha =
    sin (w) / (2q) and -2 cos (w) and the linear gain: a0 = 1 + alpha / A, b0 = (1 + alpha A) / a0,
    b1 = a1 = -2 cos (w) / a0, b2 = (1 - alpha A) / a0, a2 = (1 - alpha / A) / a0, A = sqrt (gain). */
BiquadCoefficients makePeaking (Vec4 alpha, Vec4 minusTwoCos, Vec4 gain) noexcept
{
    const Vec4 A = VecMath::sqrt (gain);
    const Vec4 alphaOverA = alpha / A;
    const Vec4 alphaTimesA = alpha * A;
    const Vec4 a0 = 1.0f + alphaOverA;
    BiquadCoefficients c;
    c.b0 = (1.0f + alphaTimesA) / a0;
    c.b1 = minusTwoCos / a0;
    c.b2 = (1.0f - alphaTimesA) / a0;
    c.a1 = c.b1;
    c.a2 = (1.0f - alphaOverA) / a0;
    return c;
}

/** {a[lane], a[lane], b[lane], b[lane]}. */
template <int lane>
Vec4 pairLanes (Vec4 a, Vec4 b) noexcept
{
    const __m128 ab = _mm_shuffle_ps (a.v, b.v, _MM_SHUFFLE (lane, lane, lane, lane));
    return ab;
}

/** One band's coefficients: the wet lanes (0, 1) from the designed band, the dry lanes (2, 3)
    from its unity design. */
template <int band>
BiquadCoefficients bandCoefficients (const BiquadCoefficients& wet, const BiquadCoefficients& flat) noexcept
{
    BiquadCoefficients c;
    c.b0 = pairLanes<band> (wet.b0, flat.b0);
    c.b1 = pairLanes<band> (wet.b1, flat.b1);
    c.b2 = pairLanes<band> (wet.b2, flat.b2);
    c.a1 = pairLanes<band> (wet.a1, flat.a1);
    c.a2 = pairLanes<band> (wet.a2, flat.a2);
    return c;
}
} // namespace

TapeEngine::TapeEngine()
{
    updateFromParameters();
    prepare (44100.0f);
    reset();
}

TapeEngine::MappedValues TapeEngine::mappedParameters() const noexcept
{
    MappedValues m;
    m.mix = mix;
    m.inputGainDb = inputGain * 72.0f - 48.0f;
    m.outputGainDb = outputGain * 72.0f - 48.0f;
    m.crossbleed = crossbleed;
    m.noiseType = noiseType;
    m.noiseLevelDb = noiseLevel * 24.0f - 12.0f;
    for (size_t i = 0; i < 4; ++i)
        m.eqGainDb[i] = eqGain[i] * 24.0f - 12.0f;

    // Negative tilt delays the left channel, positive the right; full tilt is 12 ms.
    const float tilt = 2.0f * headTilt - 1.0f;
    // Capped to the tilt line's reach, which only rates far above 384 kHz would exceed.
    const float fullDelay = std::min (sampleRate * 0.012f, static_cast<float> (TiltDelayLine::mask - 1));
    m.tiltLeft = tilt < 0.0f ? std::fabs (tilt) * fullDelay : 0.0f;
    m.tiltRight = tilt > 0.0f ? tilt * fullDelay : 0.0f;
    return m;
}

void TapeEngine::updateFromParameters() noexcept
{
    const auto m = mappedParameters();
    mixRamp.setValue (m.mix);
    inputGainRamp.setValue (m.inputGainDb);
    outputGainRamp.setValue (m.outputGainDb);
    crossbleedRamp.setValue (m.crossbleed);
    noiseTypeRamp.setValue (m.noiseType);
    noiseLevelRamp.setValue (m.noiseLevelDb);
    tiltDelayLeftRamp.setValue (m.tiltLeft);
    tiltDelayRightRamp.setValue (m.tiltRight);
    for (size_t i = 0; i < 4; ++i)
        eqGainRamps[i].setValue (m.eqGainDb[i]);
    headQualityRamp.setValue (headQuality);
    tapeQualityRamp.setValue (tapeQuality);
}

void TapeEngine::rampToParameters (int numSamples) noexcept
{
    // Running, no ramp is shorter than a click-free move, and a tilt glides at most at
    // maxTiltGlide; before that every ramp takes the block.
    const int n = running ? std::max (numSamples, harvelin::plugin::shortFadeSamples (sampleRate)) : numSamples;
    const auto glide = [&] (const harvelin::dsp::LinearRamp& ramp, float to) {
        return running ? std::max (n, static_cast<int> (std::ceil (std::fabs (to - ramp.current) / maxTiltGlide))) : n;
    };

    const auto m = mappedParameters();
    mixRamp.setTarget (m.mix, n);
    inputGainRamp.setTarget (m.inputGainDb, n);
    outputGainRamp.setTarget (m.outputGainDb, n);
    crossbleedRamp.setTarget (m.crossbleed, n);
    noiseTypeRamp.setTarget (m.noiseType, n);
    noiseLevelRamp.setTarget (m.noiseLevelDb, n);
    tiltDelayLeftRamp.setTarget (m.tiltLeft, glide (tiltDelayLeftRamp, m.tiltLeft));
    tiltDelayRightRamp.setTarget (m.tiltRight, glide (tiltDelayRightRamp, m.tiltRight));
    for (size_t i = 0; i < 4; ++i)
        eqGainRamps[i].setTarget (m.eqGainDb[i], n);

    // The qualities act at the block start unless a host moves them while the engine runs.
    if (running)
    {
        headQualityRamp.setTarget (headQuality, n);
        tapeQualityRamp.setTarget (tapeQuality, n);
    }
    else
    {
        headQualityRamp.setValue (headQuality);
        tapeQualityRamp.setValue (tapeQuality);
    }
}

void TapeEngine::prepare (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;

    for (size_t c = 0; c < 2; ++c)
    {
        wowWet[c].restart (sampleRate * 0.002f);
        wowDry[c].restart (sampleRate * 0.002f);
        std::fill (tiltDelay[c].buffer.begin(), tiltDelay[c].buffer.end(), 0.0f);
    }

    designCrossover();

    saturation.setCurve();

    // The peaking designs' rate-dependent terms, one lane per band, and the unity design of
    // the dry lanes (b = a: an exact pass-through).
    const Vec4 rate = VecMath::broadcast (sampleRate);
    const Vec4 w = twoPi * eqFrequencies / rate;
    Vec4 sine, cosine;
    VecMath::sinCos (w, sine, cosine);
    eqAlpha = sine / (2.0f * eqQ);
    eqMinusTwoCos = -2.0f * cosine;
    eqFlat = makePeaking (eqAlpha, eqMinusTwoCos, VecMath::one());

    designEqualiser (VecMath::make (harvelin::dsp::dbToGain (eqGainRamps[0].current),
                                    harvelin::dsp::dbToGain (eqGainRamps[1].current),
                                    harvelin::dsp::dbToGain (eqGainRamps[2].current),
                                    harvelin::dsp::dbToGain (eqGainRamps[3].current)));

    // The dry cascade is flat in all four stages (it only delays by three samples); it depends
    // on nothing but the rate.
    const auto dry = designTapeHeadCascade (rate, VecMath::make (196.0f, 4600.0f, 71.37714f, 12800.0f + 9000.0f * std::pow (headQuality, 4.0f)),
                                            headQ, VecMath::one(), true, true);
    for (auto& cascade : dryAlign)
        cascade.setCoefficients (dry);

    designedHeadQuality = -1.0f;
    designHeadCascade (headQuality);
}

void TapeEngine::designCrossover() noexcept
{
    const Vec4 rate = VecMath::broadcast (sampleRate);
    for (auto& filter : crossover)
        filter.setSampleRate (rate);

    const auto lowPassOnly = [] (harvelin::dsp::LinkwitzRileyFilter& f, float hz) {
        f.mode = 0;
        f.lowPass1.setLowPass (VecMath::broadcast (hz));
        f.lowPass2.setLowPass (VecMath::broadcast (hz));
    };
    const auto highPassOnly = [] (harvelin::dsp::LinkwitzRileyFilter& f, float hz) {
        f.mode = 1;
        f.highPass1.setHighPass (VecMath::broadcast (hz));
        f.highPass2.setHighPass (VecMath::broadcast (hz));
    };

    lowPassOnly (crossover[0], lowSplit);                             // A
    crossover[1].setCrossover (VecMath::broadcast (middleSplit));     // B
    crossover[2].setCrossover (VecMath::broadcast (highSplit));       // C
    highPassOnly (crossover[3], lowSplit);                            // D
    lowPassOnly (crossover[4], middleSplit);                          // E
    crossover[5].setCrossover (VecMath::broadcast (highSplit));       // F
    highPassOnly (crossover[6], middleSplit);                         // G
    lowPassOnly (crossover[7], highSplit);                            // H
    highPassOnly (crossover[8], highSplit);                           // I
}

void TapeEngine::designEqualiser (Vec4 bandGains) noexcept
{
    const auto wet = makePeaking (eqAlpha, eqMinusTwoCos, bandGains);
    eqBands[0].setCoefficients (bandCoefficients<0> (wet, eqFlat));
    eqBands[1].setCoefficients (bandCoefficients<1> (wet, eqFlat));
    eqBands[2].setCoefficients (bandCoefficients<2> (wet, eqFlat));
    eqBands[3].setCoefficients (bandCoefficients<3> (wet, eqFlat));
}

void TapeEngine::designHeadCascade (float h) noexcept
{
    if (h == designedHeadQuality)
        return;
    designedHeadQuality = h;

    const Vec4 frequencies = VecMath::make (196.0f, 4600.0f, 71.37714f, 12800.0f + 9000.0f * std::pow (h, 4.0f));
    const float lowShelfGain = (h + 0.2f) * 3.000878f + 15.0f * h;
    const float highShelfGain = std::max (std::pow (h, 1.5f) * 0.4613176f, minimumHeadShelfGain);
    const auto wet = designTapeHeadCascade (VecMath::broadcast (sampleRate), frequencies, headQ,
                                            VecMath::make (lowShelfGain, highShelfGain, 1.0f, 1.0f), false, false);
    for (auto& cascade : headEq)
        cascade.setCoefficients (wet);
}

void TapeEngine::reset() noexcept
{
    for (auto& cascade : headEq)
        cascade.reset();
    for (auto& cascade : dryAlign)
        cascade.reset();

    // The base delay in use is a whole number of samples: trunc (0.002 * rate), plus the one
    // sample that makes the engine's delay equal to the latency the processor reports,
    // 4 + trunc (0.002 * rate) (the other three are the tone cascade's).
    const float baseDelay = std::trunc (sampleRate * 0.002f) + static_cast<float> (latencyAlignmentSamples);
    for (size_t c = 0; c < 2; ++c)
    {
        wowWet[c].length = wowDry[c].length = static_cast<float> (WowDelayLine::bufferLength);
        wowWet[c].restart (baseDelay);
        wowDry[c].restart (baseDelay);
        tiltDelay[c].clear();
    }

    for (auto& filter : crossover)
        filter.reset();

    pinkNoise.reset();
    for (auto& peak : meter)
        peak.reset();

    for (auto& band : eqBands)
        band.reset();

    running = false;
}

int TapeEngine::getDryDelaySamples() const noexcept
{
    return static_cast<int> (sampleRate * 0.002f) + latencyAlignmentSamples + harvelin::dsp::BiquadCascade4::latencySamples;
}

void TapeEngine::process (float* const* channels, int numChannels, int numSamples, bool updateMeter) noexcept
{
    if (channels == nullptr || numChannels <= 0 || numSamples <= 0)
        return;

    const bool stereo = numChannels >= 2;
    const int channelsRun = stereo ? 2 : 1;
    for (int c = 0; c < channelsRun; ++c)
        if (channels[c] == nullptr)
            return;

    // Block start. Sane switch indices whatever the owner wrote.
    const auto type = static_cast<size_t> (std::clamp (tapeType, static_cast<std::int32_t> (0), static_cast<std::int32_t> (2)));
    const auto step = static_cast<size_t> (std::clamp (noiseStep, static_cast<std::int32_t> (0), static_cast<std::int32_t> (2)));

    rampToParameters (numSamples);
    const bool qualityMoving = headQualityRamp.stepsLeft > 0 || tapeQualityRamp.stepsLeft > 0;

    // A quality ramp in progress from where it is; otherwise exactly the value it rests at (the
    // last step of a ramp may round past it).
    const auto qualityNow = [] (const harvelin::dsp::LinearRamp& ramp) {
        return ramp.stepsLeft > 0 ? std::clamp (ramp.current, 0.0f, 1.0f) : ramp.target;
    };
    const float h = qualityNow (headQualityRamp);
    const float t = qualityNow (tapeQualityRamp);
    const auto tapeFactorOf = [] (float head, float tape) {
        const float tapeFactor = std::pow (1.0f - tape, 12.0f) + 2.0f * (1.0f - head);
        return VecMath::make (tapeFactor, tapeFactor, 1.0f, 1.0f);
    };
    const auto wetSumGainOf = [] (float tape) { return std::pow (std::pow (tape, 4.0f), 0.2f); };
    Vec4 tapeFactorLanes = tapeFactorOf (h, t);

    designHeadCascade (h);

    saturation.setTapeType (static_cast<std::int32_t> (type));
    const Vec4 noiseRow = noiseRows[step];
    // With no hiss in the block the noise is multiplied by 0 at every sample, so it is not drawn
    // at all: the output is the same, and the shared generator and the hiss filter are spared.
    // (The generator's sequence position is never defined for one user: every instance in the
    // process draws from it.)
    const bool hissOn = step != 2;

    const float wowIncrement = std::pow (1.0f - motorQuality, 10.0f) / sampleRate;
    const float wowDepth = (1.0f - motorQuality) * 35.0f;
    saturation.wetSumGain = wetSumGainOf (t);

    bool eqMoving = false;
    for (const auto& ramp : eqGainRamps)
        eqMoving = eqMoving || ramp.stepsLeft > 0;

    const Vec4 zero = VecMath::zero();

    // The block runs in chunks through three stages: the filters up to the band split (state
    // carried from sample to sample), the saturation (no state, so its samples overlap freely in
    // the processor), and the head cascade, wow and mix. Every stateful part still sees its
    // samples in order, so the result is that of one pass per sample.
    float* const left = channels[0];
    float* const right = stereo ? channels[1] : nullptr;

    for (int chunkStart = 0; chunkStart < numSamples; chunkStart += chunkSize)
    {
        const int chunkLength = std::min (chunkSize, numSamples - chunkStart);
        float* const chunkLeft = left + chunkStart;
        float* const chunkRight = stereo ? right + chunkStart : nullptr;

        for (int n = 0; n < chunkLength; ++n)
        {
            // Non-finite, subnormal and absurdly large input never reaches a filter or delay line.
            const float inLeft = harvelin::plugin::cleanInputSample (chunkLeft[n]);
            const float inRight = stereo ? harvelin::plugin::cleanInputSample (chunkRight[n]) : inLeft;

            Vec4 lanes;
            if (stereo)
            {
                tiltDelay[0].setDelay (tiltDelayLeftRamp.getNextValue());
                tiltDelay[1].setDelay (tiltDelayRightRamp.getNextValue());
                const float tiltedLeft = tiltDelay[0].process (inLeft);
                const float tiltedRight = tiltDelay[1].process (inRight);
                lanes = VecMath::make (tiltedLeft, tiltedRight, inLeft, inRight);
            }
            else
            {
                lanes = VecMath::broadcast (inLeft);
            }

            const float inputGainNow = inputGainFromDb (inputGainRamp.getNextValue());

            if (qualityMoving)
            {
                const float head = std::clamp (headQualityRamp.getNextValue(), 0.0f, 1.0f);
                const float tape = std::clamp (tapeQualityRamp.getNextValue(), 0.0f, 1.0f);
                tapeFactorLanes = tapeFactorOf (head, tape);
                chunk.headQuality[n] = head;
                chunk.wetSumGain[n] = wetSumGainOf (tape);
            }

            if (eqMoving)
            {
                // While an EQ gain moves its band is redesigned every sample, and its ramp takes
                // two steps per sample (it arrives after half the block).
                const float g0 = eqGainRamps[0].getNextValue();
                const float g1 = eqGainRamps[1].getNextValue();
                const float g2 = eqGainRamps[2].getNextValue();
                const float g3 = eqGainRamps[3].getNextValue();
                designEqualiser (VecMath::dbToGain (VecMath::make (g0, g1, g2, g3)));
                for (auto& ramp : eqGainRamps)
                    ramp.getNextValue();
            }

            const Vec4 v = eqBands[3].process (eqBands[2].process (eqBands[1].process (eqBands[0].process (lanes))));

            const float pinkAmount = noiseTypeRamp.getNextValue();
            const float noiseGain = noiseGainFromDb (noiseLevelRamp.getNextValue());
            const Vec4 hiss = hissOn ? pinkNoise.next (pinkAmount, numChannels) * VecMath::make (noiseGain, noiseGain, 0.0f, 0.0f) * noiseRow
                                     : zero;
            const Vec4 x = (v + hiss) * tapeFactorLanes * VecMath::make (inputGainNow, inputGainNow, 1.0f, 1.0f);

            // Four bands, each with the four lanes of x.
            __m128 band1 = crossover[2].processAllPass (crossover[1].processAllPass (crossover[0].processLowPass (x))).v;
            const Vec4 aboveLow = crossover[3].processHighPass (x);
            __m128 band2 = crossover[5].processAllPass (crossover[4].processLowPass (aboveLow)).v;
            const Vec4 aboveMiddle = crossover[6].processHighPass (aboveLow);
            __m128 band3 = crossover[7].processLowPass (aboveMiddle).v;
            __m128 band4 = crossover[8].processHighPass (aboveMiddle).v;

            // Regroup by channel: rows {wet left, wet right, dry left, dry right}, lane = band.
            _MM_TRANSPOSE4_PS (band1, band2, band3, band4);
            Vec4 bandsLeft = band1, bandsRight = band2;

            if (stereo)
            {
                const Vec4 c = bleedShare * crossbleedRamp.getNextValue();
                const Vec4 keep = 1.0f - c * oneMinusSqrtHalf;
                const Vec4 bledLeft = (bandsLeft + c * bandsRight) * keep;
                const Vec4 bledRight = (bandsRight + c * bandsLeft) * keep;
                bandsLeft = bledLeft;
                bandsRight = bledRight;
            }

            chunk.bands[0][n] = bandsLeft;
            chunk.bands[1][n] = bandsRight;
            chunk.dry[0][n] = VecMath::sumLanes (band3);
            chunk.dry[1][n] = VecMath::sumLanes (band4);
        }

        if (qualityMoving)
        {
            for (int n = 0; n < chunkLength; ++n)
                for (int c = 0; c < channelsRun; ++c)
                {
                    saturation.wetSumGain = chunk.wetSumGain[n];
                    chunk.wet[c][n] = saturation.process (chunk.bands[c][n]);
                }
        }
        else
        {
            for (int n = 0; n < chunkLength; ++n)
                chunk.wet[0][n] = saturation.process (chunk.bands[0][n]);
            if (stereo)
                for (int n = 0; n < chunkLength; ++n)
                    chunk.wet[1][n] = saturation.process (chunk.bands[1][n]);
        }

        for (int n = 0; n < chunkLength; ++n)
        {
            const float mixNow = mixRamp.getNextValue();
            const float outputGainNow = outputGainFromDb (outputGainRamp.getNextValue());

            // Wow: the phase runs on whatever the depth.
            wowPhase = wowPhase + wowIncrement;
            if (wowPhase >= twoPi) // fmod (phase, 2 pi) for a phase in [0, 4 pi)
                wowPhase = wowPhase - twoPi;
            const float wowOffset = wowDepth != 0.0f ? std::sin (wowPhase) * wowDepth : 0.0f;

            if (qualityMoving)
                designHeadCascade (chunk.headQuality[n]);

            for (size_t c = 0; c < static_cast<size_t> (channelsRun); ++c)
            {
                const float wet = headEq[c].processSample (chunk.wet[c][n]);
                const float dry = dryAlign[c].processSample (chunk.dry[c][n]);
                wowWet[c].modulation = wowOffset;
                const float wetOut = wowWet[c].process (wet);
                const float dryOut = wowDry[c].process (dry);
                (c == 0 ? chunkLeft : chunkRight)[n] = wetOut * mixNow * outputGainNow + dryOut * (1.0f - mixNow);
            }
        }
    }

    if (updateMeter)
        for (int c = 0; c < channelsRun; ++c)
            meter[static_cast<size_t> (c)].raiseToPeakOf (channels[c], numSamples);

    running = true;
}
} // namespace quillon
