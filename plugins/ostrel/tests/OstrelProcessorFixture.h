#pragma once

// What Ostrel's processor tests share: a play head the test moves by hand, the state blob built
// from its layout, and a run of audio under a playing transport; with the shared processor
// harness, signals and state blobs.

#include "OstrelAudioProcessor.h"

#include <ProcessorHarness.h>
#include <StateBlobs.h>
#include <TestSignals.h>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace ostrel::test
{
using harvelin::testsupport::amplitudeAt;
using harvelin::testsupport::hostCallback;
using harvelin::testsupport::impulse;
using harvelin::testsupport::mainBuses;
using harvelin::testsupport::prepare;
using harvelin::testsupport::processInBlocks;
using harvelin::testsupport::processSilence;
using harvelin::testsupport::restore;
using harvelin::testsupport::sine;
using harvelin::testsupport::stateOf;

constexpr int stateBytes = 14784;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

/** A host transport the test moves by hand. Which position fields the host fills in is chosen
    per test (quarter notes, samples, seconds). */
class TestPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return info; }

    /** Puts the transport at sample `position` at `bpm`, filling the fields asked for. */
    void place (juce::int64 position, double bpm, double rate, bool playing,
                bool withSamples = true, bool withSeconds = true, bool withPpq = true)
    {
        info = PositionInfo();
        info.setBpm (bpm);
        info.setIsPlaying (playing);
        if (withSamples)
            info.setTimeInSamples (position);
        if (withSeconds)
            info.setTimeInSeconds (static_cast<double> (position) / rate);
        if (withPpq)
            info.setPpqPosition (static_cast<double> (position) / rate * bpm / 60.0);
    }

    PositionInfo info;
};

//==============================================================================
/** The state blob, built from the layout: five tables of 736 floats (volume, high-cut, low-cut,
    glitch, delay send), 13 parameter values, grid, page, width; little-endian. */
struct StateImage
{
    float tables[5][736];
    float parameters[13];
    int32_t grid = 0, page = 0;
    float width = 60.0f;

    static StateImage defaults()
    {
        StateImage s;
        const float flat[5] = { 1.0f, 1.0f, 0.0f, 1.0f, 0.0f };
        for (int t = 0; t < 5; ++t)
            for (auto& v : s.tables[t])
                v = flat[t];
        const float defaultsList[13] = { 0.428571f, 0.25f, 0.350667f, 0.323f, 0.265333f, 0.707667f, 0.21f,
                                         0.0f, 0.502667f, 0.0f, 0.509333f, 0.489667f, 1.0f };
        std::memcpy (s.parameters, defaultsList, sizeof (defaultsList));
        return s;
    }

    juce::MemoryBlock toBlob() const
    {
        juce::MemoryOutputStream out;
        for (const auto& table : tables)
            for (float v : table)
                out.writeFloat (v);
        for (float v : parameters)
            out.writeFloat (v);
        out.writeInt (grid);
        out.writeInt (page);
        out.writeFloat (width);
        return out.getMemoryBlock();
    }
};

/** Puts the processor on the play head and prepares it at rate for blockSize, as a host does
    before it plays. */
inline void prepareOnPlayHead (OstrelAudioProcessor& processor, TestPlayHead& playHead, double rate = 44100.0,
                               int blockSize = 512)
{
    processor.setPlayHead (&playHead);
    prepare (processor, rate, blockSize);
}

/** Runs `input` (mono, fed to both channels) through the processor with a transport that plays
    from 0 at 120 bpm, in blocks of `blockSize`; returns the left output. */
inline std::vector<float> run (OstrelAudioProcessor& processor, TestPlayHead& playHead, const std::vector<float>& input,
                               double rate, int blockSize = 512)
{
    return processInBlocks (processor, { input, input }, blockSize, [&] (int block)
    {
        playHead.place (static_cast<juce::int64> (block) * blockSize, 120.0, rate, true);
    })[0];
}
} // namespace ostrel::test
