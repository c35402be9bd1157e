// Nimbel's processBlock at 48 kHz stereo while it reduces noise (a learned profile), beside the
// same job built from the framework's DSP classes (a 16-band Linkwitz-Riley filterbank of the
// same tree with a noise gate per band), measured in the same run and reported as percent of
// one core.

#include "AudioBenchmark.h"
#include "NimbelAudioProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;

/** One second of input noise, handed out block by block, and a working buffer. */
struct Signal
{
    // The input holds 48000 samples per channel, while the working buffer holds one block. The
    // input must stay at least one block long, because next copies a whole block even just after
    // it wraps.
    explicit Signal (int blockSize)
        : input (numChannels, static_cast<int> (sampleRate)), work (numChannels, blockSize)
    {
        harvelin::benchmarking::fillNoise (input.getArrayOfWritePointers(), numChannels, input.getNumSamples(), 0.25f);
    }

    // Hands out whole blocks: a tail shorter than a block is skipped. At 512 samples, 93 blocks
    // reach position 47616; another would end at 48128, past 48000, so reading restarts at 0.
    void next()
    {
        const int n = work.getNumSamples();
        if (position + n > input.getNumSamples())
            position = 0;
        // Processing works in place, so the block is copied afresh each time. Otherwise each pass
        // would process the output of the one before.
        for (int c = 0; c < numChannels; ++c)
            work.copyFrom (c, 0, input, c, position, n);
        position += n;
    }

    juce::AudioBuffer<float> input, work;
    int position = 0;
};

void nimbelReducing (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    nimbel::NimbelAudioProcessor processor;
    // JUCE's prepareToPlay does not itself update what getSampleRate and getBlockSize return, so
    // the details are set first, as a host would do.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    // Learn half a second of the input noise, then reduce.
    Signal signal (blockSize);
    juce::MidiBuffer midi;
    processor.getNimbelParameter (nimbel::learnIndex).setValueNotifyingHost (1.0f);
    // Integer division keeps to whole blocks: at 512 samples, 24000 / 512 gives 46 blocks, or
    // 23552 samples.
    for (int i = 0; i < static_cast<int> (sampleRate / 2) / blockSize; ++i)
    {
        signal.next();
        processor.processBlock (signal.work, midi);
    }
    processor.getNimbelParameter (nimbel::learnIndex).setValueNotifyingHost (0.0f);
    // One block runs with the switch back at 0 before isLearned is read, so processBlock has seen
    // the change by then and the timed blocks start after the end of learning.
    signal.next();
    processor.processBlock (signal.work, midi);
    if (! processor.isLearned())
        state.SkipWithError ("the processor did not learn");

    // The copy in next is timed too; the reference pays the same cost, so the two results stay
    // comparable. DoNotOptimize and ClobberMemory keep the compiler from dropping output that
    // nothing reads.
    harvelin::benchmarking::runBlocks (state, sampleRate, blockSize, [&] {
        signal.next();
        processor.processBlock (signal.work, midi);
        benchmark::DoNotOptimize (signal.work.getReadPointer (0));
        benchmark::ClobberMemory();
    });
}

/** The reference: the same 16-band tree from the framework's Linkwitz-Riley filters (each split
    giving its low and high outputs, all-passes matching the phases) and a framework noise gate
    on every band, summed back. */
class FrameworkNoiseReducer
{
public:
    void prepare (double rate, int blockSize)
    {
        const juce::dsp::ProcessSpec spec { rate, static_cast<juce::uint32> (blockSize), numChannels };
        const float edges[15] = { 63.2444f, 222.978f, 489.2f, 861.911f, 1341.11f, 1926.8f, 2618.98f, 3417.64f,
                                  4322.8f, 5334.44f, 6452.58f, 7677.2f, 9008.31f, 10445.9f, 11990.0f };
        // Fifteen edges bound 16 bands. Edges 3, 7 and 11 cut the spectrum into four groups, and
        // the other twelve cut each group into four: group 1 lies between 861.911 and 3417.64 Hz
        // and is split at edges 4, 5 and 6.
        coarse.prepare (spec, edges[3], edges[7], edges[11]);
        for (int k = 0; k < 4; ++k)
            fine[static_cast<std::size_t> (k)].prepare (spec, edges[4 * k], edges[4 * k + 1], edges[4 * k + 2]);

        // One buffer channel per band and audio channel, at index band * 2 + c, so the right
        // channel of band 5 is channel 11. Blocks passed to process must not exceed the length set
        // here.
        bands.setSize (16 * numChannels, blockSize);
        for (auto& gate : gates)
        {
            gate.prepare (spec);
            gate.setThreshold (-40.0f);
            gate.setRatio (3.0f);
            gate.setAttack (10.0f);
            gate.setRelease (100.0f);
        }
    }

    // Splits sample by sample into bands, then gates a block at a time, then sums. Filter states
    // carry over between calls, so consecutive blocks must come from one continuous stream.
    void process (juce::AudioBuffer<float>& buffer)
    {
        const int n = buffer.getNumSamples();
        for (int c = 0; c < numChannels; ++c)
        {
            const float* in = buffer.getReadPointer (c);
            for (int i = 0; i < n; ++i)
            {
                const auto coarseBands = coarse.split (c, in[i]);
                for (int k = 0; k < 4; ++k)
                {
                    // Bands are numbered by rising frequency here: k = 2, j = 1 is band 9. The
                    // engine's profile uses a different, group-wise order.
                    const auto sub = fine[static_cast<std::size_t> (k)].split (c, coarseBands[static_cast<std::size_t> (k)]);
                    for (int j = 0; j < 4; ++j)
                        bands.setSample ((4 * k + j) * numChannels + c, i, sub[static_cast<std::size_t> (j)]);
                }
            }
        }

        for (int b = 0; b < 16; ++b)
        {
            // A band's left and right channels are adjacent, so two pointers form a stereo block.
            // The block refers to this memory without copying, and the gate overwrites it.
            float* channels[numChannels] = { bands.getWritePointer (b * numChannels), bands.getWritePointer (b * numChannels + 1) };
            juce::dsp::AudioBlock<float> block (channels, numChannels, static_cast<std::size_t> (n));
            gates[static_cast<std::size_t> (b)].process (juce::dsp::ProcessContextReplacing<float> (block));
        }

        // The bands now hold all that is needed of the input. Since addFrom accumulates, the
        // ungated input would stay in the sum without this.
        buffer.clear();
        for (int b = 0; b < 16; ++b)
            for (int c = 0; c < numChannels; ++c)
                buffer.addFrom (c, 0, bands, b * numChannels + c, 0, n);
    }

private:
    // Three splits in a row at rising frequencies a, b and c. Bands that leave the chain early
    // miss the phase shift of later splits, so all-passes at those frequencies make up for it and
    // the four outputs sum without phase cancellation at the edges.
    struct FourWay
    {
        void prepare (const juce::dsp::ProcessSpec& spec, float a, float b, float c)
        {
            const std::pair<juce::dsp::LinkwitzRileyFilter<float>*, float> designs[] = {
                { &splitA, a }, { &splitB, b }, { &splitC, c }, { &allPassB0, b }, { &allPassC0, c }, { &allPassC1, c },
            };
            for (const auto& [filter, frequency] : designs)
            {
                filter->prepare (spec);
                filter->setCutoffFrequency (frequency);
            }
            // The filters start as low-passes. The splits need no type, as they use the overload
            // that yields low and high outputs together.
            for (auto* filter : { &allPassB0, &allPassC0, &allPassC1 })
                filter->setType (juce::dsp::LinkwitzRileyFilterType::allpass);
        }

        // Outputs rise in frequency: below a, a to b, b to c, above c. The first skips the splits
        // at b and c and so takes both all-passes; the second skips just c. Each call advances the
        // channel's filter states by one sample.
        std::array<float, 4> split (int channel, float x)
        {
            std::array<float, 4> out;
            float low, high, mid, upper;
            splitA.processSample (channel, x, low, high);
            out[0] = allPassC0.processSample (channel, allPassB0.processSample (channel, low));
            splitB.processSample (channel, high, mid, upper);
            out[1] = allPassC1.processSample (channel, mid);
            splitC.processSample (channel, upper, out[2], out[3]);
            return out;
        }

        juce::dsp::LinkwitzRileyFilter<float> splitA, splitB, splitC, allPassB0, allPassC0, allPassC1;
    };

    FourWay coarse;
    std::array<FourWay, 4> fine;
    std::array<juce::dsp::NoiseGate<float>, 16> gates;
    juce::AudioBuffer<float> bands;
};

void frameworkReference (benchmark::State& state)
{
    // Decaying filter and envelope states can become denormal numbers, which many processors
    // handle slowly; flushing them for the whole run keeps that out of the timing.
    juce::ScopedNoDenormals noDenormals;
    const int blockSize = static_cast<int> (state.range (0));
    FrameworkNoiseReducer reducer;
    reducer.prepare (sampleRate, blockSize);
    Signal signal (blockSize);

    harvelin::benchmarking::runBlocks (state, sampleRate, blockSize, [&] {
        signal.next();
        reducer.process (signal.work);
        benchmark::DoNotOptimize (signal.work.getReadPointer (0));
        benchmark::ClobberMemory();
    });
}
} // namespace

// Both benchmarks get the same list of block sizes, so their results can be compared size by size.
BENCHMARK (nimbelReducing)->Apply (harvelin::benchmarking::standardBlockSizes);
BENCHMARK (frameworkReference)->Apply (harvelin::benchmarking::standardBlockSizes);
