// Ostrel under a host transport: the envelope cycle follows the host's position and tempo in
// every field a host may fill in, stopped and missing transports, and state restores and table
// edits while the audio thread runs.
#include "OstrelProcessorFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <thread>

namespace ostrel::test
{
// One host's habit of filling in the position: each flag is handed to the play head's place() and
// decides whether that field is present. The name becomes the suffix of the test's name.
struct TransportFields
{
    const char* name;
    bool samples, seconds, ppq;
};

class OstrelTempoSync : public ::testing::TestWithParam<TransportFields>
{
};

TEST_P (OstrelTempoSync, TwoBeatCycleAt120IsContinuousOver44100Samples)
{
    const auto fields = GetParam();
    OstrelAudioProcessor processor;
    TestPlayHead playHead;
    prepareOnPlayHead (processor, playHead);
    // 1/7 picks the two-beat cycle. At 120 a beat is 22050 samples, so the cycle is 44100 samples
    // long; without this line it would be the four-beat default of 88200.
    processor.getOstrelParameter (envelopeLength).setValueNotifyingHost (1.0f / 7.0f);

    // One pass through these sizes covers 6113 samples, which does not divide the cycle, so the
    // blocks meet the cycle's start at changing offsets over the three cycles played.
    const int sizes[] = { 1, 7, 64, 100, 512, 1000, 4096, 333 };
    juce::int64 position = 0;
    bool wrapped = false;
    for (int round = 0; position < 3 * 44100; ++round)
    {
        const int n = sizes[round % 8];
        playHead.place (position, 120.0, 44100.0, true, fields.samples, fields.seconds, fields.ppq);
        processSilence (processor, n, n);
        // After a block the processor shows the phase of the block's last sample, not of the next
        // one. The second block starts at 1 with 7 samples and must therefore end at 7 / 44100.
        const juce::int64 last = position + n - 1;
        const double expected = static_cast<double> (last % 44100) / 44100.0;
        ASSERT_NEAR (processor.getCurrentPhase(), expected, 1.0e-6) << "block ending at " << last;
        wrapped = wrapped || (last % 44100) < n;
        position += n;
    }
    EXPECT_TRUE (wrapped);

    // A block that ends exactly on the cycle's start.
    playHead.place (88100, 120.0, 44100.0, true, fields.samples, fields.seconds, fields.ppq);
    // The last of the 101 samples is 88100 + 100 = 88200, exactly two cycles. The phase must read
    // 0 there and not a value just under 1, also when the position came in seconds or quarter
    // notes and was rounded on the way.
    processSilence (processor, 101, 101);
    EXPECT_NEAR (processor.getCurrentPhase(), 0.0, 1.0e-9);
}

TEST_P (OstrelTempoSync, NegativePositionWrapsIntoTheCycle)
{
    const auto fields = GetParam();
    OstrelAudioProcessor processor; // four-beat cycle: 88200 samples at 120
    TestPlayHead playHead;
    prepareOnPlayHead (processor, playHead);

    // A plain remainder of a negative position would be negative too. Position -100 has to land
    // 100 samples before the end of the cycle, at 88100 / 88200.
    playHead.place (-100, 120.0, 44100.0, true, fields.samples, fields.seconds, fields.ppq);
    processSilence (processor, 1, 1);
    EXPECT_NEAR (processor.getCurrentPhase(), (88200.0 - 100.0) / 88200.0, 1.0e-6);

    // The block starts 50 samples before a cycle boundary and its last sample is 59 further on, so
    // it crosses zero and ends at 9.
    playHead.place (-88200 * 3 - 50, 120.0, 44100.0, true, fields.samples, fields.seconds, fields.ppq);
    processSilence (processor, 60, 60);
    EXPECT_NEAR (processor.getCurrentPhase(), 9.0 / 88200.0, 1.0e-6);
}

// Runs both tests above once for each set of fields. GoogleTest needs the generated names to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P (OstrelHostFields, OstrelTempoSync,
                          ::testing::Values (TransportFields { "AllFields", true, true, true },
                                             TransportFields { "SamplesOnly", true, false, false },
                                             TransportFields { "SecondsOnly", false, true, false },
                                             TransportFields { "QuarterNotesOnly", false, false, true }),
                          [] (const auto& test) { return std::string (test.param.name); });

TEST (OstrelTransport, StoppedTransportRepeatsThePhasesOfTheLastPlayedBlock)
{
    OstrelAudioProcessor processor;
    TestPlayHead playHead;
    prepareOnPlayHead (processor, playHead);

    playHead.place (1000, 120.0, 44100.0, true);
    processSilence (processor, 256, 256);
    const double expected = (1000.0 + 255.0) / 88200.0;
    EXPECT_NEAR (processor.getCurrentPhase(), expected, 1.0e-6);

    // While stopped, the block is played again from position 1000, so it ends at the same phase
    // each time. Neither a host position that stands still nor one that jumps may move it:
    // following 5000 would end at 5255 / 88200.
    for (juce::int64 hostPosition : { 5000, 5000, 9000 })
    {
        playHead.place (hostPosition, 120.0, 44100.0, false);
        processSilence (processor, 256, 256);
        EXPECT_NEAR (processor.getCurrentPhase(), expected, 1.0e-6);
    }

    // Playing again follows the host at once.
    playHead.place (44100, 120.0, 44100.0, true);
    processSilence (processor, 10, 10);
    EXPECT_NEAR (processor.getCurrentPhase(), 44109.0 / 88200.0, 1.0e-6);
}

TEST (OstrelTransport, WithoutPlayHeadEveryBlockStartsTheCycleAgain)
{
    OstrelAudioProcessor processor;
    prepare (processor, 44100.0, 512);
    for (int i = 0; i < 3; ++i)
    {
        // If the phase ran on between blocks, the second one would end at 599 / 88200.
        processSilence (processor, 300, 300);
        EXPECT_NEAR (processor.getCurrentPhase(), 299.0 / 88200.0, 1.0e-6);
    }
}

TEST (OstrelTransport, TempoBelow30ChangesTheCycleButNotTheDelay)
{
    OstrelAudioProcessor processor;
    TestPlayHead playHead;
    prepareOnPlayHead (processor, playHead);

    playHead.place (0, 120.0, 44100.0, true);
    processSilence (processor, 64, 64);
    const int delayAt120 = processor.getEngine().getDelay().getTargetLength();
    // Three quarters of a beat at 120 are 16537.5 samples, cut to 16537.
    EXPECT_EQ (delayAt120, static_cast<int> (60.0 / 120.0 * 0.75 * 44100.0));

    // At 20 a beat lasts three seconds, which makes the four-beat cycle 529200 samples long. The
    // delay's target keeps the length it had at 120.
    playHead.place (0, 20.0, 44100.0, true);
    processSilence (processor, 100, 100);
    EXPECT_DOUBLE_EQ (processor.getTempo(), 20.0);
    EXPECT_NEAR (processor.getCurrentPhase(), 99.0 / (60.0 / 20.0 * 44100.0 * 4.0), 1.0e-7);
    EXPECT_EQ (processor.getEngine().getDelay().getTargetLength(), delayAt120);

    // A tempo above the limit is taken up by the delay again, here with 33075 samples, so the
    // length was held only for the slow tempo.
    playHead.place (0, 60.0, 44100.0, true);
    processSilence (processor, 1, 1);
    EXPECT_EQ (processor.getEngine().getDelay().getTargetLength(), static_cast<int> (0.75 * 44100.0));
}

TEST (OstrelTransport, HostTempoThatCannotBeMeantKeepsTheLastValidOne)
{
    const double badTempos[] = { 0.0, -120.0, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };
    for (double bad : badTempos)
    {
        // A new processor for each bad tempo, because the 90 set further down would otherwise be
        // the last valid one at the start of the next round.
        OstrelAudioProcessor processor;
        TestPlayHead playHead;
        prepareOnPlayHead (processor, playHead);

        // At start the last valid tempo is 120.
        playHead.place (0, 120.0, 44100.0, true, true, false, false);
        // Must follow place(), which writes the valid tempo.
        playHead.info.setBpm (bad);
        processSilence (processor, 100, 100);
        EXPECT_DOUBLE_EQ (processor.getTempo(), 120.0) << bad;
        EXPECT_NEAR (processor.getCurrentPhase(), 99.0 / 88200.0, 1.0e-7) << bad;

        playHead.place (0, 90.0, 44100.0, true, true, false, false);
        processSilence (processor, 100, 100);
        // The second block continues at sample 100, so it ends at 199. At the remembered tempo of
        // 90 the cycle is 117600 samples long.
        playHead.place (100, 90.0, 44100.0, true, true, false, false);
        playHead.info.setBpm (bad);
        processSilence (processor, 100, 100);
        EXPECT_DOUBLE_EQ (processor.getTempo(), 90.0) << bad;
        EXPECT_NEAR (processor.getCurrentPhase(), 199.0 / (60.0 / 90.0 * 44100.0 * 4.0), 1.0e-7) << bad;
        EXPECT_EQ (processor.getEngine().getDelay().getTargetLength(), static_cast<int> (60.0f / 90.0f * 0.75f * 44100.0f));
    }
}

TEST (OstrelTransport, IntegerSamplePositionIsPreferredToSeconds)
{
    OstrelAudioProcessor processor;
    TestPlayHead playHead;
    prepareOnPlayHead (processor, playHead);

    playHead.place (44099, 120.0, 44100.0, true, true, false, false);
    // A quarter of a second would be sample 11025 and give a phase of 0.125 instead of almost 0.5.
    playHead.info.setTimeInSeconds (0.25); // disagrees: the sample count holds
    processSilence (processor, 1, 1);
    EXPECT_NEAR (processor.getCurrentPhase(), 44099.0 / 88200.0, 1.0e-7);
}

TEST (OstrelTransport, QuarterNotePositionKeepsTheCycleOnTheBarAfterTempoChanges)
{
    OstrelAudioProcessor processor; // four-beat cycle
    TestPlayHead playHead;
    prepareOnPlayHead (processor, playHead);

    // After tempo changes the sample count no longer tells the bar; the quarter-note position does.
    struct Case
    {
        double ppq, bpm;
        juce::int64 samples;
    };
    const Case cases[] = { { 6.0, 90.0, 1234567 }, { 17.0, 140.0, 5 }, { 400.25, 61.0, 99999999 } };
    for (const auto& c : cases)
    {
        playHead.place (c.samples, c.bpm, 44100.0, true, true, true, false);
        // Set by hand so that it contradicts the sample count and the seconds. For 6.0 quarter
        // notes the block starts at (6 mod 4) / 4 = 0.5, and its last sample lies 100 samples
        // later.
        playHead.info.setPpqPosition (c.ppq);
        processSilence (processor, 101, 101);
        const double cycleSamples = 60.0 / c.bpm * 44100.0 * 4.0;
        const double expected = std::fmod (c.ppq, 4.0) / 4.0 + 100.0 / cycleSamples;
        EXPECT_NEAR (processor.getCurrentPhase(), expected, 1.0e-6) << c.ppq;
    }
}

TEST (OstrelTransport, ExtremeTempoKeepsTheCycleAtLeastOneSampleLong)
{
    OstrelAudioProcessor processor;
    TestPlayHead playHead;
    prepareOnPlayHead (processor, playHead);

    // At 1e7 the four-beat cycle is about 1.06 samples long, and at the next two tempos it would
    // be far below one sample. At 1e-3 it is about 1.06e10 samples, more than a 32-bit integer
    // holds.
    for (double bpm : { 1.0e7, 1.0e12, 1.0e300, 1.0e-3 })
    {
        playHead.place (123456789, bpm, 44100.0, true);
        juce::AudioBuffer<float> block (2, 256);
        for (int i = 0; i < 256; ++i)
            block.setSample (0, i, 0.5f), block.setSample (1, i, -0.5f);
        hostCallback (processor, block);
        const float phase = processor.getCurrentPhase();
        // The range excludes 1, and a NaN fails both comparisons.
        EXPECT_TRUE (phase >= 0.0f && phase < 1.0f) << bpm;
        for (int i = 0; i < 256; ++i)
            ASSERT_TRUE (std::isfinite (block.getSample (0, i)) && std::isfinite (block.getSample (1, i))) << bpm;
    }
}

TEST (OstrelConcurrency, StateRestoresAndTableEditsWhileProcessing)
{
    OstrelAudioProcessor processor;
    TestPlayHead playHead;
    playHead.place (0, 120.0, 48000.0, true);
    prepareOnPlayHead (processor, playHead, 48000.0, 256);

    auto busy = StateImage::defaults();
    for (int t = 0; t < 5; ++t)
        for (int i = 0; i < 736; ++i)
            busy.tables[t][i] = static_cast<float> (i % 97) / 96.0f;
    // The two blobs are built before the thread starts and only read afterwards.
    const auto blobs = std::array<juce::MemoryBlock, 2> { StateImage::defaults().toBlob(), busy.toBlob() };

    std::atomic<bool> stop { false };
    std::atomic<bool> finite { true };
    // The thread works on this function's locals by reference, so it has to be joined before they
    // go out of scope.
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            // Filled anew for each block, because processing writes its output into the same
            // buffer.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (c, i, 0.25f * static_cast<float> (std::sin (0.1 * i)));
            {
                // The host holds the callback lock around every block.
                const juce::ScopedLock lock (processor.getCallbackLock());
                processor.processBlock (buffer, midi);
            }
            // Checked after the lock is released, which leaves the other thread time to take it
            // between two blocks.
            for (int i = 0; i < 256; ++i)
                if (! std::isfinite (buffer.getSample (0, i)))
                    finite = false;
        }
    });

    for (int round = 0; round < 200; ++round)
    {
        restore (processor, blobs[(size_t) (round % 2)]);
        {
            // The envelope editor's stroke: under the callback lock.
            const juce::ScopedLock lock (processor.getCallbackLock());
            processor.getTable (round % 5).setPoint (round / 200.0, 0.5f);
        }
        processor.getOstrelParameter (delayTimeFactor).setValueNotifyingHost (static_cast<float> (round % 8) / 8.0f);
        // A new block each round: the state is appended to what the destination holds, so a reused
        // one would grow.
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        ASSERT_EQ (state.getSize(), (size_t) stateBytes);
    }
    // The thread ends only once it sees this flag, so it must be set before the join. The result
    // is read after the join, when the last block has been checked.
    stop = true;
    audio.join();
    EXPECT_TRUE (finite.load());
}
} // namespace ostrel::test
