// Quillon's processBlock at 48 kHz stereo, beside a chain of the same length built from the
// framework's DSP classes (four IIR peaking filters, a Linkwitz-Riley four-band split with
// all-pass alignment, a waveshaper per band and a modulated delay line), measured in the same run
// and reported as percent of one core.

#include "StereoNoiseSignal.h"
#include "QuillonAudioProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;

using Signal = harvelin::benchmarking::StereoNoiseSignal;

// Shared body of the three Quillon benchmarks, which differ only in the two flags. Construction,
// preparation and parameter set-up happen before runBlocks, so they stay outside the repeated
// block body.
void runQuillon (benchmark::State& state, bool automateEq, bool wowAndHiss)
{
    const int blockSize = static_cast<int> (state.range (0));
    quillon::QuillonAudioProcessor processor (juce::File::getSpecialLocation (juce::File::tempDirectory)
                                                  .getChildFile ("quillon-benchmark-no-presets"));
    // prepareToPlay does not store the rate and block size in the AudioProcessor base; this call
    // does, so getSampleRate and getBlockSize agree with what is prepared.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    // Values are normalised 0..1. Noise 0.0 is the high hiss step, and a head tilt of 0.4 on the
    // -1..1 range is 0.4 * 2 - 1 = -0.2, off its centre.
    if (wowAndHiss)
    {
        processor.getParameterAt (quillon::motorQualityIndex).setValueNotifyingHost (0.6f);
        processor.getParameterAt (quillon::noiseIndex).setValueNotifyingHost (0.0f);
        processor.getParameterAt (quillon::crossbleedIndex).setValueNotifyingHost (0.5f);
        processor.getParameterAt (quillon::headTiltIndex).setValueNotifyingHost (0.4f);
    }

    Signal signal (blockSize);
    juce::MidiBuffer midi;
    float eq = 0.0f;

    harvelin::benchmarking::runBlocks (state, sampleRate, blockSize, [&] {
        if (automateEq)
        {
            // A new EQ gain every block: the four peaking bands are redesigned at every sample.
            eq = eq >= 1.0f ? 0.0f : eq + 0.01f;
            // The normalised range spans -12..12 dB, so each step of 0.01 moves the gain by 0.24
            // dB; once 1.0 is reached, the next block starts again at -12 dB.
            processor.getParameterAt (quillon::eqBand2GainIndex).setValueNotifyingHost (eq);
        }
        // processBlock works in place, so without a refill each block would process the previous
        // block's output. The reference chain refills inside its body too, which puts the same
        // cost on both sides.
        signal.refill();
        processor.processBlock (signal.work, midi);
        benchmark::DoNotOptimize (signal.work.getReadPointer (0));
        benchmark::ClobberMemory();
    });
}

void QuillonProcessBlock (benchmark::State& state) { runQuillon (state, false, false); }
void QuillonProcessBlockWithWowHissAndBleed (benchmark::State& state) { runQuillon (state, false, true); }
void QuillonProcessBlockWithEqAutomation (benchmark::State& state) { runQuillon (state, true, false); }

/** The reference chain from the framework's classes. */
void FrameworkReferenceChain (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (blockSize), static_cast<juce::uint32> (numChannels) };

    using IIR = juce::dsp::IIR::Filter<float>;
    const float eqFrequencies[4] { 60.0f, 400.0f, 2000.0f, 7500.0f };
    IIR peaking[4][numChannels];
    for (int band = 0; band < 4; ++band)
    {
        // The gain argument is a linear factor: 1.2 is about +1.6 dB. Both channels share one
        // coefficient object, while each filter keeps its own state.
        const auto coefficients = juce::dsp::IIR::Coefficients<float>::makePeakFilter (sampleRate, eqFrequencies[band], 0.6f, 1.2f);
        for (auto& filter : peaking[band])
            filter.coefficients = coefficients;
    }

    using LR = juce::dsp::LinkwitzRileyFilter<float>;
    // The splits form a chain: split1 yields band 1, split2 divides the rest, split3 divides what
    // remains into bands 3 and 4. Band 1 misses the phase shift of two later splits and band 2
    // that of one, hence two all-passes and one.
    LR split1, split2, split3, align1a, align1b, align2;
    const auto setUp = [&] (LR& filter, float frequency, juce::dsp::LinkwitzRileyFilterType type) {
        // prepare supplies the sample rate the cutoff is computed from and sizes the per-channel
        // state.
        filter.prepare (spec);
        filter.setType (type);
        filter.setCutoffFrequency (frequency);
    };
    // The type does not matter to the splits, since the two-output processSample returns low and
    // high together.
    setUp (split1, 419.6f, juce::dsp::LinkwitzRileyFilterType::lowpass);
    setUp (split2, 1818.2f, juce::dsp::LinkwitzRileyFilterType::lowpass);
    setUp (split3, 5015.0f, juce::dsp::LinkwitzRileyFilterType::lowpass);
    setUp (align1a, 1818.2f, juce::dsp::LinkwitzRileyFilterType::allpass);
    setUp (align1b, 5015.0f, juce::dsp::LinkwitzRileyFilterType::allpass);
    setUp (align2, 5015.0f, juce::dsp::LinkwitzRileyFilterType::allpass);

    juce::dsp::WaveShaper<float, float (*) (float)> shaper { [] (float x) { return std::tanh (x); } };

    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> wow (4800);
    wow.prepare (spec);
    float wowPhase = 0.0f;
    // Radians per sample for a 0.5 Hz modulation: one cycle takes 96000 samples.
    const float wowIncrement = 2.0f * juce::MathConstants<float>::pi * 0.5f / static_cast<float> (sampleRate);

    juce::SmoothedValue<float> gain (0.8f);
    gain.reset (sampleRate, 0.005);

    Signal signal (blockSize);

    harvelin::benchmarking::runBlocks (state, sampleRate, blockSize, [&] {
        juce::ScopedNoDenormals noDenormals;
        signal.refill();
        float* channels[numChannels] { signal.work.getWritePointer (0), signal.work.getWritePointer (1) };
        for (int i = 0; i < blockSize; ++i)
        {
            const float g = gain.getNextValue();
            wowPhase += wowIncrement;
            // Wrapping keeps the phase small, so adding the tiny increment does not lose float
            // precision over a long run.
            if (wowPhase >= 2.0f * juce::MathConstants<float>::pi)
                wowPhase -= 2.0f * juce::MathConstants<float>::pi;
            // The delay swings between 76 and 116 samples around 2 ms, far inside the 4800-sample
            // line.
            wow.setDelay (96.0f + 20.0f * std::sin (wowPhase));
            for (int c = 0; c < numChannels; ++c)
            {
                float x = channels[c][i];
                for (auto& band : peaking)
                    x = band[c].processSample (x);

                float low1, high1, low2, high2, low3, high3;
                split1.processSample (c, x, low1, high1);
                split2.processSample (c, high1, low2, high2);
                split3.processSample (c, high2, low3, high3);
                low1 = align1b.processSample (c, align1a.processSample (c, low1));
                low2 = align2.processSample (c, low2);

                const float shaped = shaper.processSample (1.5f * low1) + shaper.processSample (0.8f * low2)
                                     + shaper.processSample (1.2f * low3) + shaper.processSample (2.6f * high3);
                // One push and one pop per channel and sample keep the line's write and read
                // positions in step.
                wow.pushSample (c, shaped);
                channels[c][i] = g * wow.popSample (c);
            }
        }
        // Processing sample by sample leaves out the denormal clean-up that block processing does,
        // so it is done once per block here.
        for (auto* filter : { &split1, &split2, &split3, &align1a, &align1b, &align2 })
            filter->snapToZero();
        benchmark::DoNotOptimize (signal.work.getReadPointer (0));
        benchmark::ClobberMemory();
    });
}
} // namespace

// Every benchmark gets the same block sizes, read back through state.range (0), so results compare
// at equal length.
BENCHMARK (FrameworkReferenceChain)->Apply (harvelin::benchmarking::standardBlockSizes);
BENCHMARK (QuillonProcessBlock)->Apply (harvelin::benchmarking::standardBlockSizes);
BENCHMARK (QuillonProcessBlockWithWowHissAndBleed)->Apply (harvelin::benchmarking::standardBlockSizes);
BENCHMARK (QuillonProcessBlockWithEqAutomation)->Apply (harvelin::benchmarking::standardBlockSizes);
