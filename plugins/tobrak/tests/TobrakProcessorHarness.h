/*
 * Gives the tests a prepared processor with a chosen layout and settings, and runs whole signals
 * through it block by block. Parameters are changed through the same notifying call a host would
 * trigger, either before preparation or from the hook that runs ahead of each block. The processor
 * keeps its state between calls to process, so a second signal continues where the first ended.
 */
#pragma once

// Drives a TobrakAudioProcessor the way a host does: prepare, then blocks of audio with parameter
// changes between blocks.

#include "TobrakAudioProcessor.h"

#include <functional>
#include <memory>
#include <vector>

namespace tobrak::test
{
using Channels = std::vector<std::vector<float>>;

inline void setParameter (TobrakAudioProcessor& processor, int index, float value)
{
    processor.getParameterAt (index).setValueNotifyingHost (value);
}

inline std::unique_ptr<TobrakAudioProcessor> makeProcessor (double sampleRate, int blockSize,
                                                            std::initializer_list<std::pair<int, float>> values = {},
                                                            int numChannels = 2)
{
    auto processor = std::make_unique<TobrakAudioProcessor>();
    const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    processor->setBusesLayout (layout);
    // Set before prepareToPlay, so the starting values are already in place when the processor is
    // prepared.
    for (const auto& [index, value] : values)
        setParameter (*processor, index, value);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

/** Processes the channels in blocks of blockSize samples; beforeBlock (block index) runs before each
    block. Returns the output. */
inline Channels process (TobrakAudioProcessor& processor, const Channels& input, int blockSize,
                         const std::function<void (int)>& beforeBlock = {})
{
    // Processing is in place, so the input is copied first and the caller's signal stays as it was
    // for comparisons.
    Channels output = input;
    const int numChannels = (int) input.size();
    const int numSamples = (int) input.front().size();
    juce::MidiBuffer midi;

    for (int start = 0, block = 0; start < numSamples; start += blockSize, ++block)
    {
        if (beforeBlock)
            beforeBlock (block);

        // The last block is shorter when the length is no multiple of blockSize: 1000 samples in
        // blocks of 256 end with one of 232.
        const int length = juce::jmin (blockSize, numSamples - start);
        std::vector<float*> pointers;
        for (auto& channel : output)
            pointers.push_back (channel.data() + start);
        // The buffer refers to the output's own memory, so processBlock writes straight into it.
        juce::AudioBuffer<float> buffer (pointers.data(), numChannels, length);
        processor.processBlock (buffer, midi);
    }
    return output;
}
} // namespace tobrak::test
