#pragma once

// Drives an audio processor in process the way a host does: main buses of one or two channels,
// the rate and block size announced before prepareToPlay, audio in consecutive blocks with
// automation or state loads between them, the host's bypass call; with a millisecond clock the
// test sets by hand and the four-character codes hosts use as ids.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace harvelin::testsupport
{
/** Audio as one vector of samples per channel. */
using Channels = std::vector<std::vector<float>>;

/** Mono for one channel, stereo for two, discrete channels otherwise. */
inline juce::AudioChannelSet channelSet (int numChannels)
{
    if (numChannels == 1)
        return juce::AudioChannelSet::mono();
    if (numChannels == 2)
        return juce::AudioChannelSet::stereo();
    return juce::AudioChannelSet::discreteChannels (numChannels);
}

/** One main input bus of the input set and one main output bus of the output set. */
inline juce::AudioProcessor::BusesLayout mainBuses (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

/** One main input bus of inputChannels and one main output bus of outputChannels. */
inline juce::AudioProcessor::BusesLayout mainBuses (int inputChannels, int outputChannels)
{
    return mainBuses (channelSet (inputChannels), channelSet (outputChannels));
}

/** Main buses of numChannels in and out: 1 mono, 2 stereo. */
inline juce::AudioProcessor::BusesLayout mainBuses (int numChannels)
{
    return mainBuses (numChannels, numChannels);
}

/** What a host does before playback, and again whenever the rate or block size change: it
    announces both, then calls prepareToPlay. The layout stays as it is. */
inline void prepare (juce::AudioProcessor& processor, double sampleRate, int blockSize)
{
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

/** Puts the processor on the layout first, then prepares it as above. A layout the processor
    refuses fails the test and prepares nothing; returns whether it was taken. */
inline bool prepare (juce::AudioProcessor& processor, double sampleRate, int blockSize,
                     const juce::AudioProcessor::BusesLayout& layout)
{
    if (! processor.setBusesLayout (layout))
    {
        ADD_FAILURE() << "the processor refuses the layout " << layout.getMainInputChannelSet().getDescription()
                      << " -> " << layout.getMainOutputChannelSet().getDescription();
        return false;
    }
    prepare (processor, sampleRate, blockSize);
    return true;
}

/** A Processor made from the arguments, on the layout, prepared at sampleRate for blockSize. */
template <typename Processor, typename... Arguments>
std::unique_ptr<Processor> makePrepared (double sampleRate, int blockSize, const juce::AudioProcessor::BusesLayout& layout,
                                         Arguments&&... arguments)
{
    auto processor = std::make_unique<Processor> (std::forward<Arguments> (arguments)...);
    prepare (*processor, sampleRate, blockSize, layout);
    return processor;
}

/** The same on main buses of numChannels in and out (1 mono, 2 stereo). */
template <typename Processor, typename... Arguments>
std::unique_ptr<Processor> makePrepared (double sampleRate, int blockSize, int numChannels, Arguments&&... arguments)
{
    return makePrepared<Processor> (sampleRate, blockSize, mainBuses (numChannels), std::forward<Arguments> (arguments)...);
}

/** Sets a parameter, by its index among the processor's parameters, as host automation does. */
inline void setParameter (juce::AudioProcessor& processor, int index, float normalisedValue)
{
    processor.getParameters()[index]->setValueNotifyingHost (normalisedValue);
}

//==============================================================================
/** How the host calls the processor for a block: its processing, or the host's bypass
    (processBlockBypassed). */
enum class HostCall
{
    process,
    bypass
};

/** One audio callback of the host on block. */
inline void hostCallback (juce::AudioProcessor& processor, juce::AudioBuffer<float>& block,
                          HostCall call = HostCall::process)
{
    juce::MidiBuffer midi;
    if (call == HostCall::bypass)
        processor.processBlockBypassed (block, midi);
    else
        processor.processBlock (block, midi);
}

/** Calls perBlock (block, firstSample) on consecutive pieces of buffer, blockSize samples long
    but for the last. Each piece refers to the buffer's own samples, so what the processor writes
    into it lands in buffer. */
template <typename PerBlock>
void forEachBlock (juce::AudioBuffer<float>& buffer, int blockSize, PerBlock&& perBlock)
{
    const int step = std::max (1, blockSize);
    for (int start = 0; start < buffer.getNumSamples(); start += step)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                        std::min (step, buffer.getNumSamples() - start));
        perBlock (block, start);
    }
}

/** Runs before each block with the block's index: automation, a state load, extra calls. */
using BeforeBlock = std::function<void (int block)>;

/** Processes buffer in place in blocks of blockSize, one host callback each; beforeBlock runs
    before every block. */
inline void processInBlocks (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer, int blockSize,
                             const BeforeBlock& beforeBlock = {}, HostCall call = HostCall::process)
{
    int index = 0;
    forEachBlock (buffer, blockSize, [&] (juce::AudioBuffer<float>& block, int)
    {
        if (beforeBlock)
            beforeBlock (index);
        ++index;
        hostCallback (processor, block, call);
    });
}

/** The same on channels held as vectors (all of one length); returns the output. */
inline Channels processInBlocks (juce::AudioProcessor& processor, Channels channels, int blockSize,
                                 const BeforeBlock& beforeBlock = {}, HostCall call = HostCall::process)
{
    std::vector<float*> pointers;
    for (auto& channel : channels)
        pointers.push_back (channel.data());
    const int numSamples = channels.empty() ? 0 : static_cast<int> (channels.front().size());
    juce::AudioBuffer<float> buffer (pointers.data(), static_cast<int> (pointers.size()), numSamples);
    processInBlocks (processor, buffer, blockSize, beforeBlock, call);
    return channels;
}

/** Processes numSamples of silence on every channel of the layout, in blocks of blockSize:
    lets ramps settle, moves a transport on. */
inline void processSilence (juce::AudioProcessor& processor, int numSamples, int blockSize)
{
    juce::AudioBuffer<float> silence (std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()),
                                      numSamples);
    silence.clear();
    processInBlocks (processor, silence, blockSize);
}

//==============================================================================
/** A millisecond clock the test sets by hand, for processors that read the time through a
    function they are given (a `juce::uint32 (*)()` such as juce::Time::getMillisecondCounter):
    hand them &FakeClock::now. There is one such clock in a test program; a test sets it before
    it relies on it. */
class FakeClock
{
public:
    static juce::uint32 now() noexcept { return milliseconds.load(); }
    static void set (juce::uint32 time) noexcept { milliseconds.store (time); }
    static void advance (juce::uint32 duration) noexcept { milliseconds.fetch_add (duration); }

private:
    static inline std::atomic<juce::uint32> milliseconds { 100000 };
};

/** The 32-bit code of four characters, the first in the highest byte: how hosts read plug-in
    and AAX ids. */
constexpr juce::int32 fourCharacterCode (const char (&code)[5]) noexcept
{
    return static_cast<juce::int32> ((static_cast<juce::uint32> (static_cast<unsigned char> (code[0])) << 24)
                                     | (static_cast<juce::uint32> (static_cast<unsigned char> (code[1])) << 16)
                                     | (static_cast<juce::uint32> (static_cast<unsigned char> (code[2])) << 8)
                                     | static_cast<juce::uint32> (static_cast<unsigned char> (code[3])));
}
} // namespace harvelin::testsupport
