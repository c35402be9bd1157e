// Cost of Marvon's processBlock at 48 kHz stereo, beside a reference doing the same job with the
// framework's own DSP classes: the mono sum split by two cascades of four first-order low-passes,
// 36 taps of a feedback delay line and an LFO-modulated pre-delay line each, panned and summed,
// mixed with the dry input.
#include "AudioBenchmark.h"
#include "MarvonAudioProcessor.h"
#include "StereoNoiseSignal.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>
#include <vector>

namespace
{
// The delay limits in the reference, 24000 and 48100 samples, are half a second and one second
// plus 100 at this rate, so they have to change with it.
constexpr double sampleRate = 48000.0;

// Prepares the processor and loads the program before the block loop starts, so the callback holds
// only the refill and processBlock.
void runProcessor (benchmark::State& state, int program)
{
    const int blockSize = static_cast<int> (state.range (0));
    marvon::MarvonAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    // Through another program: selecting the current one (0 at first) changes nothing.
    processor.setCurrentProgram ((program + 1) % marvon::numPrograms);
    processor.setCurrentProgram (program);
    harvelin::benchmarking::StereoNoiseSignal signal (blockSize);
    juce::MidiBuffer midi;

    harvelin::benchmarking::runBlocks (state, sampleRate, blockSize, [&]
    {
        // processBlock writes its output over its input, so the noise is renewed before each
        // block. The reference does the same, which puts this cost on both sides of the
        // comparison.
        signal.refill();
        processor.processBlock (signal.work, midi);
        // Makes the output count as used, so the compiler can't drop the work that produced it.
        benchmark::DoNotOptimize (signal.work.getReadPointer (0));
        benchmark::ClobberMemory();
    });
}

// The default program, "Small Complex Room": 36 taps.
void MarvonProcessBlock (benchmark::State& state) { runProcessor (state, marvon::defaultProgram); }

// "Bright Ambience": 49 taps, the most any program runs.
void MarvonProcessBlockBrightAmbience (benchmark::State& state) { runProcessor (state, 0); }

//==============================================================================
class ReferenceMultiTap
{
public:
    static constexpr int numTaps = 36;

    ReferenceMultiTap (int blockSize) : mono ((size_t) blockSize)
    {
        // One channel is enough, since the filters and the taps work on the mono sum.
        const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (blockSize), 1 };
        for (auto& f : lowStages)
        {
            f.prepare (spec);
            f.setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
            f.setCutoffFrequency (1288.6f);
        }
        for (auto& f : midStages)
        {
            f.prepare (spec);
            f.setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
            f.setCutoffFrequency (5684.9f);
        }

        // The fixed seed gives the same taps in each run, which keeps timings comparable.
        juce::Random random (7);
        for (int k = 0; k < numTaps; ++k)
        {
            auto& tap = taps[(size_t) k];
            tap.feedbackLine.prepare (spec);
            tap.feedbackLine.setMaximumDelayInSamples (24000);
            // 240 to 2239 samples, which is 5 to about 47 ms.
            tap.feedbackLine.setDelay ((float) (240 + random.nextInt (2000)));
            tap.predelayLine.prepare (spec);
            tap.predelayLine.setMaximumDelayInSamples (48100);
            tap.predelay = (float) (100 + random.nextInt (3000));
            tap.feedback = 0.75f + 0.15f * random.nextFloat();
            // A depth of 10 to 47 samples stays below the smallest pre-delay of 100, so the
            // modulated delay can't fall under 53.
            tap.depth = (float) (10 + random.nextInt (38));
            // The size makes the oscillator read a 4096-point lookup table, as the engine's LFO
            // does, instead of calling sin for each frame.
            tap.lfo.initialise ([] (float x) { return std::sin (x); }, 4096);
            tap.lfo.prepare (spec);
            tap.lfo.setFrequency (0.1f + 2.5f * random.nextFloat());
            const float pan = random.nextFloat();
            tap.left = std::cos (pan * juce::MathConstants<float>::halfPi);
            tap.right = std::sin (pan * juce::MathConstants<float>::halfPi);
            tap.highCut = 0.6f + 0.4f * random.nextFloat();
        }
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        const int n = buffer.getNumSamples();
        float* left = buffer.getWritePointer (0);
        float* right = buffer.getWritePointer (1);
        const float dry = std::cos (0.845852f * juce::MathConstants<float>::halfPi);
        const float wet = std::sin (0.845852f * juce::MathConstants<float>::halfPi);

        for (int i = 0; i < n; ++i)
        {
            const float x = (left[i] + right[i]) * 0.7f;
            float low = x, mid = x;
            for (auto& f : lowStages)
                low = f.processSample (0, low);
            for (auto& f : midStages)
                mid = f.processSample (0, mid);
            // The bands are taken from the undelayed input here, and still add up to it: low +
            // (mid - low) + (x - mid) = x.
            const float high = x - mid;
            const float lowMid = 1.18f * low + 1.92f * (mid - low);

            float sumL = 0.0f, sumR = 0.0f;
            for (auto& tap : taps)
            {
                const float in = tap.highCut * 0.82f * high + lowMid;
                // The old output has to be popped before the push, because it is part of what is
                // fed back into the line.
                const float w = tap.feedbackLine.popSample (0);
                tap.feedbackLine.pushSample (0, w * tap.feedback + in);
                tap.predelayLine.pushSample (0, w);
                // The oscillator adds its argument to the sine, so 0 yields the plain LFO. Without
                // interpolation the line uses the whole part of the delay, matching the engine's
                // truncated read index.
                const float out = tap.predelayLine.popSample (0, tap.predelay + tap.depth * tap.lfo.processSample (0.0f));
                sumL += out * tap.left;
                sumR += out * tap.right;
            }

            // 26.6 is 0.7 x (36 + 2), the engine's scaling for 36 counted taps.
            left[i] = wet * sumL / 26.6f + dry * left[i];
            right[i] = wet * sumR / 26.6f + dry * right[i];
        }
    }

private:
    struct Tap
    {
        juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::None> feedbackLine;
        juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::None> predelayLine;
        juce::dsp::Oscillator<float> lfo;
        float predelay = 0.0f, feedback = 0.0f, depth = 0.0f, left = 0.0f, right = 0.0f, highCut = 1.0f;
    };

    std::array<juce::dsp::FirstOrderTPTFilter<float>, 4> lowStages, midStages;
    std::array<Tap, numTaps> taps;
    std::vector<float> mono;
};

void ReferenceFrameworkDsp (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    auto reference = std::make_unique<ReferenceMultiTap> (blockSize);
    harvelin::benchmarking::StereoNoiseSignal signal (blockSize);

    harvelin::benchmarking::runBlocks (state, sampleRate, blockSize, [&]
    {
        // Filter states and feedback tails can decay into subnormal numbers, which are slow on
        // many processors and would distort the timing.
        juce::ScopedNoDenormals noDenormals;
        signal.refill();
        reference->process (signal.work);
        benchmark::DoNotOptimize (signal.work.getReadPointer (0));
        benchmark::ClobberMemory();
    });
}
} // namespace

// The three benchmarks share one list of block sizes, so their results can be compared row by row.
BENCHMARK (MarvonProcessBlock)->Apply (harvelin::benchmarking::standardBlockSizes);
BENCHMARK (MarvonProcessBlockBrightAmbience)->Apply (harvelin::benchmarking::standardBlockSizes);
BENCHMARK (ReferenceFrameworkDsp)->Apply (harvelin::benchmarking::standardBlockSizes);
