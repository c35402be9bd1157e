#pragma once

// What Sarvo's tests share: the shared processor harness, signals and state blobs, the setting
// under which Sarvo changes nothing but the quantisation, and a processor on a preset folder of
// the test's own.

#include "SarvoAudioProcessor.h"

#include <ProcessorHarness.h>
#include <StateBlobs.h>
#include <TestSignals.h>
#include <UniqueTemporaryFolder.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace sarvo::test
{
using harvelin::testing::TemporaryFolder;
using harvelin::testsupport::Channels;
using harvelin::testsupport::floatAt;
using harvelin::testsupport::intAt;
using harvelin::testsupport::noise;

inline std::vector<float> constant (int numSamples, float value)
{
    return std::vector<float> ((size_t) numSamples, value);
}

/** 13 float32 little-endian values, optionally followed by extra 32-bit words. */
inline juce::MemoryBlock stateBlob (const std::array<float, numParameters>& values,
                                    std::initializer_list<std::uint32_t> extraWords = {})
{
    return harvelin::testsupport::blobOf ({ values.begin(), values.end() }, extraWords);
}

/** The settings under which Sarvo should change nothing but the quantisation at 2^23 levels:
    both gains 0 dB, full mix and Power, Bit Depth 1, no saturation, Sample Rate at the top,
    no jitter, both filters off, no links. */
inline std::array<float, numParameters> transparentValues()
{
    return { 0.5f, 0.5f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
}

/** A processor whose preset library looks at the given (empty) folder. */
struct ProcessorFixture
{
    explicit ProcessorFixture (const juce::File& folder) : processor (std::make_unique<SarvoAudioProcessor> (folder)) {}

    void prepare (double sampleRate, int blockSize, int numChannels = 2)
    {
        harvelin::testsupport::prepare (*processor, sampleRate, blockSize, harvelin::testsupport::mainBuses (numChannels));
    }

    /** Values set as a host state (the ramps jump to them). */
    void load (const std::array<float, numParameters>& values) { harvelin::testsupport::restore (*processor, stateBlob (values)); }

    void set (int index, float value) { harvelin::testsupport::setParameter (*processor, index, value); }
    float get (int index) const { return processor->getParameterAt (index).getValue(); }

    /** Processes the channels in blocks of blockSize; beforeBlock (block index) runs first. */
    Channels process (const Channels& input, int blockSize, const harvelin::testsupport::BeforeBlock& beforeBlock = {})
    {
        return harvelin::testsupport::processInBlocks (*processor, input, blockSize, beforeBlock);
    }

    std::unique_ptr<SarvoAudioProcessor> processor;
};
} // namespace sarvo::test
