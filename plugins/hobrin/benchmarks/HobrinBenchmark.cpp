// Cost of Hobrin's processBlock at 48 kHz stereo, as percent of one core (processing time over
// the audio time of the block), beside a reference in the same run: the same four-band split
// built from the framework's Linkwitz-Riley filters.
#include "HobrinAudioProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <benchmark/benchmark.h>

#include <random>

namespace
{
constexpr double sampleRate = 48000.0;

void reportCorePercent (benchmark::State& state, int blockSize)
{
    const double audioSeconds = static_cast<double> (state.iterations()) * blockSize / sampleRate;
    state.counters["core%"] = benchmark::Counter (audioSeconds / 100.0,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

juce::AudioBuffer<float> noise (int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    std::mt19937 generator (1234u);
    std::uniform_real_distribution<float> distribution (-0.5f, 0.5f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (c, i, distribution (generator));
    return buffer;
}

// An instance with its default settings (first of its group: band 1 on, so the full split runs).
void HobrinProcessBlock (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    hobrin::HobrinAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    const auto input = noise (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[blockSize - 1]);
    }
    reportCorePercent (state, blockSize);
}

// The worst case: a crossover automated every block, so that every sample redesigns its sections.
void HobrinProcessBlockWhileCrossoverMoves (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    hobrin::HobrinAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    const auto input = noise (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    auto* crossover = processor.getParameters()[1];
    int block = 0;
    for (auto _ : state)
    {
        crossover->setValue ((block++ & 1) != 0 ? 0.2f : 0.25f);
        buffer.makeCopyOf (input, true);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[blockSize - 1]);
    }
    reportCorePercent (state, blockSize);
}

// The same band structure from the framework's filters: band 1 = AP(f3) AP(f2) LP(f1), the
// remaining bands split off HP(f1) at f2 and f3; band 1 is summed to the output as above.
void FrameworkLinkwitzRileyReference (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    using Filter = juce::dsp::LinkwitzRileyFilter<float>;
    Filter split1, split2, split3, allPass2, allPass3OfBand1, allPass3OfBand2;
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) blockSize, 2 };
    for (auto* f : { &split1, &split2, &split3, &allPass2, &allPass3OfBand1, &allPass3OfBand2 })
        f->prepare (spec);
    split1.setCutoffFrequency (160.0f);
    split2.setCutoffFrequency (1000.0f);
    split3.setCutoffFrequency (5000.0f);
    allPass2.setType (juce::dsp::LinkwitzRileyFilterType::allpass);
    allPass2.setCutoffFrequency (1000.0f);
    for (auto* f : { &allPass3OfBand1, &allPass3OfBand2 })
    {
        f->setType (juce::dsp::LinkwitzRileyFilterType::allpass);
        f->setCutoffFrequency (5000.0f);
    }

    const auto input = noise (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        for (int c = 0; c < 2; ++c)
        {
            float* x = buffer.getWritePointer (c);
            for (int i = 0; i < blockSize; ++i)
            {
                float low1, high1, low2, high2, low3, high3;
                split1.processSample (c, x[i], low1, high1);
                const float band1 = allPass3OfBand1.processSample (c, allPass2.processSample (c, low1));
                split2.processSample (c, high1, low2, high2);
                const float band2 = allPass3OfBand2.processSample (c, low2);
                split3.processSample (c, high2, low3, high3);
                benchmark::DoNotOptimize (band2);
                benchmark::DoNotOptimize (low3);
                benchmark::DoNotOptimize (high3);
                x[i] = band1;
            }
        }
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[blockSize - 1]);
    }
    reportCorePercent (state, blockSize);
}
} // namespace

BENCHMARK (HobrinProcessBlock)->Arg (64)->Arg (256)->Arg (1024);
BENCHMARK (HobrinProcessBlockWhileCrossoverMoves)->Arg (256);
BENCHMARK (FrameworkLinkwitzRileyReference)->Arg (256);
