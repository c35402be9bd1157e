#pragma once

// Small signals and a host-like driver for Sarvo's tests.

#include "SarvoAudioProcessor.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>
#include <UniqueTemporaryFolder.h>

namespace sarvo::test
{
using Channels = std::vector<std::vector<float>>;

/** Seeded uniform noise in -peak..peak. */
inline std::vector<float> noise (int numSamples, float peak, std::uint32_t seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-peak, peak);
    std::vector<float> samples ((size_t) numSamples);
    for (auto& s : samples)
        s = distribution (generator);
    return samples;
}

inline std::vector<float> constant (int numSamples, float value)
{
    return std::vector<float> ((size_t) numSamples, value);
}

/** 13 float32 little-endian values, optionally followed by extra 32-bit words. */
inline juce::MemoryBlock stateBlob (const std::array<float, numParameters>& values,
                                    std::initializer_list<std::uint32_t> extraWords = {})
{
    juce::MemoryBlock block;
    for (const float value : values)
    {
        std::uint32_t word = 0;
        std::memcpy (&word, &value, 4);
        const auto le = juce::ByteOrder::swapIfBigEndian (word);
        block.append (&le, 4);
    }
    for (const auto word : extraWords)
    {
        const auto le = juce::ByteOrder::swapIfBigEndian (word);
        block.append (&le, 4);
    }
    return block;
}

inline float floatAt (const juce::MemoryBlock& block, size_t offset)
{
    const auto word = juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + offset);
    float value = 0.0f;
    std::memcpy (&value, &word, 4);
    return value;
}

inline std::int32_t intAt (const juce::MemoryBlock& block, size_t offset)
{
    return (std::int32_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + offset);
}

/** The settings under which Sarvo should change nothing but the quantisation at 2^23 levels:
    both gains 0 dB, full mix and Power, Bit Depth 1, no saturation, Sample Rate at the top,
    no jitter, both filters off, no links. */
inline std::array<float, numParameters> transparentValues()
{
    return { 0.5f, 0.5f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
}

/** A processor whose preset library looks at an empty temporary folder. */
struct ProcessorFixture
{
    explicit ProcessorFixture (const juce::File& folder) : processor (std::make_unique<SarvoAudioProcessor> (folder)) {}

    void prepare (double sampleRate, int blockSize, int numChannels = 2)
    {
        const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        processor->setBusesLayout (layout);
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    /** Values set as a host state (the ramps jump to them). */
    void load (const std::array<float, numParameters>& values)
    {
        const auto blob = stateBlob (values);
        processor->setStateInformation (blob.getData(), (int) blob.getSize());
    }

    void set (int index, float value) { processor->getParameterAt (index).setValueNotifyingHost (value); }
    float get (int index) const { return processor->getParameterAt (index).getValue(); }

    /** Processes the channels in blocks of blockSize; beforeBlock (block index) runs first. */
    Channels process (const Channels& input, int blockSize, const std::function<void (int)>& beforeBlock = {})
    {
        Channels output = input;
        const int numChannels = (int) input.size();
        const int numSamples = (int) input.front().size();
        juce::MidiBuffer midi;
        for (int start = 0, block = 0; start < numSamples; start += blockSize, ++block)
        {
            if (beforeBlock)
                beforeBlock (block);
            const int length = juce::jmin (blockSize, numSamples - start);
            std::vector<float*> pointers;
            for (auto& channel : output)
                pointers.push_back (channel.data() + start);
            juce::AudioBuffer<float> buffer (pointers.data(), numChannels, length);
            processor->processBlock (buffer, midi);
        }
        return output;
    }

    std::unique_ptr<SarvoAudioProcessor> processor;
};

/** A fresh temporary folder, deleted at the end of its scope. */
struct TemporaryFolder
{
    TemporaryFolder()
        : folder (harvelin::testing::createUniqueTemporaryFolder ("sarvo-test"))
    {
        folder.createDirectory();
    }
    ~TemporaryFolder() { folder.deleteRecursively(); }

    juce::File folder;
};
} // namespace sarvo::test
