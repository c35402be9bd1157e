// The processor against a plain sample-by-sample model of its chain, written here from the
// design's steps with the framework's own filter and random generator: every stage redesigned and
// every smoother stepped once per sample, in the chain's order. The processor's chunked and
// vectorised block must give the same output and meter bits under automation, for every layout,
// odd block lengths and rates.
#include "LumenoTestSupport.h"

#include <dsp/LinearRamp.h>
#include <dsp/VecMath.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

namespace lumeno
{
namespace
{
using namespace lumeno::test;
using harvelin::dsp::dbToGain;
using harvelin::dsp::LinearRamp;

// Single precision, like the phase it wraps: the comparison is by bits, so a double here would
// round differently.
constexpr float twoPi = 6.2831855f;

// Follows the size of its input with one smoothing step per sample, using one coefficient for
// rising and one for falling. Phase 1 means falling or holding, and the thump uses it to choose
// its pitch target.
struct ModelEnvelope
{
    float attack = 0.0f, release = 0.0f, attackCoefficient = 0.0f, releaseCoefficient = 0.0f, value = 0.0f, rate = 0.0f;
    int phase = 0;

    // The time is cut to whole samples first: 5 ms at 48 kHz is 240 samples, giving e^(-1/240) =
    // 0.9958. A coefficient of 0 makes the envelope jump straight to its input.
    float coefficient (float ms) const
    {
        const int n = (int) (ms * rate * 0.001f);
        return std::exp (-1.0f / (float) n); // n = 0 gives e^-inf = 0
    }
    // Both coefficients are worked out again here because the setters return early for an
    // unchanged time and would miss a change of rate.
    void prepare (double sampleRate)
    {
        rate = (float) sampleRate;
        attackCoefficient = coefficient (attack);
        releaseCoefficient = coefficient (release);
        value = 0.0f;
        phase = 0;
    }
    // Needs the rate from prepare. Comparing first means the exponential is computed only while
    // the time is moving.
    void setAttack (float ms)
    {
        if (ms != attack)
        {
            attack = ms;
            attackCoefficient = coefficient (ms);
        }
    }
    void setRelease (float ms)
    {
        if (ms != release)
        {
            release = ms;
            releaseCoefficient = coefficient (ms);
        }
    }
    float process (float x)
    {
        const float a = std::abs (x);
        const float d = value - a;
        // Equality counts as release, so silence at an envelope of zero is phase 1 and the thump's
        // pitch rests at the drop frequency.
        phase = d >= 0.0f ? 1 : 0;
        const float c = phase == 1 ? releaseCoefficient : attackCoefficient;
        // With a value of 0.5, an input of 0.2 and a coefficient of 0.9 the result is 0.9 * 0.3 +
        // 0.2 = 0.47. The fused multiply-add rounds once; a separate product and sum could differ
        // in the last bit.
        value = std::min (std::max (std::fma (c, d, a), 0.0f), 1.0f);
        return value;
    }
};

/** Lumeno's per-sample chain as the design lists it, stereo or mono. */
struct ModelLumeno
{
    // Indexed like the parameter table. The slot of the solo switch is not used for sound, as the
    // switch has its own fade.
    std::array<LinearRamp, numParameters> ramps {};
    double rate = 0.0;
    // soloSteps is the position in the fade, from 0 for the full sound to soloLength for the
    // trigger alone.
    int soloLength = 1, soloSteps = 0;
    bool soloRunning = false;

    juce::IIRFilter bandPass1, bandPass2;

    float extractorAttack = 0.0f, extractorRelease = 0.0f, extractorState = 0.0f;
    float threshold = 0.0f;

    ModelEnvelope oscillatorEnvelope, noiseEnvelope;

    float frequency = 1.0f, phase = 0.0f, increment = 0.0f, rateFloat = 0.0f;
    // The pitch glide: the value reached, the pitch it heads for and the change per sample.
    // countdown holds the steps left, and 0 means the target itself is played.
    float glideValue = 0.0f, glideTarget = 0.0f, glideStep = 0.0f;
    int rise = 0, fall = 0, countdown = 0;
    juce::IIRFilter thumpLowCut1, thumpLowCut2;
    // The cut frequency is the one the filters are designed for now, so that a new design is made
    // only when the parameter leaves it.
    float thumpLowCutHz = 20.0f, pitchDrop = 0.0f, dropFrequency = 90.0f, baseFrequency = 90.0f;

    juce::Random random;
    juce::IIRFilter noiseLowCut[2], noiseHighCut[2];
    float noiseLowCutHz = 20.0f, noiseHighCutHz = 20000.0f;

    // Held over all blocks and never reset here, so they can be compared once at the end.
    float inputPeak = 0.0f, triggerPeak = 0.0f, oscillatorPeak = 0.0f, noisePeak = 0.0f, outputPowerPeak = 0.0f;

    // The ramps start from the table's defaults and not from the processor's current values. The
    // floor is held in dB: 0 becomes -80, 0.3 becomes -56 and 1 becomes 0.
    explicit ModelLumeno (juce::int64 seed) : random (seed)
    {
        for (int i = 0; i < numParameters; ++i)
            if (i != trigSoloIndex)
            {
                const float v = parameterTable[(size_t) i].defaultValue.asFloat;
                ramps[(size_t) i].setValue (i == trigFloorIndex ? (1.0f - v) * -80.0f : v);
            }
    }

    static float real (LumenoAudioProcessor& p, int index) { return p.getParameterRealValue (index); }

    // The order matters: the envelopes need the rate before their times are set, and the glide
    // lengths are then taken from the envelope's times.
    void prepare (LumenoAudioProcessor& p, double hostRate)
    {
        rate = std::max (44100.0, hostRate);
        rateFloat = (float) rate;
        soloLength = (int) (rate * 0.005);
        soloRunning = false;
        oscillatorEnvelope.prepare (rate);
        oscillatorEnvelope.setAttack (real (p, oscillatorAttackIndex));
        oscillatorEnvelope.setRelease (real (p, oscillatorReleaseIndex));
        noiseEnvelope.prepare (rate);

        // The thump.
        const float base = real (p, oscillatorFrequencyIndex);
        // The tone starts at the parameter's present value and not at the ramp's, and at the base
        // pitch, not the drop.
        frequency = base;
        increment = twoPi * frequency / rateFloat;
        phase = 0.0f;
        glideValue = glideTarget = base;
        glideStep = 0.0f;
        countdown = 0;
        // Cut to whole samples twice: 5 ms at 44.1 kHz is 220.5, then 220, and half of that is
        // 110. The rise takes half the attack, the fall the whole release.
        rise = (int) ((int) (rate * oscillatorEnvelope.attack * 0.001) * 0.5);
        fall = (int) (rate * oscillatorEnvelope.release * 0.001);
        // Uses the stored 20 Hz even if the parameter has moved; process redesigns the filters
        // once the ramp leaves that value.
        thumpLowCut1.setCoefficients (juce::IIRCoefficients::makeHighPass (rate, thumpLowCutHz));
        thumpLowCut2.setCoefficients (juce::IIRCoefficients::makeHighPass (rate, thumpLowCutHz));

        // The noise cuts.
        for (int c = 0; c < 2; ++c)
        {
            noiseLowCut[c].setCoefficients (juce::IIRCoefficients::makeHighPass (rate, noiseLowCutHz));
            noiseHighCut[c].setCoefficients (juce::IIRCoefficients::makeLowPass (rate, noiseHighCutHz));
        }

        // The transient extractor.
        const float rateF = (float) rate;
        // One-pole step sizes, computed in float. At 44.1 kHz they come to about 0.0099 for attack
        // and 0.0014 for release.
        extractorAttack = 1.0f - std::exp (-1.0f / (0.0022758306f * rateF));
        extractorRelease = 1.0f - std::exp (-1.0f / (0.015930815f * rateF));
        extractorState = 0.0f;
        threshold = 0.0f;

        // Parameter values are not read into the ramps here, so one changed before prepare still
        // starts from its default in the first block.
        for (auto& ramp : ramps)
            ramp.snap();
    }

    // Takes the size of a sample and returns a smoothed gain of at most 1. Its caller keeps what
    // this gain removes, so anything under the threshold gives a gain of 1 and an exactly silent
    // trigger.
    float extract (float x)
    {
        float gr = 0.0f;
        // Zero skips the logarithm and counts as no reduction.
        if (x > 0.0f)
        {
            const float level = 20.0f * std::log10 (x);
            if (level < threshold - 1.5f)
                gr = 0.0f;
            else if (level >= threshold + 1.5f)
                gr = (level - threshold) * (1.0f / 100.0f - 1.0f);
            else
            {
                // The curve runs over 3 dB around the threshold and meets both neighbours: at its
                // lower end over is 0 and so is the reduction, at its upper end 9 * 0.99 / 6 =
                // 1.485 dB, the same as 1.5 * 0.99.
                const float over = level - threshold + 1.5f;
                gr = over * over * (1.0f / 100.0f - 1.0f) / 6.0f;
            }
        }
        // The reduction is smoothed as a square, so its sign is lost and is put back by the minus
        // before the root. A level 20 dB over the threshold settles at 20 * 0.99 = 19.8 dB.
        const float y = gr * gr;
        const float c = y > extractorState ? extractorAttack : extractorRelease;
        extractorState = std::fma (c, y, (1.0f - c) * extractorState);
        return dbToGain (-std::sqrt (extractorState));
    }

    float thump (float amplitude, bool releasing)
    {
        const float target = releasing ? dropFrequency : baseFrequency;
        // A glide starts only when the target changes, from the pitch reached so far. While the
        // base or the drop is being automated, this happens again at every sample.
        if (target != glideTarget)
        {
            const float start = glideValue;
            glideTarget = target;
            const int n = target > start ? rise : fall;
            countdown = n;
            // With n = 0 the step is not usable, but countdown is 0 too, so it is never added and
            // the target is played at once.
            glideStep = (target - start) / (float) n;
        }
        float f;
        if (countdown > 0)
        {
            // After the last step the target is played instead of the summed value, which removes
            // the rounding gathered on the way.
            --countdown;
            glideValue += glideStep;
            f = glideValue;
        }
        else
            f = glideTarget;
        if (f != frequency)
        {
            frequency = f;
            increment = f * twoPi / rateFloat;
        }
        // The phase is read before it advances, so the first sample after prepare is cos(0) = 1.
        const float s = std::cos (phase);
        phase += increment;
        while (phase >= twoPi)
            phase -= twoPi;
        const float y = s * amplitude;
        return thumpLowCut2.processSingleSampleRaw (thumpLowCut1.processSingleSampleRaw (y));
    }

    // Expects a pair of filters, one per channel, and gives both the same design. The starting
    // values match those used in prepare, so an untouched parameter never causes a redesign.
    void setCut (juce::IIRFilter* filters, float& stored, float hz, bool highPass)
    {
        if (std::abs (hz - stored) > 1.1920929e-7f)
        {
            stored = hz;
            const auto c = highPass ? juce::IIRCoefficients::makeHighPass (rate, hz) : juce::IIRCoefficients::makeLowPass (rate, hz);
            filters[0].setCoefficients (c);
            filters[1].setCoefficients (c);
        }
    }

    // Works in place on samples start to start + n. Parameters are read once per call, so each
    // call must cover the same samples as one processBlock.
    void process (LumenoAudioProcessor& p, Channels& io, int start, int n, int numInputs, int numOutputs)
    {
        const int rampLength = (int) (rate * 0.006);
        for (int i = 0; i < numParameters; ++i)
            if (i != trigSoloIndex)
            {
                float v = real (p, i);
                if (i == trigFloorIndex)
                    v = (1.0f - v) * -80.0f;
                // The floor is converted before it is ramped, so the ramp is a straight line in
                // dB.
                ramps[(size_t) i].setTarget (v, rampLength);
            }
        // Trig Solo: from the first block after prepare on, a 5 ms fade along 3s^2 - 2s^3 between
        // the sound and the trigger; in that first block it jumps.
        const bool solo = p.getParameterAt (trigSoloIndex).getValue() >= 0.5f;
        if (! soloRunning)
            soloSteps = solo ? soloLength : 0;
        soloRunning = true;
        // Advances the ramp as well as reading it. Each parameter must be fetched exactly once per
        // sample, or its ramp would run at the wrong speed.
        auto next = [&] (int index) { return ramps[(size_t) index].getNextValue(); };

        for (int j = start; j < start + n; ++j)
        {
            // A reference into the buffer: it still holds the dry input until the output loop at
            // the end writes over it.
            float& left = io[0][(size_t) j];
            float m;
            if (numInputs >= 2)
                m = (left + io[1][(size_t) j]) * 0.707f;
            else
            {
                m = left;
                if (numOutputs >= 2)
                    io[1][(size_t) j] = m;
            }
            inputPeak = std::max (inputPeak, std::abs (m));

            // Trigger.
            const float f = next (trigFrequencyIndex), w = next (trigWidthIndex);
            // The width is in cents: 800 gives r = 2^(2/3) = 1.587 and q = 1.260 / 0.587 = 2.14.
            // The parameter starts at 100, so r stays above 1 and the division is valid.
            const double r = std::pow (2.0, (double) w / 1200.0);
            const float q = (float) (std::sqrt (r) / (r - 1.0));
            bandPass1.setCoefficients (juce::IIRCoefficients::makeBandPass (rate, f, q));
            bandPass2.setCoefficients (bandPass1.getCoefficients());
            const float b = bandPass1.processSingleSampleRaw (bandPass2.processSingleSampleRaw (m));
            threshold = next (trigFloorIndex);
            const float g = extract (std::abs (b));
            // The part of the band-passed signal that the extractor's gain takes away, scaled by
            // the trigger level. Both envelopes and the solo output use this one value.
            const float trigger = (b - g * b) * dbToGain (next (trigLevelIndex));
            triggerPeak = std::max (triggerPeak, std::abs (trigger));

            // Thump.
            baseFrequency = next (oscillatorFrequencyIndex);
            dropFrequency = (1.0f - pitchDrop) * (baseFrequency - 15.0f) + 15.0f;
            pitchDrop = next (oscillatorPitchDropIndex);
            dropFrequency = (1.0f - pitchDrop) * (baseFrequency - 15.0f) + 15.0f;
            const float lowCut = next (oscillatorLowCutIndex);
            if (std::abs (lowCut - thumpLowCutHz) > 1.1920929e-7f)
            {
                thumpLowCutHz = lowCut;
                thumpLowCut1.setCoefficients (juce::IIRCoefficients::makeHighPass (rate, lowCut));
                thumpLowCut2.setCoefficients (juce::IIRCoefficients::makeHighPass (rate, lowCut));
            }
            oscillatorEnvelope.setAttack (next (oscillatorAttackIndex));
            oscillatorEnvelope.setRelease (next (oscillatorReleaseIndex));
            // New lengths apply from the next glide on, since one already running keeps its
            // countdown and step. The products are in float here, unlike the double ones in
            // prepare.
            rise = (int) ((int) (oscillatorEnvelope.attack * oscillatorEnvelope.rate * 0.001f) * 0.5f);
            fall = (int) (oscillatorEnvelope.release * oscillatorEnvelope.rate * 0.001f);
            // Has to run before the thump, which needs both this sample's envelope and its phase.
            const float e = oscillatorEnvelope.process (trigger);
            const float oscillator = thump (dbToGain (next (oscillatorGainIndex)) * e, oscillatorEnvelope.phase == 1);
            oscillatorPeak = std::max (oscillatorPeak, std::abs (oscillator));

            // Noise.
            noiseEnvelope.setAttack (next (noiseAttackIndex));
            noiseEnvelope.setRelease (next (noiseReleaseIndex));
            const float en = noiseEnvelope.process (trigger);
            setCut (noiseLowCut, noiseLowCutHz, next (noiseLowCutIndex), true);
            setCut (noiseHighCut, noiseHighCutHz, next (noiseHighCutIndex), false);
            const float noiseGain = dbToGain (next (noiseGainIndex)) * en;
            const float width = next (noiseStereoWidthIndex);
            // Three draws per sample in a fixed order, even when the envelope is zero; a skipped
            // or swapped draw would shift all later noise against the processor's.
            const float d1 = random.nextFloat(), d2 = random.nextFloat(), d3 = random.nextFloat();
            // At width 1 this shared part is zero and the channels are independent; at width 0 it
            // is all that remains and both are equal.
            const float common = (d3 * 1.414f - 0.707f) * noiseGain * (1.0f - width);
            float noise[2] = { (d2 * 1.414f - 0.707f) * noiseGain * width + common,
                               (d1 * 1.414f - 0.707f) * noiseGain * width + common };
            for (int c = 0; c < 2; ++c)
                noise[c] = noiseLowCut[c].processSingleSampleRaw (noiseHighCut[c].processSingleSampleRaw (noise[c]));
            // Only the first channel is metered.
            noisePeak = std::max (noisePeak, std::abs (noise[0]));

            // Output.
            const float outputGain = dbToGain (next (outputGainIndex));
            // The position moves before it is used, so the last step of a fade is still mixed,
            // with a share of exactly 0 or 1. Flipping the switch halfway turns the fade around
            // from where it stands.
            const bool fading = soloSteps != (solo ? soloLength : 0);
            if (fading)
                soloSteps += solo ? 1 : -1;
            const float s = (float) soloSteps / (float) soloLength;
            const float share = s * s * (3.0f - 2.0f * s);
            float sum = 0.0f;
            for (int k = 0; k < numOutputs; ++k)
            {
                float& out = io[(size_t) k][(size_t) j];
                // out is still the dry sample here. With a mono output only the first noise
                // channel is heard.
                const float sound = out + oscillator + noise[k];
                out = fading ? sound * (1.0f - share) + trigger * share : (solo ? trigger : sound);
                out *= outputGain;
                sum += out;
            }
            if (numOutputs >= 2)
                sum *= 0.707f;
            outputPowerPeak = std::max (outputPowerPeak, sum * sum);
        }
    }
};

TEST (LumenoReferenceChain, BlockGivesTheBitsOfTheSampleBySampleChainUnderAutomation)
{
    using Set = juce::AudioChannelSet;
    struct Layout { Set in, out; };
    const Layout layouts[] = { { Set::stereo(), Set::stereo() }, { Set::mono(), Set::stereo() }, { Set::mono(), Set::mono() } };
    const double rates[] = { 44100.0, 48000.0, 96000.0, 22050.0 };

    int scenario = 0;
    for (const auto& layout : layouts)
        for (const double hostRate : rates)
        {
            // Seeds the noise, the automation and the hiss, so a failing scenario can be repeated
            // exactly.
            ++scenario;
            const int numInputs = layout.in.size(), numOutputs = layout.out.size();
            TemporaryFolder temporary;
            ProcessorFixture f (temporary.folder);
            const auto buses = harvelin::testsupport::mainBuses (layout.in, layout.out);
            ASSERT_TRUE (f.processor.setBusesLayout (buses));

            const juce::int64 seed = 1000 + scenario;
            f.processor.getNoiseBurstForTesting().setSeed (seed);
            // Built before any parameter is set and given the same seed as the processor's
            // generator, so both draw the same numbers.
            ModelLumeno model (seed);

            std::mt19937 random ((unsigned) scenario);
            std::uniform_real_distribution<float> unit (0.0f, 1.0f);
            // Parameters set before the first prepare ramp in over the first block.
            f.set (trigFloorIndex, 0.3f);
            f.set (oscillatorGainIndex, 0.9f);
            f.prepare (hostRate, 512);
            model.prepare (f.processor, hostRate);

            // Hits, a tone and some noise, on both channels.
            const int length = 24000;
            Channels input { kickBurst (length, 300, 44100.0), kickBurst (length, 9000, 44100.0, 0.6) };
            const auto tone = sine (180.0, 44100.0, length, 0.2);
            const auto hiss = noise (length, 0.05f, (unsigned) scenario);
            for (int i = 0; i < length; ++i)
            {
                input[0][(size_t) i] += hiss[(size_t) i];
                input[1][(size_t) i] += tone[(size_t) i];
            }
            if (numInputs == 1)
                input[1].assign ((size_t) length, 0.0f);
            if (numOutputs == 1)
                input.resize (1);

            Channels expected = input, got = input;
            // From a single sample up to the prepared 512, with odd sizes between, so that block
            // edges fall at changing places in the ramps and fades.
            const int blocks[] = { 1, 37, 256, 512, 3, 200, 64, 511 };
            int start = 0;
            for (int b = 0; start < length; ++b)
            {
                // Every few blocks a handful of parameters move (and now and then the solo switch).
                if (b % 3 == 1)
                    for (int k = 0; k < 4; ++k)
                    {
                        // The remainder matters when the draw rounds up to 1: 18 % 18 goes back to
                        // index 0.
                        const int index = (int) (unit (random) * numParameters) % numParameters;
                        if (index == trigSoloIndex && unit (random) > 0.3f)
                            continue;
                        f.set (index, unit (random));
                    }
                const int n = std::min (blocks[b % 8], length - start);

                // Runs after the parameters have moved and before they move again, so both sides
                // see the same values for this block.
                model.process (f.processor, expected, start, n, numInputs, numOutputs);

                std::vector<float*> pointers;
                for (auto& channel : got)
                    pointers.push_back (channel.data() + start);
                // The buffer refers to the samples in got, so the processor writes its result
                // straight into the vector compared below.
                juce::AudioBuffer<float> buffer (pointers.data(), (int) got.size(), n);
                juce::MidiBuffer midi;
                f.processor.processBlock (buffer, midi);
                start += n;
            }

            // The first differing sample ends the whole test, as later ones would mostly follow
            // from it.
            for (size_t c = 0; c < got.size(); ++c)
                for (int i = 0; i < length; ++i)
                    ASSERT_EQ (got[c][(size_t) i], expected[c][(size_t) i])
                        << "scenario " << scenario << " channel " << c << " sample " << i;

            // peek leaves the peak in place. The meters cover the whole signal on both sides, so
            // they too must agree to the bit.
            EXPECT_EQ (f.processor.inputPeak.peek(), model.inputPeak) << scenario;
            EXPECT_EQ (f.processor.triggerPeak.peek(), model.triggerPeak) << scenario;
            EXPECT_EQ (f.processor.oscillatorPeak.peek(), model.oscillatorPeak) << scenario;
            EXPECT_EQ (f.processor.scopePeak.peek(), model.oscillatorPeak) << scenario;
            EXPECT_EQ (f.processor.noisePeak.peek(), model.noisePeak) << scenario;
            EXPECT_EQ (f.processor.outputPowerPeak.peek(), model.outputPowerPeak) << scenario;
            EXPECT_EQ (f.processor.getThumpOscillator().getCurrentFrequency(), model.frequency) << scenario;
            // Two silent chains would agree as well, so this makes sure there was something to
            // compare.
            EXPECT_GT (model.oscillatorPeak, 0.0f) << scenario; // the chain did play
        }
}
} // namespace
} // namespace lumeno
