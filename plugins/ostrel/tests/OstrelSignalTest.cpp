// What Ostrel does to audio: the default state's pass-through, the delay's echo, the glitch's
// replay, bad input, the mono layout, odd rates and block sizes.
#include "OstrelProcessorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace ostrel::test
{
TEST (OstrelSignal, DefaultStatePassesA1kHzSineWithinATenthOfADecibel)
{
    for (double rate : { 44100.0, 48000.0, 32000.0, 96000.0 })
    {
        OstrelAudioProcessor processor;
        TestPlayHead playHead;
        prepareOnPlayHead (processor, playHead, rate, 512);

        const auto n = static_cast<int> (rate);
        const auto output = run (processor, playHead, sine (1000.0, rate, n, 0.5), rate);

        // Only the second half of the one-second run is measured, which leaves out the start-up. A
        // tenth of a decibel around 0.5 allows amplitudes from about 0.494 to 0.506.
        const double gainDb = 20.0 * std::log10 (amplitudeAt (output, n / 2, n / 2, 1000.0, rate) / 0.5);
        EXPECT_LT (std::abs (gainDb), 0.1) << rate;
    }
}

TEST (OstrelSignal, DefaultDelayEchoesThreeQuartersOfABeatLateWhenTheSendIsOne)
{
    auto image = StateImage::defaults();
    // Table 4 is the delay send, which is 0 throughout by default; without this fill there would
    // be no echo to find.
    for (auto& v : image.tables[4])
        v = 1.0f;
    OstrelAudioProcessor processor;
    restore (processor, image.toBlob());
    TestPlayHead playHead;
    prepareOnPlayHead (processor, playHead);

    const size_t clickAt = 44100;
    // The 20000 samples after the click cover the echo at 16537 and the 200 samples searched
    // behind it.
    const auto output = run (processor, playHead, impulse (44100 + 20000, 44100), 44100.0);

    // 0.75 beats at 120 bpm: int(0.375 * 44100) = 16537 samples; the loop filters' response
    // starts on that sample and peaks a few samples later. The dry click's tail has died by then.
    const size_t echo = clickAt + 16537;
    for (size_t i = clickAt + 4000; i < echo; ++i)
        ASSERT_LT (std::abs (output[i]), 1.0e-4f) << i - clickAt;
    // Together with the silence required up to the sample before, this pins the onset to one
    // sample: a shorter delay fails the loop above, a longer one leaves this sample near zero.
    EXPECT_GT (std::abs (output[echo]), 1.0e-3f);
    size_t peak = echo;
    for (size_t i = echo; i < echo + 200; ++i)
        if (std::abs (output[i]) > std::abs (output[peak]))
            peak = i;
    EXPECT_LT (peak - echo, 20u);
}

TEST (OstrelSignal, GlitchZeroWithRangeOneReplaysHalfASecondLate)
{
    auto image = StateImage::defaults();
    // With the whole table at 0, the undelayed click must vanish too. If it still came through,
    // the search below would stop near clickAt and the lower bound would fail.
    for (auto& v : image.tables[3])
        v = 0.0f;
    image.parameters[11] = 1.0f; // "Glitch range" 1 s
    OstrelAudioProcessor processor;
    restore (processor, image.toBlob());
    TestPlayHead playHead;
    prepareOnPlayHead (processor, playHead);

    const size_t clickAt = 44100;
    const auto output = run (processor, playHead, impulse (44100 + 30000, 44100), 44100.0);

    // Zero means nothing found, which is unambiguous because the search starts at clickAt. It must
    // be ruled out before the subtractions below, as the unsigned difference would wrap.
    size_t arrival = 0;
    for (size_t i = clickAt; i < output.size() && arrival == 0; ++i)
        if (std::abs (output[i]) > 0.01f)
            arrival = i;
    ASSERT_NE (arrival, 0u);
    // Half a second is 22050 samples; a delay still a hair under 0.5 s truncates to 22049, so both
    // counts are accepted.
    EXPECT_GE (arrival - clickAt, 22049u); // int(rate * delay) of a delay gliding in from below
    EXPECT_LE (arrival - clickAt, 22050u);
}

TEST (OstrelSignal, NonFiniteInputIsSilencedAndDoesNotPoisonTheEngine)
{
    OstrelAudioProcessor processor;
    TestPlayHead playHead;
    prepareOnPlayHead (processor, playHead);

    auto input = sine (1000.0, 44100.0, 44100, 0.5);
    // All three bad values fall in the second block of 512, with good samples on either side of
    // them.
    input[1000] = nan;
    input[1001] = inf;
    input[1002] = -inf;
    const auto output = run (processor, playHead, input, 44100.0);
    for (float y : output)
        ASSERT_TRUE (std::isfinite (y));
    // Measuring starts about 21000 samples after the bad input. A NaN held in a recursive filter
    // would never decay, so a correct amplitude here shows that the state recovered.
    EXPECT_NEAR (amplitudeAt (output, 22050, 22050, 1000.0, 44100.0), 0.5, 0.01);
}

TEST (OstrelSignal, MonoLayoutProcessesTheOneChannel)
{
    OstrelAudioProcessor processor;
    // No play head is set in this test, so the processor also has to run without a host position.
    ASSERT_TRUE (prepare (processor, 48000.0, 256, mainBuses (1)));

    const auto output = processInBlocks (processor, { sine (1000.0, 48000.0, 200 * 256, 0.5) }, 256)[0];
    EXPECT_NEAR (amplitudeAt (output, 24000, 24000, 1000.0, 48000.0), 0.5, 0.01);
}

TEST (OstrelSignal, OddRatesAndBlockSizesStayFinite)
{
    for (double rate : { 8000.0, 1234.5678, 22050.0, 384000.0 })
    {
        OstrelAudioProcessor processor;
        TestPlayHead playHead;
        prepareOnPlayHead (processor, playHead, rate, 64);

        // The generator is seeded anew for each rate, so every rate meets the same tables,
        // parameter values and noise, and a failure can be repeated.
        std::mt19937 noise (11);
        std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
        auto image = StateImage::defaults();
        for (auto& table : image.tables)
            for (auto& v : table)
                v = 0.5f + 0.5f * uniform (noise);
        // The state is restored after preparing, the reverse of the delay and glitch tests, so the
        // tables change under an engine that is already set up.
        restore (processor, image.toBlob());

        juce::int64 position = 0;
        // Prepared for 64 samples, the processor gets an empty block, single samples, and blocks
        // of 4096 and 3000 that exceed the announced size.
        for (int n : { 0, 1, 64, 4096, 1, 3000 })
        {
            playHead.place (position, 137.0, rate, true);
            for (int p = 0; p < 13; ++p)
                processor.getOstrelParameter (static_cast<ParameterIndex> (p)).setValueNotifyingHost (0.5f + 0.5f * uniform (noise));
            juce::AudioBuffer<float> block (2, n);
            for (int i = 0; i < n; ++i)
                block.setSample (0, i, uniform (noise)), block.setSample (1, i, uniform (noise));
            hostCallback (processor, block);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                    ASSERT_TRUE (std::isfinite (block.getSample (c, i))) << rate;
            // Advancing by the block's own length keeps the transport continuous; the empty block
            // leaves it in place.
            position += n;
        }
    }
}
} // namespace ostrel::test
