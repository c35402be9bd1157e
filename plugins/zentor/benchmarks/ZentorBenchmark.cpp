// Cost of Zentor's processBlock at 48 kHz stereo (program 0: look-ahead and limiter on), beside
// a reference doing the same job with the framework's own DSP classes: a three-band
// Linkwitz-Riley split at the same frequencies, a compressor on each band and a limiter on the sum.
#include "AudioBenchmark.h"
#include "ZentorAudioProcessor.h"

#include <juce_dsp/juce_dsp.h>

namespace
{
// The three benchmarks share this rate, and the reference takes it into its filters and dynamics
// through ProcessSpec, so all of them process the same amount of audio per block.
constexpr double sampleRate = 48000.0;
constexpr float noisePeak = 0.5f;

// Program 0's splits: 4980·v² + 20 Hz.
constexpr float lowSplitHz = 4980.0f * 0.25f * 0.25f + 20.0f;
// With program 0's normalised 0.25 and 0.65 the two splits come to 331.25 Hz and about 2124 Hz.
// They are copied by hand from programValues, so a change to that row has to be repeated here.
constexpr float midSplitHz = 4980.0f * 0.65f * 0.65f + 20.0f;

// The same noise every iteration: processing is in place, so each block starts from a copy.
struct StereoSource
{
    // Only source is filled here; work holds no signal until next() has been called.
    explicit StereoSource (int blockSize) : source (2, blockSize), work (2, blockSize)
    {
        harvelin::benchmarking::fillNoise (source.getArrayOfWritePointers(), 2, blockSize, noisePeak);
    }

    // Returns the one shared work buffer, so the next call overwrites the result of the previous
    // block. Without the fresh copy, each block would process the output of the one before. The
    // copy runs inside the block callback of all three benchmarks, so it adds the same work to
    // each.
    juce::AudioBuffer<float>& next()
    {
        for (int c = 0; c < 2; ++c)
            work.copyFrom (c, 0, source, c, 0, source.getNumSamples());
        return work;
    }

    juce::AudioBuffer<float> source, work;
};

void ZentorProcessBlock (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    zentor::ZentorAudioProcessor processor;
    // prepareToPlay is called directly here, with no host to store the rate and block size that
    // getSampleRate and getBlockSize return, so they are set first.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    StereoSource input (blockSize);
    juce::MidiBuffer midi;

    harvelin::benchmarking::runBlocks (state, sampleRate, blockSize, [&]
    {
        auto& buffer = input.next();
        processor.processBlock (buffer, midi);
        // The output is never read by the benchmark. Exposing its pointer and then clobbering
        // memory makes the compiler treat the written samples as used, so it can't drop the
        // processing.
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    });
}

// The same while both splits are automated (a new value every block), so the band filters are
// redesigned every sample: the cost a split sweep adds.
void ZentorProcessBlockWhileSplitsMove (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    zentor::ZentorAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    StereoSource input (blockSize);
    juce::MidiBuffer midi;
    auto& lowSplit = processor.getParameterAt (zentor::lowFreqSplit);
    auto& midSplit = processor.getParameterAt (zentor::midFreqSplit);
    // Counts blocks across the whole run and is captured by reference, so the sweep carries on
    // from one callback to the next.
    int block = 0;

    harvelin::benchmarking::runBlocks (state, sampleRate, blockSize, [&]
    {
        // Rises from 0 to 0.99 in steps of 0.01 and drops back every 100 blocks. Block 150 gives
        // 0.5, hence normalised splits of 0.25 and 0.65, program 0's own values.
        const float sweep = static_cast<float> (block++ % 100) / 100.0f;
        // The low split stays between about 219 and 465 Hz and the mid split between about 1813
        // and 2453 Hz, so the sweep never makes them cross.
        lowSplit.setValueNotifyingHost (0.2f + 0.1f * sweep);
        midSplit.setValueNotifyingHost (0.6f + 0.1f * sweep);
        auto& buffer = input.next();
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    });
}

// Three Linkwitz-Riley bands (the low band also passes an all-pass at the upper split so the
// bands sum in phase), a compressor on each, the sum limited.
class ReferenceCompressor
{
public:
    // blockSize is the capacity of the band buffers; process must not be given a longer buffer.
    explicit ReferenceCompressor (int blockSize)
        : low (2, blockSize), mid (2, blockSize), high (2, blockSize)
    {
        const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (blockSize), 2 };
        // prepare comes before the cutoffs, because the coefficients depend on the sample rate it
        // passes in.
        for (auto* filter : { &lowPass, &lowAllPass, &midLowPass, &highPass1, &highPass2 })
            filter->prepare (spec);

        lowPass.setType (juce::dsp::LinkwitzRileyFilterType::lowpass);
        lowPass.setCutoffFrequency (lowSplitHz);
        lowAllPass.setType (juce::dsp::LinkwitzRileyFilterType::allpass);
        lowAllPass.setCutoffFrequency (midSplitHz);
        highPass1.setType (juce::dsp::LinkwitzRileyFilterType::highpass);
        highPass1.setCutoffFrequency (lowSplitHz);
        midLowPass.setType (juce::dsp::LinkwitzRileyFilterType::lowpass);
        midLowPass.setCutoffFrequency (midSplitHz);
        highPass2.setType (juce::dsp::LinkwitzRileyFilterType::highpass);
        highPass2.setCutoffFrequency (midSplitHz);

        // All three bands get one fixed setting; nothing here is read from programValues.
        for (auto& compressor : compressors)
        {
            compressor.prepare (spec);
            compressor.setThreshold (-14.0f);
            compressor.setRatio (8.0f);
            compressor.setAttack (5.0f);
            compressor.setRelease (50.0f);
        }

        limiter.prepare (spec);
        limiter.setThreshold (-0.5f);
        limiter.setRelease (80.0f);
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        const int n = buffer.getNumSamples();
        for (int c = 0; c < 2; ++c)
        {
            low.copyFrom (c, 0, buffer, c, 0, n);
            mid.copyFrom (c, 0, buffer, c, 0, n);
        }

        // These blocks are views, not copies: processing them writes straight into low, mid, high
        // and the caller's buffer.
        juce::dsp::AudioBlock<float> lowBlock (low), midBlock (mid), highBlock (high), outBlock (buffer);
        // Cutting the views to n samples lets a block shorter than the capacity through and keeps
        // the lengths equal for the sum.
        lowBlock = lowBlock.getSubBlock (0, static_cast<size_t> (n));
        midBlock = midBlock.getSubBlock (0, static_cast<size_t> (n));
        highBlock = highBlock.getSubBlock (0, static_cast<size_t> (n));

        lowPass.process (juce::dsp::ProcessContextReplacing<float> (lowBlock));
        lowAllPass.process (juce::dsp::ProcessContextReplacing<float> (lowBlock));

        // The first high-pass runs once for both upper bands. Its result must be copied to the
        // high band before the mid low-pass overwrites it in place.
        highPass1.process (juce::dsp::ProcessContextReplacing<float> (midBlock));
        highBlock.copyFrom (midBlock);
        midLowPass.process (juce::dsp::ProcessContextReplacing<float> (midBlock));
        highPass2.process (juce::dsp::ProcessContextReplacing<float> (highBlock));

        compressors[0].process (juce::dsp::ProcessContextReplacing<float> (lowBlock));
        compressors[1].process (juce::dsp::ProcessContextReplacing<float> (midBlock));
        compressors[2].process (juce::dsp::ProcessContextReplacing<float> (highBlock));

        // The caller's input is overwritten only here, after both copies of it have been filtered.
        outBlock.replaceWithSumOf (lowBlock, midBlock);
        outBlock.add (highBlock);
        limiter.process (juce::dsp::ProcessContextReplacing<float> (outBlock));
    }

private:
    juce::AudioBuffer<float> low, mid, high;
    juce::dsp::LinkwitzRileyFilter<float> lowPass, lowAllPass, midLowPass, highPass1, highPass2;
    juce::dsp::Compressor<float> compressors[3];
    juce::dsp::Limiter<float> limiter;
};

void ReferenceFrameworkDsp (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    ReferenceCompressor reference (blockSize);
    StereoSource input (blockSize);

    harvelin::benchmarking::runBlocks (state, sampleRate, blockSize, [&]
    {
        // Keeps very small values in the recursive filters from slowing the measurement.
        juce::ScopedNoDenormals noDenormals;
        auto& buffer = input.next();
        reference.process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    });
}
} // namespace

// Each block size becomes a separate run, read back through state.range (0). The same list serves
// all three, so their results can be compared size by size.
BENCHMARK (ZentorProcessBlock)->Apply (harvelin::benchmarking::standardBlockSizes);
BENCHMARK (ZentorProcessBlockWhileSplitsMove)->Apply (harvelin::benchmarking::standardBlockSizes);
BENCHMARK (ReferenceFrameworkDsp)->Apply (harvelin::benchmarking::standardBlockSizes);
