// Real-time safety of Ostrel's processBlock: every call runs inside the RealtimeSanitizer's
// real-time bracket, which ends the process on any allocation, lock or blocking call.
#include "OstrelAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

extern "C"
{
    void __rtsan_init();
    void __rtsan_realtime_enter();
    void __rtsan_realtime_exit();
}

namespace ostrel
{
namespace
{
    class ScriptedPlayHead : public juce::AudioPlayHead
    {
    public:
        juce::Optional<PositionInfo> getPosition() const override { return info; }
        PositionInfo info;
    };

    void processInBracket (OstrelAudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        __rtsan_realtime_enter();
        processor.processBlock (buffer, midi);
        __rtsan_realtime_exit();
    }
} // namespace

TEST (OstrelRealtime, ProcessBlockNeitherAllocatesNorLocks)
{
    __rtsan_init();

    OstrelAudioProcessor processor;
    ScriptedPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, 512);

    std::mt19937 noise (5);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    juce::AudioBuffer<float> buffer (2, 4096);
    juce::MidiBuffer midi;

    // Moving, standing, jumping and pre-rolling transports; tempo changes that switch the delay
    // buffers; parameter changes; block sizes from 0 to longer than announced.
    const int sizes[] = { 512, 1, 0, 4096, 64, 333 };
    const double tempos[] = { 120.0, 87.5, 20.0, 0.0, 240.0, std::nan ("") };
    juce::int64 position = 0;
    for (int round = 0; round < 60; ++round)
    {
        const int n = sizes[round % 6];
        juce::AudioPlayHead::PositionInfo info;
        info.setBpm (tempos[(round / 3) % 6]);
        info.setIsPlaying (round % 7 != 3);
        info.setTimeInSamples (round % 11 == 5 ? position + 100000 : position);
        info.setPpqPosition (round % 13 == 4 ? -2.5 : static_cast<double> (position) / 24000.0);
        playHead.info = info;

        processor.getOstrelParameter (static_cast<ParameterIndex> (round % numParameters))
            .setValueNotifyingHost (0.5f + 0.5f * uniform (noise));

        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, n);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                block.setSample (c, i, uniform (noise));
        processInBracket (processor, block, midi);
        position += n;
    }

    // Table edits and a state restore between blocks.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    processor.getTable (4).fill (1.0f);
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, 256);
    processInBracket (processor, block, midi);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            ASSERT_TRUE (std::isfinite (block.getSample (c, i)));
}
} // namespace ostrel
