// Lumeno's processBlock at 48 kHz stereo (and its engine alone), beside the same job built from the
// framework's DSP classes (band-pass IIR detector with an envelope follower, an oscillator with a
// gain envelope, filtered random noise), measured in the same run and reported as percent of one
// core.

#include "AudioBenchmark.h"
#include "LumenoAudioProcessor.h"
#include "dsp/LumenoEngine.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;

/** Input and a working buffer that each iteration refills from it: either seeded noise, or a
    drum-like pattern of decaying 400 Hz hits every 250 ms, read on block by block. */
struct Signal
{
    Signal (int blockSize, bool drums)
        : source (numChannels, 48000), work (numChannels, blockSize)
    {
        if (drums)
        {
            for (int c = 0; c < numChannels; ++c)
                for (int i = 0; i < source.getNumSamples(); ++i)
                {
                    const double t = (i % 12000) / sampleRate;
                    source.setSample (c, i, (float) (0.8 * std::exp (-t / 0.03) * std::sin (2.0 * juce::MathConstants<double>::pi * 400.0 * t)));
                }
        }
        else
        {
            harvelin::benchmarking::fillNoise (source.getArrayOfWritePointers(), numChannels, source.getNumSamples(), 0.5f);
        }
    }

    void refill()
    {
        const int n = work.getNumSamples();
        if (position + n > source.getNumSamples())
            position = 0;
        for (int c = 0; c < numChannels; ++c)
            work.copyFrom (c, 0, source, c, position, n);
        position += n;
    }

    juce::AudioBuffer<float> source, work;
    int position = 0;
};

enum class Job { noise, drums, drumsWithTriggerAutomation };

void runLumeno (benchmark::State& state, Job job)
{
    const int blockSize = (int) state.range (0);
    lumeno::LumenoAudioProcessor processor { juce::File() };
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.getParameterAt (lumeno::trigFloorIndex).setValueNotifyingHost (0.5f);

    Signal signal (blockSize, job != Job::noise);
    juce::MidiBuffer midi;
    float frequency = 0.1f;

    harvelin::benchmarking::runBlocks (state, sampleRate, blockSize, [&] {
        if (job == Job::drumsWithTriggerAutomation)
        {
            // A new Trig Frequency every block: the band-pass is redesigned at every sample.
            frequency = frequency >= 0.4f ? 0.1f : frequency + 0.002f;
            processor.getParameterAt (lumeno::trigFrequencyIndex).setValueNotifyingHost (frequency);
        }
        signal.refill();
        processor.processBlock (signal.work, midi);
        benchmark::DoNotOptimize (signal.work.getReadPointer (0));
        benchmark::ClobberMemory();
    });
}

/** The engine alone on the noise job, as the processor drives it at rest (Trig Floor at 50 %,
    the other rows at their defaults): the chain's own cost, without the processor's parameter
    reading, input cleaning, display fifo and meters. */
void LumenoEngineNoise (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    lumeno::LumenoEngine engine;
    for (int index = 0; index < lumeno::numParameters; ++index)
    {
        const float value = lumeno::parameterTable[(size_t) index].defaultValue.asFloat;
        engine.setValue (index, index == lumeno::trigFloorIndex ? (1.0f - 0.5f) * -80.0f : value);
    }
    engine.prepare (sampleRate, 5.0f, 260.0f, 70.0f);

    Signal signal (blockSize, false);
    harvelin::benchmarking::runBlocks (state, sampleRate, blockSize, [&] {
        juce::ScopedNoDenormals noDenormals;
        signal.refill();
        const auto levels = engine.process (signal.work.getWritePointer (0), signal.work.getWritePointer (1), numChannels, numChannels, blockSize, false);
        benchmark::DoNotOptimize (levels);
        benchmark::DoNotOptimize (signal.work.getReadPointer (0));
        benchmark::ClobberMemory();
    });
}

void LumenoProcessBlockNoise (benchmark::State& state) { runLumeno (state, Job::noise); }
void LumenoProcessBlockDrums (benchmark::State& state) { runLumeno (state, Job::drums); }
void LumenoProcessBlockDrumsWithTriggerAutomation (benchmark::State& state) { runLumeno (state, Job::drumsWithTriggerAutomation); }

/** The same job from the framework's classes at Lumeno's default settings: a fourth-order
    band-pass detector into an envelope follower, whose level drives a sine oscillator (through
    a high-pass pair) and stereo noise (through a low-pass and a high-pass per channel), added to
    the input and scaled by a smoothed output gain. */
void FrameworkReferenceEnhancer (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    const juce::dsp::ProcessSpec monoSpec { sampleRate, (juce::uint32) blockSize, 1 };

    const auto bandPass = juce::dsp::IIR::Coefficients<float>::makeBandPass (sampleRate, 400.0, 2.15);
    juce::dsp::IIR::Filter<float> detector1 (bandPass), detector2 (bandPass);
    detector1.prepare (monoSpec);
    detector2.prepare (monoSpec);

    juce::dsp::BallisticsFilter<float> follower;
    follower.prepare (monoSpec);
    follower.setAttackTime (2.3f);
    follower.setReleaseTime (16.0f);

    juce::dsp::Oscillator<float> oscillator ([] (float x) { return std::cos (x); });
    oscillator.prepare (monoSpec);
    oscillator.setFrequency (70.0f);
    juce::SmoothedValue<float> oscillatorGain (0.0f);
    oscillatorGain.reset (sampleRate, 0.005);

    const auto lowCut = juce::dsp::IIR::Coefficients<float>::makeHighPass (sampleRate, 20.0);
    const auto highCut = juce::dsp::IIR::Coefficients<float>::makeLowPass (sampleRate, 20000.0);
    juce::dsp::IIR::Filter<float> oscillatorCut1 (lowCut), oscillatorCut2 (lowCut);
    juce::dsp::IIR::Filter<float> noiseLow[numChannels] { juce::dsp::IIR::Filter<float> (lowCut), juce::dsp::IIR::Filter<float> (lowCut) };
    juce::dsp::IIR::Filter<float> noiseHigh[numChannels] { juce::dsp::IIR::Filter<float> (highCut), juce::dsp::IIR::Filter<float> (highCut) };
    juce::Random random (1);

    juce::SmoothedValue<float> outputGain (1.0f);
    outputGain.reset (sampleRate, 0.006);

    Signal signal (blockSize, false);

    harvelin::benchmarking::runBlocks (state, sampleRate, blockSize, [&] {
        juce::ScopedNoDenormals noDenormals;
        signal.refill();
        float* left = signal.work.getWritePointer (0);
        float* right = signal.work.getWritePointer (1);
        for (int i = 0; i < blockSize; ++i)
        {
            const float m = (left[i] + right[i]) * 0.707f;
            const float b = detector1.processSample (detector2.processSample (m));
            const float level = follower.processSample (0, b);
            oscillatorGain.setTargetValue (level);
            const float thump = oscillatorCut2.processSample (oscillatorCut1.processSample (oscillator.processSample (0.0f) * oscillatorGain.getNextValue()));
            const float noiseLeft = noiseLow[0].processSample (noiseHigh[0].processSample ((random.nextFloat() * 1.414f - 0.707f) * level));
            const float noiseRight = noiseLow[1].processSample (noiseHigh[1].processSample ((random.nextFloat() * 1.414f - 0.707f) * level));
            const float g = outputGain.getNextValue();
            left[i] = (left[i] + thump + noiseLeft) * g;
            right[i] = (right[i] + thump + noiseRight) * g;
        }
        benchmark::DoNotOptimize (signal.work.getReadPointer (0));
        benchmark::ClobberMemory();
    });
}
} // namespace

BENCHMARK (FrameworkReferenceEnhancer)->Apply (harvelin::benchmarking::standardBlockSizes);
BENCHMARK (LumenoEngineNoise)->Apply (harvelin::benchmarking::standardBlockSizes);
BENCHMARK (LumenoProcessBlockNoise)->Apply (harvelin::benchmarking::standardBlockSizes);
BENCHMARK (LumenoProcessBlockDrums)->Apply (harvelin::benchmarking::standardBlockSizes);
BENCHMARK (LumenoProcessBlockDrumsWithTriggerAutomation)->Apply (harvelin::benchmarking::standardBlockSizes);
