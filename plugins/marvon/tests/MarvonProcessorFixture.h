#pragma once

// What Marvon's processor tests share: a clock the tests move by hand, the programs' global rows
// as written, host-side parameter writes, a notification counter, test signals and comparisons.

#include "MarvonTestSupport.h"

#include <StateBlobs.h>

#include <atomic>
#include <cstring>
#include <limits>

namespace marvon::test
{
using harvelin::testsupport::blobOf;

/** A clock the tests move by hand. */
inline std::atomic<juce::uint32> fakeNow { 100000 };
inline juce::uint32 fakeClock() { return fakeNow.load(); }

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

/** A parameter change as the host makes it. */
inline void setParameter (MarvonAudioProcessor& processor, int index, float value)
{
    processor.getParameterAt (index).setValueNotifyingHost (value);
}

inline void switchOffAllTaps (MarvonAudioProcessor& processor)
{
    for (int k = 0; k < 50; ++k)
        setParameter (processor, tapParameter (k, MarvonProcessor::tapActive), 0.0f);
}

inline juce::AudioBuffer<float> stereoNoise (int n, unsigned seed)
{
    juce::AudioBuffer<float> buffer (2, n);
    const auto left = noise ((size_t) n, 0.5f, seed), right = noise ((size_t) n, 0.5f, seed + 1);
    for (int i = 0; i < n; ++i)
    {
        buffer.setSample (0, i, left[(size_t) i]);
        buffer.setSample (1, i, right[(size_t) i]);
    }
    return buffer;
}

/** A four-character code, first character in the highest byte. */
inline juce::int32 fourCharCode (const char* text)
{
    return (juce::int32) (((juce::uint32) (juce::uint8) text[0] << 24) | ((juce::uint32) (juce::uint8) text[1] << 16)
                          | ((juce::uint32) (juce::uint8) text[2] << 8) | (juce::uint32) (juce::uint8) text[3]);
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
