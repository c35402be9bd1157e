#pragma once

// Small signals and a processor fixture for Lumeno's tests, over the shared processor harness,
// signals and temporary folder.

#include "LumenoAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>
#include <ProcessorHarness.h>
#include <TestSignals.h>
#include <UniqueTemporaryFolder.h>

#include <cmath>
#include <vector>

namespace lumeno::test
{
using Channel = std::vector<float>;
using harvelin::testing::TemporaryFolder;
using harvelin::testsupport::Channels;
using harvelin::testsupport::noise;
using harvelin::testsupport::sine;

/** A kick-like hit: a 400 Hz tone with a 30 ms exponential decay, after `delay` silent samples. */
inline Channel kickBurst (int length, int delay, double sampleRate, double amplitude = 0.9)
{
    Channel out ((size_t) length, 0.0f);
    for (int i = delay; i < length; ++i)
    {
        const double t = (i - delay) / sampleRate;
        out[(size_t) i] = (float) (amplitude * std::exp (-t / 0.03) * std::sin (2.0 * juce::MathConstants<double>::pi * 400.0 * t));
    }
    return out;
}

/** A processor on a preset folder of the test's own, driven as a host drives it. */
struct ProcessorFixture
{
    explicit ProcessorFixture (const juce::File& presetFolder) : processor (presetFolder) {}

    /** Prepares at rate for block on the layout the processor has. */
    void prepare (double rate, int block)
    {
        sampleRate = rate;
        harvelin::testsupport::prepare (processor, rate, block);
    }

    void set (int index, float normalised) { harvelin::testsupport::setParameter (processor, index, normalised); }

    void setReal (int index, float real)
    {
        auto& parameter = processor.getParameterAt (index);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (real));
    }

    /** Processes the channels in blocks of blockSize; returns the output. */
    Channels process (const Channels& input, int blockSize)
    {
        return harvelin::testsupport::processInBlocks (processor, input, blockSize);
    }

    LumenoAudioProcessor processor;
    double sampleRate = 0.0;
};
} // namespace lumeno::test
