#pragma once

// What Marvon's processor tests share: the family's processor harness (prepared processors,
// blocks, host-side parameter writes, a clock the tests move by hand, four-character codes), the
// programs' global rows as written, a notification counter, test signals and comparisons.

#include "MarvonTestSupport.h"

#include <ProcessorHarness.h>
#include <StateBlobs.h>

#include <cstring>
#include <limits>
#include <memory>

namespace marvon::test
{
using harvelin::testsupport::blobOf;
using harvelin::testsupport::FakeClock;
using harvelin::testsupport::floatAt;
using harvelin::testsupport::fourCharacterCode;
using harvelin::testsupport::HostCall;
using harvelin::testsupport::mainBuses;
using harvelin::testsupport::prepare;
using harvelin::testsupport::processInBlocks;
using harvelin::testsupport::restore;
using harvelin::testsupport::setParameter;
using harvelin::testsupport::stateOf;

/** A processor on stereo main buses, prepared at sampleRate for blockSize; with the given
    program-change clock (&FakeClock::now), or the system's. */
inline std::unique_ptr<MarvonAudioProcessor> makeProcessor (double sampleRate, int blockSize,
                                                            MarvonAudioProcessor::MillisecondClock clock = nullptr)
{
    return harvelin::testsupport::makePrepared<MarvonAudioProcessor> (sampleRate, blockSize, mainBuses (2), clock);
}

/** Normalised value of every parameter. */
inline std::vector<float> currentValues (MarvonAudioProcessor& processor)
{
    std::vector<float> values;
    for (int i = 0; i < numParameters; ++i)
        values.push_back (processor.getParameterAt (i).get());
    return values;
}

/** A program's global row as written, in natural units. */
struct GlobalRow
{
    const char* name;
    double mix, lowSplit, midSplit, lowGain, midGain, highGain, zoom;
};

inline const GlobalRow programRows[6] = {
    { "Bright Ambience", 0.518, 360.25446, 3741.4175, 0.843909, 1.219804, 0.355819, 0.1 },
    { "Nice Hall", 0.698899, 957.66486, 4957.7417, 1.129323, 1.908705, 0.644844, 0.114949 },
    { "Robotizer", 0.473601, 505.86655, 2935.691, 1.221911, 1.625804, 0.418819, 0.0 },
    { "Sheep Spring Reverb", 0.543201, 1940.247, 3620.5251, 0.0, 2.0, 0.0, 0.1 },
    { "Small Drum Booth", 0.495201, 290.5371, 4668.9033, 0.971002, 1.387806, 0.922821, 0.081 },
    { "Small Complex Room", 0.845852, 1288.6333, 5684.9165, 1.185649, 1.923935, 0.824165, 1.0 },
};

/** Normalised values of a program's globals, from the design's normalisation. */
inline std::vector<double> normalisedGlobals (const GlobalRow& row)
{
    return { row.mix,
             std::sqrt ((row.lowSplit - 20.0) / 9080.0),
             std::sqrt ((row.midSplit - 20.0) / 9080.0),
             row.lowGain / 2.0,
             row.midGain / 2.0,
             row.highGain / 2.0,
             row.zoom };
}

/** Counts the parameter notifications listeners and host receive. */
struct NotificationCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++count; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    int count = 0;
};

inline void switchOffAllTaps (MarvonAudioProcessor& processor)
{
    for (int k = 0; k < 50; ++k)
        setParameter (processor, tapParameter (k, MarvonProcessor::tapActive), 0.0f);
}

/** Two channels of seeded noise of peak 0.5: seed on the left, seed + 1 on the right. */
inline juce::AudioBuffer<float> stereoNoise (int n, unsigned seed)
{
    return harvelin::testsupport::bufferOf ({ noise (n, 0.5f, seed), noise (n, 0.5f, seed + 1) });
}

/** The same channels and samples, bit for bit. */
inline bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}
} // namespace marvon::test
