/*
 * Builds a prepared processor, moves its parameters, streams whole signals through it block by
 * block, and reads or patches its saved state as raw bytes. Parameter and Learn changes go through
 * the host-notifying setter, and processSignal then runs the blocks that follow them. The
 * processor keeps its state between calls, so consecutive processSignal calls act as one
 * continuous stream. The byte helpers work on a copy of the state, so a patched blob affects a
 * processor only once it is loaded back.
 */
#pragma once

// Helpers for driving NimbelAudioProcessor in process, as a host does.

#include "NimbelAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>
#include <memory>
#include <vector>

namespace nimbel::test
{

/** A prepared processor with the stereo (or mono) layout. */
inline std::unique_ptr<NimbelAudioProcessor> makeProcessor (double sampleRate = 44100.0, int blockSize = 512, int channels = 2)
{
    auto processor = std::make_unique<NimbelAudioProcessor>();
    if (channels == 1)
    {
        // The layout is chosen before prepareToPlay, so preparation already sees one channel in
        // and one out.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::mono());
        layout.outputBuses.add (juce::AudioChannelSet::mono());
        processor->setBusesLayout (layout);
    }
    // prepareToPlay is called directly here and does not itself record the rate and block size in
    // the JUCE base class, so they are stored first.
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

inline void setNormalised (NimbelAudioProcessor& processor, int index, float value)
{
    processor.getNimbelParameter (index).setValueNotifyingHost (value);
}

// Takes the value in the parameter's own units and maps it to 0..1 through its definition row.
inline void setReal (NimbelAudioProcessor& processor, int index, float value)
{
    const auto& row = processor.getNimbelParameter (index).getDefinition();
    setNormalised (processor, index, row.convertTo0to1 (value));
}

/** Processes `input` (one vector per channel) in blocks of blockSize; returns the output. */
inline std::vector<std::vector<float>> processSignal (NimbelAudioProcessor& processor,
                                                      const std::vector<std::vector<float>>& input,
                                                      int blockSize, bool bypassed = false)
{
    // Needs at least one channel, and every channel at least as long as the first, whose length
    // sets the total.
    const int channels = static_cast<int> (input.size());
    const int total = static_cast<int> (input[0].size());
    std::vector<std::vector<float>> output (input.size(), std::vector<float> (input[0].size()));
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < total; start += blockSize)
    {
        // The last block may be short: 1000 samples in blocks of 512 run as 512 and then 488.
        const int n = std::min (blockSize, total - start);
        // The final true keeps the existing allocation when the block shrinks. Old contents need
        // not survive, since each channel is overwritten next.
        buffer.setSize (channels, n, false, false, true);
        for (int c = 0; c < channels; ++c)
            buffer.copyFrom (c, 0, input[static_cast<std::size_t> (c)].data() + start, n);
        if (bypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);
        for (int c = 0; c < channels; ++c)
            std::copy (buffer.getReadPointer (c), buffer.getReadPointer (c) + n,
                       output[static_cast<std::size_t> (c)].begin() + start);
    }
    return output;
}

/** Holds Learn over `noise` (processed in blocks) and releases it with the next block. */
inline void learnNoise (NimbelAudioProcessor& processor, const std::vector<std::vector<float>>& noise, int blockSize)
{
    setNormalised (processor, learnIndex, 1.0f);
    processSignal (processor, noise, blockSize);
    setNormalised (processor, learnIndex, 0.0f);
    // One block of silence carries the release, so no extra noise is fed in after Learn goes off.
    std::vector<std::vector<float>> silence (noise.size(), std::vector<float> (static_cast<std::size_t> (blockSize)));
    processSignal (processor, silence, blockSize);
}

inline std::vector<std::uint8_t> stateOf (NimbelAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto* bytes = static_cast<const std::uint8_t*> (block.getData());
    return { bytes, bytes + block.getSize() };
}

// Assembles four bytes, lowest first, whatever the machine's byte order; offset + 3 must lie
// inside the blob.
inline float floatAt (const std::vector<std::uint8_t>& blob, std::size_t offset)
{
    const std::uint32_t bits = static_cast<std::uint32_t> (blob[offset]) | (static_cast<std::uint32_t> (blob[offset + 1]) << 8)
                             | (static_cast<std::uint32_t> (blob[offset + 2]) << 16) | (static_cast<std::uint32_t> (blob[offset + 3]) << 24);
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

// Inverse of floatAt, overwriting four existing bytes without growing the blob: 1.0f has the bits
// 0x3f800000 and is stored as 00 00 80 3f.
inline void putFloatAt (std::vector<std::uint8_t>& blob, std::size_t offset, float value)
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    for (std::size_t i = 0; i < 4; ++i)
        blob[offset + i] = static_cast<std::uint8_t> ((bits >> (8 * i)) & 0xffu);
}

} // namespace nimbel::test
