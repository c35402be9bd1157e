#pragma once

// Helpers for driving NimbelAudioProcessor in process, as a host does, over the shared processor
// harness, signals and state blobs.

#include "NimbelAudioProcessor.h"

#include <ProcessorHarness.h>
#include <StateBlobs.h>
#include <TestSignals.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace nimbel::test
{
using harvelin::testsupport::floatAt;
using harvelin::testsupport::noise;
using harvelin::testsupport::putFloatAt;

/** A prepared processor with the stereo (or mono) layout. */
inline std::unique_ptr<NimbelAudioProcessor> makeProcessor (double sampleRate = 44100.0, int blockSize = 512, int channels = 2)
{
    return harvelin::testsupport::makePrepared<NimbelAudioProcessor> (sampleRate, blockSize, channels);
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

/** Processes `input` (one vector per channel) in blocks of blockSize, through the host's bypass
    when asked; returns the output. */
inline std::vector<std::vector<float>> processSignal (NimbelAudioProcessor& processor,
                                                      const std::vector<std::vector<float>>& input,
                                                      int blockSize, bool bypassed = false)
{
    using harvelin::testsupport::HostCall;
    return harvelin::testsupport::processInBlocks (processor, input, blockSize, {}, bypassed ? HostCall::bypass : HostCall::process);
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
    return harvelin::testsupport::bytesOf (harvelin::testsupport::stateOf (processor));
}
} // namespace nimbel::test
