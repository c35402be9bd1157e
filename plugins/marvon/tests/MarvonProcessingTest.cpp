// Marvon's audio through the processor: latency, taps at the host's rate, rate changes, prepare
// and reset, and the host's bypass.
#include "MarvonProcessorFixture.h"

#include <OutputBends.h>

namespace marvon::test
{
// Sends one impulse through twice, without taps and with the default program. Without taps the
// whole output is known; with them only the frames up to the first possible echo are checked.
TEST (MarvonLatency, ReportedLatencyIsZeroAndTheDryPathIsUndelayed)
{
    for (const bool withTaps : { false, true })
    {
        SCOPED_TRACE (withTaps ? "default program" : "no taps");
        auto processor = makeProcessor (48000.0, 256);
        EXPECT_EQ (processor->getLatencySamples(), 0);
        if (! withTaps)
            switchOffAllTaps (*processor);

        // The impulse sits at frame 100 rather than 0, so that there are frames before it in which
        // an early output would show.
        juce::AudioBuffer<float> impulse (2, 4096);
        impulse.clear();
        impulse.setSample (0, 100, 1.0f);
        impulse.setSample (1, 100, 1.0f);
        processInBlocks (*processor, impulse, 256);

        // The impulse comes out where it went in, at the dry gain; the taps start three frames
        // (the splitter) plus their delays later.
        const float dry = std::cos ((float) (programRows[5].mix * pi * 0.5));
        for (int c = 0; c < 2; ++c)
        {
            for (int i = 0; i < 100; ++i)
                ASSERT_EQ (impulse.getSample (c, i), 0.0f) << i;
            // The dry gain follows a cosine: 1 at mix 0, falling to 0 at mix 1.
            EXPECT_FLOAT_EQ (impulse.getSample (c, 100), dry);
            // Frames 101 to 103 lie within the splitter's three frames, so they have to be exactly
            // zero even while the taps play.
            for (int i = 101; i < 104; ++i)
                EXPECT_EQ (impulse.getSample (c, i), 0.0f) << i;
        }

        // With no taps there is nothing but the dry impulse, so the remaining 3995 frames have to
        // be exact zeros.
        if (! withTaps)
        {
            for (int c = 0; c < 2; ++c)
                EXPECT_EQ (impulse.getMagnitude (c, 101, 4096 - 101), 0.0f);
        }
    }
}

// Isolates one tap, makes the signal fully wet, and checks the frame and the level at which a
// single impulse returns. Running at three rates shows that times are kept in seconds and not in
// samples.
TEST (MarvonTapsThroughTheProcessor, TapSoundsAtItsDelayTimeAtTheHostRate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        auto processor = makeProcessor (rate, 512);
        EXPECT_EQ (processor->getEngine().getSampleRate(), (float) rate);
        // The order matters: this turns every tap off, and tap 20 is turned on again below.
        switchOffAllTaps (*processor);
        const int tap = 20;
        setParameter (*processor, mixParameter, 1.0f);
        setParameter (*processor, lowGainParameter, 0.5f); // unit band gains
        setParameter (*processor, midGainParameter, 0.5f);
        setParameter (*processor, highGainParameter, 0.5f);
        setParameter (*processor, tapParameter (tap, 0), 1.0f);  // pan +1: right only
        setParameter (*processor, tapParameter (tap, 1), 1.0f);
        setParameter (*processor, tapParameter (tap, 2), 0.0f);
        setParameter (*processor, tapParameter (tap, 3), 0.0f);  // line of 100: 50 samples
        setParameter (*processor, tapParameter (tap, 4), 0.02f); // 20 ms
        setParameter (*processor, tapParameter (tap, 5), 1.0f);
        setParameter (*processor, tapParameter (tap, 6), 0.6f);

        // 50 ms leaves room after the echo, which arrives after a little more than 20 ms.
        const int n = (int) (0.05 * rate);
        juce::AudioBuffer<float> audio (2, n);
        audio.clear();
        audio.setSample (0, 0, 1.0f);
        processInBlocks (*processor, audio, 512);

        // 0.02f is slightly below 0.02, so rounding down loses a sample: at 44.1 kHz it gives 881,
        // not 882, and the arrival is 3 + 881 + 50 = 934. At 48 kHz it is 3 + 959 + 50 = 1012.
        // Computing with the double 0.02 would expect the echo one frame late.
        const int arrival = 3 + (int) std::floor ((double) 0.02f * rate) + 50;
        // This comes to 0.2; the factor 0.6 is the pre-delay gain set above.
        const double expected = 0.7 * 0.6 / 2.1;
        EXPECT_NEAR (audio.getSample (1, arrival), expected, 1.0e-6);
        EXPECT_NEAR (audio.getMagnitude (1, 1, arrival - 1), 0.0f, 1.0e-6f);
        // Feedback is 0, so no second echo may follow the first.
        EXPECT_NEAR (audio.getMagnitude (1, arrival + 1, n - arrival - 1), 0.0f, 1.0e-6f);
        // Nothing of it on the left, where only the dry impulse (at cos(pi/2)) remains.
        EXPECT_NEAR (audio.getMagnitude (0, 0, n), 0.0f, 1.0e-6f);
    }
}

TEST (MarvonTapsThroughTheProcessor, RateChangeRebuildsTheEngineAndKeepsTheSnapshot)
{
    auto processor = makeProcessor (44100.0, 512);
    const TapDisplayRecord* records = processor->getTapDisplaySnapshot();
    // 0.25 s stays below the half-second limit, so the line's length follows the rate at each
    // step.
    setParameter (*processor, tapParameter (9, 4), 0.25f);
    // This property is set on the engine and is not a parameter, so pushing the parameters could
    // not bring it back. The processor has to carry it over when the rate changes.
    processor->getEngine().setIntProperty (5);

    // The rates include a very low one with a fraction and end at the starting rate, so coming
    // back is covered too.
    for (const double rate : { 96000.0, 8000.0, 1234.5678, 384000.0, 44100.0 })
    {
        SCOPED_TRACE (rate);
        processor->prepareToPlay (rate, 512);
        // The address has to stay the same, because whoever holds this pointer goes on reading
        // through it after a rate change.
        EXPECT_EQ (processor->getTapDisplaySnapshot(), records);
        EXPECT_EQ (processor->getEngine().getSampleRate(), (float) rate);
        // The length is rounded down: at 1234.5678 Hz, 0.25 s is 308.6 samples and gives 308; at
        // 96 kHz it is 24000.
        EXPECT_EQ (processor->getEngine().getFeedbackLine (9).getLength(), (int) std::floor ((double) 0.25f * (float) rate));
        EXPECT_EQ (processor->getEngine().getIntProperty(), 5);

        // Split designs at or above half the rate are lowered to 0.49 times the rate.
        const double split = 20.0 + 9080.0 * std::pow ((double) processor->getParameterAt (midSplitParameter).get(), 2.0);
        // At 1234.5678 Hz half the rate is 617.3, so a split at or above that becomes 0.49 *
        // 1234.5678 = 604.9 Hz.
        const double f = split >= 0.5 * (float) rate ? 0.49 * (float) rate : split;
        // Both the split and the rate are cut to whole hertz, so a split lowered to 604.9 Hz gives
        // 2 * sin(pi * 604 / 1234).
        EXPECT_NEAR (processor->getEngine().getSplitter().midCoefficient,
                     2.0 * std::sin (pi * std::floor (f) / std::floor ((float) rate)), 1.0e-9);

        auto audio = stereoNoise (4096, 21);
        processInBlocks (*processor, audio, 512);
        EXPECT_TRUE (allFinite (audio));
        // An engine that fell silent after the change would still be finite, so the level is
        // checked as well.
        EXPECT_GT (audio.getRMSLevel (0, 0, 4096), 0.01f);
    }
}

// Rates outside 1000 to 768000 Hz are moved to the nearer limit, and the processor has to keep
// running there.
TEST (MarvonTapsThroughTheProcessor, NonsensicalHostRatesAreHeldInTheEnginesRange)
{
    struct Case
    {
        double hostRate;
        float engineRate;
    };
    // A NaN compares false with both limits, so an ordinary clamp can let it through; it is
    // expected to give 1000. A negative rate also goes to the lower limit and does not lose its
    // sign.
    const Case cases[] = { { 1.0e9, 768000.0f }, { 10.0, 1000.0f }, { 0.0, 1000.0f },
                           { std::numeric_limits<double>::quiet_NaN(), 1000.0f }, { -48000.0, 1000.0f } };
    // One processor takes the rates in turn, so each prepare starts from the state the previous
    // one left.
    auto processor = makeProcessor (44100.0, 64);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hostRate);
        processor->prepareToPlay (c.hostRate, 64);
        EXPECT_EQ (processor->getEngine().getSampleRate(), c.engineRate);
        auto audio = stereoNoise (1024, 3);
        processInBlocks (*processor, audio, 64);
        EXPECT_TRUE (allFinite (audio));
    }
}

TEST (MarvonTapsThroughTheProcessor, PrepareAndResetClearTheEchoes)
{
    auto processor = makeProcessor (48000.0, 512);
    setParameter (*processor, mixParameter, 1.0f);
    auto audio = stereoNoise (8192, 1);
    processInBlocks (*processor, audio, 512);

    for (const bool viaPrepare : { true, false })
    {
        // The lines are filled again on each pass. Otherwise the reset pass would find them
        // already emptied by the prepare before it.
        auto more = stereoNoise (8192, 2);
        processInBlocks (*processor, more, 512);
        if (viaPrepare)
            processor->prepareToPlay (48000.0, 512);
        else
            processor->reset();

        // With silence going in, whatever comes out can only be left over from the noise.
        juce::AudioBuffer<float> silence (2, 8192);
        silence.clear();
        processInBlocks (*processor, silence, 512);
        EXPECT_LT (silence.getMagnitude (0, 0, 8192), 1.0e-6f);
        EXPECT_LT (silence.getMagnitude (1, 0, 8192), 1.0e-6f);
    }
}

//==============================================================================
TEST (MarvonBypass, PassesTheInputAndKeepsTheEngineRunning)
{
    // Two instances get the same input, and the single difference is that one has its first block
    // bypassed.
    auto normal = makeProcessor (48000.0, 512);
    auto bypassed = makeProcessor (48000.0, 512);
    juce::MidiBuffer midi;

    auto first = stereoNoise (512, 60);
    auto firstBypassed = first;
    const auto input = first;
    normal->processBlock (first, midi);
    bypassed->processBlockBypassed (firstBypassed, midi);
    // A new instance whose very first block is bypassed passes the input unchanged from frame 0,
    // with no fade at the start.
    EXPECT_TRUE (identical (firstBypassed, input));

    // Back from the bypass: once the bypass has faded out (5 ms), the same output as an instance
    // that never was bypassed.
    auto second = stereoNoise (4096, 61);
    auto secondAfterBypass = second;
    processInBlocks (*normal, second, 512);
    processInBlocks (*bypassed, secondAfterBypass, 512);
    // 5 ms at 48 kHz is 240 frames, which are left out. From there on the samples must be equal,
    // which needs the bypassed block to have fed the delay lines; otherwise its echoes would be
    // missing.
    for (int c = 0; c < 2; ++c)
        for (int n = harvelin::plugin::shortFadeSamples (48000.0); n < 4096; ++n)
            ASSERT_EQ (second.getSample (c, n), secondAfterBypass.getSample (c, n)) << c << " " << n;
}

//==============================================================================
TEST (MarvonAutomation, MovesWhileRunningNeverReachTheSoundInOneSample)
{
    // "Small Complex Room" (the defaults): tap 0 plays. Cut at once, a tap's setting bends the
    // output twice as much as the steady sound bends, the mix and the bypass six to nine times.
    using harvelin::testsupport::HostCall;
    // An index of -1 means that no parameter moves and only the kind of call changes between
    // before and after.
    struct Move
    {
        const char* what;
        int index;
        float to;
        HostCall before = HostCall::process, after = HostCall::process;
    };
    const int tap0 = MarvonProcessor::firstTapType;
    const Move moves[] = {
        { "Mix", MarvonProcessor::mixType, 0.2f },
        { "Pan Dly 0", tap0 + MarvonProcessor::tapPan, 1.0f },
        { "Feedback Dly 0", tap0 + MarvonProcessor::tapFeedback, 0.1f },
        { "Predelay Dly 0", tap0 + MarvonProcessor::tapPredelay, 0.3f },
        { "Delay time Dly 0", tap0 + MarvonProcessor::tapDelayTime, 0.3f },
        { "Active Dly 0", tap0 + MarvonProcessor::tapActive, 0.0f },
        { "into the host's bypass", -1, 0.0f, HostCall::process, HostCall::bypass },
        { "out of it", -1, 0.0f, HostCall::bypass, HostCall::process },
    };
    for (const auto& move : moves)
    {
        SCOPED_TRACE (move.what);
        // Each move starts on a new processor, so that earlier moves do not add up.
        auto processor = makeProcessor (44100.0, 256);
        const auto bends = harvelin::testsupport::outputBendsAround (*processor, 44100.0, 256, [&] {
            if (move.index >= 0)
                processor->getParameters()[move.index]->setValueNotifyingHost (move.to);
        }, move.before, move.after);
        // A hard cut of a tap's setting bends the output about twice as much as the steady sound,
        // so a limit of 1.5 fails it while leaving room for a smoothed move.
        EXPECT_LT (bends.after, 1.5f * bends.steady());
    }
}
} // namespace marvon::test
