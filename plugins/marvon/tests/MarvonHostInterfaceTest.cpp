// What a host asks of Marvon's processor besides audio: layouts, AAX ids, name, MIDI, editor,
// channel names and tail.
#include "MarvonProcessorFixture.h"

namespace marvon::test
{
// A refused layout only has to return false here. Mono in with stereo out is also run through the
// processor, since its second output channel has no input of its own to pass on.
TEST (MarvonLayouts, StereoOrMonoInWithStereoOutAndMonoFeedsBothSides)
{
    MarvonAudioProcessor processor;
    struct Case
    {
        juce::AudioChannelSet input, output;
        bool accepted;
    };
    const Case cases[] = {
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), false },
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false },
        { juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::stereo(), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (mainBuses (c.input, c.output)), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();

    // Mono in: the dry input on both sides, and the taps hear it too.
    ASSERT_TRUE (prepare (processor, 48000.0, 256, mainBuses (1, 2)));
    // At mix 0 the dry gain cos(mix * pi / 2) is exactly 1, so with the taps off the output can be
    // compared bit for bit.
    setParameter (processor, mixParameter, 0.0f);
    switchOffAllTaps (processor);

    auto audio = stereoNoise (1024, 4);
    // Processing happens in place, so the mono input is copied out first. Channel 1 of the buffer
    // starts with noise that the processor has to overwrite with channel 0.
    juce::AudioBuffer<float> input (1, 1024);
    input.copyFrom (0, 0, audio, 0, 0, 1024);
    processInBlocks (processor, audio, 256);
    for (int i = 0; i < 1024; ++i)
    {
        ASSERT_EQ (audio.getSample (0, i), input.getSample (0, i));
        ASSERT_EQ (audio.getSample (1, i), input.getSample (0, i));
    }

    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), false), fourCharacterCode ("jcaa"));
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), false), fourCharacterCode ("jcab"));
    // The last argument asks for the AudioSuite id, which differs from the real-time id of the
    // same stereo layout.
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true), fourCharacterCode ("jyaa"));
}

TEST (MarvonProcessorBasics, NameMidiEditorChannelsAndTail)
{
    MarvonAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Marvon");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    EXPECT_EQ (processor.getInputChannelName (0), "1");
    // Channel names count from 1 while indices count from 0, so index 1 is named "2".
    EXPECT_EQ (processor.getOutputChannelName (1), "2");
    EXPECT_TRUE (processor.isInputChannelStereoPair (0));
    EXPECT_TRUE (processor.isOutputChannelStereoPair (1));
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    // The tail: the slowest tap's echoes down by 90 dB after its pre-delay.
    switchOffAllTaps (processor);
    // With no tap active the tail is exactly zero, with no remainder from pre-delays or delay
    // times.
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    setParameter (processor, tapParameter (2, 5), 1.0f);
    setParameter (processor, tapParameter (2, 2), 0.5f);
    setParameter (processor, tapParameter (2, 3), 0.1f);
    setParameter (processor, tapParameter (2, 4), 0.2f);
    // 90 dB down is a factor of 10^-4.5. At feedback 0.5 that takes ln(10^-4.5) / ln(0.5) = 14.95
    // repeats, plus the first echo: 15.95. The tail is then 0.1 + 0.2 * 15.95 = 3.29 s.
    const double echoes = 1.0 + std::log (std::pow (10.0, -4.5)) / std::log ((double) 0.5f);
    EXPECT_NEAR (processor.getTailLengthSeconds(), 0.1 + 0.2 * echoes, 1.0e-6);
    // At feedback 1 the echoes never decay and the logarithm in the divisor is 0, so the tail has
    // to be reported as infinite, not as the result of a division.
    setParameter (processor, tapParameter (2, 2), 1.0f);
    EXPECT_EQ (processor.getTailLengthSeconds(), std::numeric_limits<double>::infinity());
}
} // namespace marvon::test
