#pragma once

// Helpers shared by Marvon's tests: driving the engine and the processor, test signals, and the
// design's timing of a tap worked out independently in double precision.

#include "MarvonAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace marvon::test
{
constexpr double pi = 3.141592653589793238462643383279502884;

/** Engine type of field j of tap k. */
constexpr int tapType (int tap, int field) { return 7 + 7 * tap + field; }

/** Every tap silent, unit band gains, the given mix: a clean engine to switch single taps on. */
inline void silenceAllTaps (MarvonProcessor& engine, float mix)
{
    engine.setParameter (0, mix);
    for (int type = 3; type <= 5; ++type)
        engine.setParameter (type, 1.0f);
    for (int k = 0; k < MarvonProcessor::numTaps; ++k)
        engine.setParameter (tapType (k, MarvonProcessor::tapActive), 0.0f);
}

struct TapSetting
{
    float pan = 0.0f;
    float highCutGain = 1.0f;
    float feedback = 0.0f;
    float predelaySeconds = 0.0f;
    float delaySeconds = 0.01f;
    float active = 1.0f;
    float predelayGain = 1.0f;
};

inline void setTap (MarvonProcessor& engine, int tap, const TapSetting& s)
{
    const float values[7] = { s.pan, s.highCutGain, s.feedback, s.predelaySeconds, s.delaySeconds, s.active, s.predelayGain };
    for (int j = 0; j < 7; ++j)
        engine.setParameter (tapType (tap, j), values[j]);
}

/** Runs the engine on separate left and right signals, in blocks of blockSize frames. */
inline void runEngine (MarvonProcessor& engine, std::vector<float>& left, std::vector<float>& right, int blockSize = 256)
{
    std::vector<float> frames (2 * (size_t) blockSize);
    for (size_t start = 0; start < left.size(); start += (size_t) blockSize)
    {
        const int n = (int) std::min ((size_t) blockSize, left.size() - start);
        for (int i = 0; i < n; ++i)
        {
            frames[2 * (size_t) i] = left[start + (size_t) i];
            frames[2 * (size_t) i + 1] = right[start + (size_t) i];
        }
        engine.process (frames.data(), n * 8, n);
        for (int i = 0; i < n; ++i)
        {
            left[start + (size_t) i] = frames[2 * (size_t) i];
            right[start + (size_t) i] = frames[2 * (size_t) i + 1];
        }
    }
}

/** The design's timing of a tap's pre-delay, from its formulas: a line of C = floor(p fs + 100)
    samples whose read position is floor(C / 2) ahead of the write position delays by
    C - floor(C / 2) - floor(e) samples, e = depth sin(2 pi floor(phase) / 4096) at the LFO phase
    of that frame; the phase starts at 0 and grows by rate / fs x 4096 each frame the tap runs. */
struct PredelayTiming
{
    PredelayTiming (double fs, int tap, double predelaySeconds)
    {
        const auto& m = MarvonProcessor::tapModulation[tap];
        depth = m.depthSamples;
        increment = (double) (m.rateHz / (float) fs * 4096.0f);
        length = (int) std::floor (std::min (predelaySeconds, 1.0) * fs + 100.0);
    }

    /** The delay of this frame, in samples; then the LFO moves on by a frame. */
    int next()
    {
        const float e = depth * std::sin (2.0f * (float) pi * (float) std::floor (phase) / 4096.0f);
        phase += increment;
        if (phase >= 4096.0)
            phase -= 4096.0;
        return length - length / 2 - (int) std::floor (e);
    }

    float depth;
    double increment;
    double phase = 0.0;
    int length;
};

/** Seeded noise of the given peak. */
inline std::vector<float> noise (size_t n, float peak, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-peak, peak);
    std::vector<float> out (n);
    for (auto& x : out)
        x = distribution (generator);
    return out;
}

//==============================================================================
/** A processor prepared at sampleRate for blockSize. */
inline std::unique_ptr<MarvonAudioProcessor> makeProcessor (double sampleRate, int blockSize,
                                                            MarvonAudioProcessor::MillisecondClock clock = nullptr)
{
    auto processor = std::make_unique<MarvonAudioProcessor> (clock);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

/** Processes signal (any channel count) in place, in blocks of blockSize. */
inline void processInBlocks (juce::AudioProcessor& processor, juce::AudioBuffer<float>& signal, int blockSize)
{
    juce::AudioBuffer<float> block (signal.getNumChannels(), std::max (1, blockSize));
    juce::MidiBuffer midi;
    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        const int n = std::min (blockSize, signal.getNumSamples() - start);
        block.setSize (signal.getNumChannels(), n, false, false, true);
        for (int c = 0; c < signal.getNumChannels(); ++c)
            block.copyFrom (c, 0, signal, c, start, n);
        processor.processBlock (block, midi);
        for (int c = 0; c < signal.getNumChannels(); ++c)
            signal.copyFrom (c, start, block, c, 0, n);
    }
}

inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}

/** Normalised value of every parameter. */
inline std::vector<float> currentValues (MarvonAudioProcessor& processor)
{
    std::vector<float> values;
    for (int i = 0; i < numParameters; ++i)
        values.push_back (processor.getParameterAt (i).get());
    return values;
}
} // namespace marvon::test
