// Tobrak's processBlock at 48 kHz stereo, beside the same job built from the framework's DSP
// classes (Linkwitz-Riley split, waveshaper, state-variable low-pass, IIR DC blocker), measured in
// the same run and reported as percent of one core.

#include "StereoNoiseSignal.h"
#include "TobrakAudioProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;

using Signal = harvelin::benchmarking::StereoNoiseSignal;

// Preparation stays outside the measured callback, and one processor serves all the blocks, so
// filter and ramp state carries on from block to block as it does in a host.
void runTobrak (benchmark::State& state, bool automateRange)
{
    const int blockSize = (int) state.range (0);
    tobrak::TobrakAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    // Level 0.6 gives a drive of about 11.6; the other parameters keep their table defaults unless
    // Range is automated.
    processor.getParameterAt (tobrak::levelIndex).setValueNotifyingHost (0.6f);

    Signal signal (blockSize);
    juce::MidiBuffer midi;
    float range = 0.0f;

    harvelin::benchmarking::runBlocks (state, sampleRate, blockSize, [&] {
        if (automateRange)
        {
            // A new Range every block: the split and the resonant low-pass are redesigned at
            // every sample of every block.
            range = range >= 1.0f ? 0.0f : range + 0.01f;
            processor.getParameterAt (tobrak::rangeIndex).setValueNotifyingHost (range);
        }
        // processBlock writes its result over signal.work, so the input is refilled before each
        // block; otherwise the chain would be fed its own output.
        signal.refill();
        processor.processBlock (signal.work, midi);
        // Nothing else reads the output, so these two calls keep the compiler from discarding the
        // work being measured.
        benchmark::DoNotOptimize (signal.work.getReadPointer (0));
        benchmark::ClobberMemory();
    });
}

void TobrakProcessBlock (benchmark::State& state) { runTobrak (state, false); }
void TobrakProcessBlockWithRangeAutomation (benchmark::State& state) { runTobrak (state, true); }

/** The same chain from the framework's classes, at Tobrak's default settings (Level 0.6). */
void FrameworkReferenceChain (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) blockSize, (juce::uint32) numChannels };
    // The formulas of frequencyFromRange and driveFromLevel written out, giving about 328 Hz and
    // 11.6. They have to change together with those functions, or the two benchmarks no longer do
    // the same job.
    const float frequency = std::pow (0.4f, 1.5f) * 900.0f + 100.0f;
    const float drive = std::pow (0.6f, 1.5f) * 25.0f;

    juce::dsp::LinkwitzRileyFilter<float> lowSplit, highSplit;
    lowSplit.setType (juce::dsp::LinkwitzRileyFilterType::lowpass);
    highSplit.setType (juce::dsp::LinkwitzRileyFilterType::highpass);
    for (auto* filter : { &lowSplit, &highSplit })
    {
        filter->prepare (spec);
        filter->setCutoffFrequency (frequency);
    }

    juce::dsp::WaveShaper<float, float (*) (float)> shaper { [] (float x) { return std::sin (x); } };

    juce::dsp::StateVariableTPTFilter<float> resonance;
    resonance.prepare (spec);
    resonance.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
    resonance.setCutoffFrequency (frequency);
    // The Q that qFromBite gives for the default Bite of 0.3333.
    resonance.setResonance (1.225f);

    const auto dcCoefficients = juce::dsp::IIR::Coefficients<float>::makeHighPass (sampleRate, 30.0f);
    // Each filter object holds the state of one channel, so the two channels need one each; they
    // can share the coefficients because these do not change.
    juce::dsp::IIR::Filter<float> dcBlockers[numChannels] { juce::dsp::IIR::Filter<float> (dcCoefficients),
                                                            juce::dsp::IIR::Filter<float> (dcCoefficients) };

    // Both smoothers stay at their targets, so they add the per-sample cost of smoothing without
    // altering the sound.
    juce::SmoothedValue<float> gain (1.0f), bypass (0.0f);
    gain.reset (sampleRate, 0.005);
    bypass.reset (sampleRate, 0.005);

    Signal signal (blockSize);

    harvelin::benchmarking::runBlocks (state, sampleRate, blockSize, [&] {
        juce::ScopedNoDenormals noDenormals;
        signal.refill();
        for (int i = 0; i < blockSize; ++i)
        {
            const float g = gain.getNextValue();
            const float b = bypass.getNextValue();
            for (int c = 0; c < numChannels; ++c)
            {
                float* channel = signal.work.getWritePointer (c);
                const float x = channel[i];
                const float low = lowSplit.processSample (c, x);
                const float high = highSplit.processSample (c, x);
                // The low band is driven into the sine, the result is low-passed to y, and y then
                // scales the low band by 1 - y. With y = 0 the bands simply add up again.
                const float y = resonance.processSample (c, shaper.processSample (drive * low));
                const float d = dcBlockers[c].processSample (g * ((1.0f - y) * low + high));
                // The bypassed side is low + high rather than x, so both sides of the blend have
                // passed through the same split and share its phase shift.
                channel[i] = (1.0f - b) * d + b * (low + high);
            }
        }
        // The per-sample calls do not flush tiny filter states, so it is done here once a block.
        lowSplit.snapToZero();
        highSplit.snapToZero();
        resonance.snapToZero();
        benchmark::DoNotOptimize (signal.work.getReadPointer (0));
        benchmark::ClobberMemory();
    });
}
} // namespace

BENCHMARK (FrameworkReferenceChain)->Apply (harvelin::benchmarking::standardBlockSizes);
BENCHMARK (TobrakProcessBlock)->Apply (harvelin::benchmarking::standardBlockSizes);
BENCHMARK (TobrakProcessBlockWithRangeAutomation)->Apply (harvelin::benchmarking::standardBlockSizes);
