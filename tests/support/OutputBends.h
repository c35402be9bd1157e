#pragma once

// How smoothly a processor's output moves when something changes between two blocks: a 1 kHz
// tone at -12 dBFS through the processor, and the largest bend of the output (its second
// difference, x[n] - 2 x[n-1] + x[n-2]) before the change, just after it and once it has
// settled. A change that reaches the sound in one sample (a gain, a filter design, a switch, a
// delay) shows as a step or a kink many times the tone's own bend; a ramp, fade or glide of a
// few milliseconds adds little to it.

#include "ProcessorHarness.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace harvelin::testsupport
{
struct OutputBends
{
    float before = 0.0f;  // the largest bend over the 4096 samples before the change
    float after = 0.0f;   // over the first 2048 samples after it (and across the change)
    float settled = 0.0f; // over the last 2048 of the 16384 samples after it

    /** The larger steady step, on either side of the change (at least 1e-6). */
    float steady() const noexcept { return std::max ({ before, settled, 1.0e-6f }); }
};

/** Plays the tone through a prepared processor in blocks of blockSize on all its channels: half
    a second (so delays fill and detectors settle), the stretch before, change(), the stretch
    after. Blocks go to the processor as the host calls them (before the change, then after). */
inline OutputBends outputBendsAround (juce::AudioProcessor& processor, double sampleRate, int blockSize,
                                      const std::function<void()>& change, HostCall before = HostCall::process,
                                      HostCall after = HostCall::process)
{
    const int channels = std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    const int warmUp = (int) (sampleRate / 2), stretch = 4096, moved = 16384;
    // The change comes at a block boundary.
    const int changeAt = blockSize * ((warmUp + stretch + blockSize - 1) / blockSize);
    juce::AudioBuffer<float> buffer (channels, changeAt + moved);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto tone = (float) (0.25118864 * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / sampleRate));
        for (int c = 0; c < channels; ++c)
            buffer.setSample (c, i, tone);
    }

    forEachBlock (buffer, blockSize, [&] (juce::AudioBuffer<float>& block, int start)
    {
        if (start == changeAt)
            change();
        hostCallback (processor, block, start >= changeAt ? after : before);
    });

    const auto* x = buffer.getReadPointer (0);
    const auto largestBend = [x] (int from, int to)
    {
        float largest = 0.0f;
        for (int i = from; i < to; ++i)
            largest = std::max (largest, std::abs (x[i] - 2.0f * x[i - 1] + x[i - 2]));
        return largest;
    };
    return { largestBend (changeAt - stretch, changeAt), largestBend (changeAt, changeAt + 2048),
             largestBend (buffer.getNumSamples() - 2048, buffer.getNumSamples()) };
}
} // namespace harvelin::testsupport
