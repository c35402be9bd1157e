// Ostrel's processBlock at 48 kHz stereo, as percent of one core, beside a reference of the same
// job built from the framework's DSP classes, measured in the same run.
#include "OstrelAudioProcessor.h"

#include <AudioBenchmark.h>

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double pi = 3.14159265358979323846;

/** A transport that plays at 120 bpm and moves by one block per call. */
class MovingPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (true);
        info.setTimeInSamples (position);
        info.setTimeInSeconds (static_cast<double> (position) / sampleRate);
        info.setPpqPosition (static_cast<double> (position) / sampleRate * 2.0);
        return info;
    }

    juce::int64 position = 0;
};

/** Seeded noise at 0.5 peak, copied into the block before every call. */
struct NoiseSource
{
    explicit NoiseSource (int blockSize) : noise (2, blockSize)
    {
        harvelin::benchmarking::fillNoise (noise.getArrayOfWritePointers(), 2, blockSize, 0.5f);
    }

    void fill (juce::AudioBuffer<float>& buffer) const
    {
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, noise, c, 0, buffer.getNumSamples());
    }

    juce::AudioBuffer<float> noise;
};

/** Envelopes that keep every stage busy: the cutoffs move every sample, the send and the
    glitch change over the cycle. */
void drawBusyEnvelopes (ostrel::OstrelAudioProcessor& processor)
{
    const juce::ScopedLock lock (processor.getCallbackLock());
    for (int t = 0; t < ostrel::EnvelopeEngine::numTables; ++t)
    {
        auto& table = processor.getTable (t);
        for (int i = 0; i < ostrel::EnvelopeTable::size; ++i)
            table.setPointAt (i, 0.5f + 0.5f * static_cast<float> (std::sin (2.0 * pi * (t + 1) * i / 736.0)));
    }
}

void processorBenchmark (benchmark::State& state, bool busy)
{
    const int blockSize = static_cast<int> (state.range (0));
    ostrel::OstrelAudioProcessor processor;
    MovingPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (sampleRate, blockSize);
    if (busy)
        drawBusyEnvelopes (processor);

    NoiseSource source (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    harvelin::benchmarking::runBlocks (state, sampleRate, blockSize, [&]
    {
        source.fill (buffer);
        processor.processBlock (buffer, midi);
        playHead.position += blockSize;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    });
}

void BM_OstrelDefaultState (benchmark::State& state) { processorBenchmark (state, false); }
void BM_OstrelDrawnEnvelopes (benchmark::State& state) { processorBenchmark (state, true); }

/** The reference: the same job from the framework's classes. Per sample a gain ramp, a
    low-pass and a high-pass state-variable filter whose cutoffs move every sample, and a
    0.75-beat delay line with feedback through a second filter pair, whose wet signal is added. */
void BM_FrameworkReference (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (blockSize), 2 };

    juce::dsp::StateVariableTPTFilter<float> lowPass, highPass, loopHighPass, loopLowPass;
    lowPass.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
    highPass.setType (juce::dsp::StateVariableTPTFilterType::highpass);
    loopHighPass.setType (juce::dsp::StateVariableTPTFilterType::highpass);
    loopLowPass.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
    for (auto* f : { &lowPass, &highPass, &loopHighPass, &loopLowPass })
        f->prepare (spec);
    loopHighPass.setCutoffFrequency (1063.0f);
    loopLowPass.setCutoffFrequency (5028.0f);

    const int delaySamples = static_cast<int> (0.375 * sampleRate);
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::None> delay (delaySamples + 1);
    delay.prepare (spec);
    delay.setDelay (static_cast<float> (delaySamples));

    juce::SmoothedValue<float> gain (0.0f);
    gain.reset (sampleRate, 0.002);

    NoiseSource source (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::int64 position = 0;
    const double cycle = 4.0 * 60.0 / 120.0 * sampleRate;
    harvelin::benchmarking::runBlocks (state, sampleRate, blockSize, [&]
    {
        source.fill (buffer);
        auto* const* channels = buffer.getArrayOfWritePointers();
        for (int i = 0; i < blockSize; ++i)
        {
            const double phase = std::fmod (static_cast<double> (position + i), cycle) / cycle;
            const auto sweep = static_cast<float> (0.5 + 0.5 * std::sin (2.0 * pi * phase));
            gain.setTargetValue (sweep);
            const float g = gain.getNextValue();
            lowPass.setCutoffFrequency (80.0f + sweep * sweep * 19000.0f);
            highPass.setCutoffFrequency (40.0f + sweep * sweep * 5000.0f);
            for (int c = 0; c < 2; ++c)
            {
                float x = channels[c][i] * g;
                x = highPass.processSample (c, lowPass.processSample (c, x));
                const float wet = delay.popSample (c);
                float loop = 0.34f * wet + sweep * x;
                loop = loopLowPass.processSample (c, loopHighPass.processSample (c, loop));
                delay.pushSample (c, loop);
                channels[c][i] = x + wet;
            }
        }
        position += blockSize;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    });
}
} // namespace

BENCHMARK (BM_FrameworkReference)->Apply (harvelin::benchmarking::standardBlockSizes);
BENCHMARK (BM_OstrelDefaultState)->Apply (harvelin::benchmarking::standardBlockSizes);
BENCHMARK (BM_OstrelDrawnEnvelopes)->Apply (harvelin::benchmarking::standardBlockSizes);
