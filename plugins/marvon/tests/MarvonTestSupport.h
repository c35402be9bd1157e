#pragma once

// Helpers shared by Marvon's tests: driving the engine, the design's timing of a tap worked out
// independently in double precision, and the family's test signals.

#include "MarvonAudioProcessor.h"

#include <TestSignals.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace marvon::test
{
using harvelin::testsupport::allFinite;
using harvelin::testsupport::noise;
using harvelin::testsupport::pi;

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
inline void runEngine (MarvonProcessor& engine, std::vector<float>& left, std::vector<float>& right, int blockSize);

/** Runs the engine on silence for as long as a click-free move takes (5 ms) and a frame more: a
    running tap's new delay time or pre-delay waits that long for the tap to fade out. */
inline void runThroughFade (MarvonProcessor& engine)
{
    const size_t frames = (size_t) harvelin::plugin::shortFadeSamples (engine.getSampleRate()) + 1;
    std::vector<float> left (frames, 0.0f), right (frames, 0.0f);
    runEngine (engine, left, right, 256);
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
} // namespace marvon::test
