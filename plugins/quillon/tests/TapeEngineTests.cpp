// The tape engine as a user hears it: dry path timing and flatness, silence and hiss, the
// equaliser, head tilt, wow, crossbleed, mono, and the guards against runaway filters and bad
// input.
#include "dsp/TapeEngine.h"

#include <TestSignals.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace quillon
{
namespace
{
namespace test = harvelin::testsupport;

using Settings = std::function<void (TapeEngine&)>;

/** An engine at rest at the given settings (the ramps start at the set values). */
std::unique_ptr<TapeEngine> makeEngine (float rate, const Settings& settings = {})
{
    // The order matters. The settings go in before the first update, the update is repeated once
    // prepare has been given the sample rate, and reset comes last so that it acts on the final
    // values. Fields that a test changes after this call are picked up by process and move there
    // by ramp.
    auto engine = std::make_unique<TapeEngine>();
    // Calling an empty std::function throws, so a test that wants plain defaults passes nothing
    // and this step is skipped.
    if (settings)
        settings (*engine);
    engine->updateFromParameters();
    engine->prepare (rate);
    engine->updateFromParameters();
    engine->reset();
    return engine;
}

struct Stereo
{
    // Both vectors must have the same length, since runStereo takes its sample count from the left
    // one alone.
    std::vector<float> left, right;
};

/** Runs both channels through the engine in place, block by block. */
Stereo runStereo (TapeEngine& engine, Stereo signal, int blockSize = 512)
{
    // The signal was taken by value, so the processing overwrites a copy and the caller's input
    // stays usable. The engine keeps its state between calls, which lets a test run several
    // signals one after another.
    const int total = static_cast<int> (signal.left.size());
    for (int offset = 0; offset < total; offset += blockSize)
    {
        // The last block may be shorter: 44100 samples make 86 blocks of 512 and one of 68.
        const int n = std::min (blockSize, total - offset);
        float* channels[2] { signal.left.data() + offset, signal.right.data() + offset };
        engine.process (channels, 2, n);
    }
    return signal;
}

// The same block loop with a single channel pointer and a channel count of 1, which puts the
// engine on its mono path.
std::vector<float> runMono (TapeEngine& engine, std::vector<float> signal, int blockSize = 512)
{
    const int total = static_cast<int> (signal.size());
    for (int offset = 0; offset < total; offset += blockSize)
    {
        const int n = std::min (blockSize, total - offset);
        float* channels[1] { signal.data() + offset };
        engine.process (channels, 1, n);
    }
    return signal;
}

// Largest absolute difference over the half-open range from..to; both vectors must hold at least
// `to` samples.
double maxDifference (const std::vector<float>& a, const std::vector<float>& b, size_t from, size_t to)
{
    double d = 0.0;
    for (size_t n = from; n < to; ++n)
        d = std::fmax (d, std::fabs (static_cast<double> (a[n]) - b[n]));
    return d;
}
} // namespace

TEST (TapeEngine, MixZeroGivesTheInputDelayedAndFlatInMagnitude)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE ("rate " + std::to_string (rate));
        // Defaults otherwise, with the wet path as loud as it gets: none of it may leak.
        auto engine = makeEngine (static_cast<float> (rate), [] (TapeEngine& e) {
            // Mix 0 asks for the dry path alone. Full input gain, the louder hiss (step 0) and the
            // lowest motor quality make the wet path as easy to notice as possible if any of it
            // came through.
            e.mix = 0.0f;
            e.inputGain = 1.0f;
            e.noiseStep = 0;
            e.motorQuality = 0.0f;
        });
        const int length = 16384;
        const auto out = runStereo (*engine, { test::impulse (length), test::impulse (length) });

        // The wow line's whole-sample base delay (2 ms and one sample) plus the three samples of
        // the tone cascade: the latency the processor reports.
        const int delay = static_cast<int> (std::floor (0.002 * rate)) + 4;
        // For the three rates this gives 88 + 4 = 92, 96 + 4 = 100 and 192 + 4 = 196 samples. At
        // 44100 Hz the 2 ms are 88.2 samples, and the fraction is dropped.
        EXPECT_EQ (engine->getDryDelaySamples(), delay);

        for (const auto* channel : { &out.left, &out.right })
        {
            // Exact zeros are required here. Leaking hiss would not wait for the impulse and would
            // appear in these samples.
            for (int n = 0; n < delay; ++n)
                ASSERT_EQ ((*channel)[static_cast<size_t> (n)], 0.0f) << "sample " << n << " before the delay";
            // An all-pass filter spreads an impulse over time, so the first sample to arrive need
            // not have the full height, only be clearly present. The level is judged below from
            // the magnitude spectrum.
            EXPECT_GT (std::fabs ((*channel)[static_cast<size_t> (delay)]), 1.0e-3f);

            // The crossover's all-pass sum keeps every frequency at unity gain.
            for (const double f : { 20.0, 100.0, 419.6, 1000.0, 1818.2, 5015.0, 10000.0, 20000.0 })
                EXPECT_NEAR (test::decibels (test::magnitudeAt (*channel, f, rate)), 0.0, 0.01) << f << " Hz";
        }
    }
}

TEST (TapeEngine, QualitySettingsThatSilenceTheWetPathGiveSilence)
{
    struct Case { const char* name; float head, tape; };
    // Two separate ways to silence: both qualities at their maximum, or tape quality at 0 with
    // head quality in between.
    for (const auto& c : { Case { "head and tape quality 1", 1.0f, 1.0f }, Case { "tape quality 0", 0.7f, 0.0f } })
    {
        SCOPED_TRACE (c.name);
        auto engine = makeEngine (44100.0f, [&] (TapeEngine& e) {
            e.headQuality = c.head;
            e.tapeQuality = c.tape;
            e.noiseStep = 0; // even the hiss goes
        });
        const auto input = test::sine (1000.0, 44100.0, 8192, 0.5);
        // Mix is left at its default. The exact zeros below therefore also show that no dry signal
        // is mixed in at that setting.
        const auto out = runStereo (*engine, { input, input });
        EXPECT_EQ (test::peak (out.left), 0.0);
        EXPECT_EQ (test::peak (out.right), 0.0);
    }
}

TEST (TapeEngine, SilenceStaysSilentWithoutHissAndHissesWithIt)
{
    const int length = 44100;
    const std::vector<float> silence (static_cast<size_t> (length), 0.0f);

    auto quiet = makeEngine (44100.0f); // defaults: no hiss
    const auto none = runStereo (*quiet, { silence, silence });
    EXPECT_EQ (test::peak (none.left), 0.0);
    EXPECT_EQ (test::peak (none.right), 0.0);

    // Indexed by noise step. Step 0 is the high hiss and step 1 the low one, so the ratio at the
    // end is level[0] over level[1], and 20 log10(5) is about 13.98 dB.
    double level[2] {};
    for (std::int32_t step = 0; step < 2; ++step)
    {
        auto engine = makeEngine (44100.0f, [&] (TapeEngine& e) { e.noiseStep = step; });
        const auto out = runStereo (*engine, { silence, silence });
        ASSERT_TRUE (test::allFinite (out.left) && test::allFinite (out.right));
        // Leaves out the first tenth of a second, 4410 samples, so that the start of the hiss does
        // not lower the average.
        level[step] = test::rms (out.left, 4410, length - 4410);
        EXPECT_GT (test::decibels (level[step]), -90.0) << "step " << step;
        EXPECT_LT (test::decibels (level[step]), -30.0) << "step " << step;
        // Hiss has to reach both channels. The factor of one half leaves room for them to differ
        // while still catching a silent right side.
        EXPECT_GT (test::rms (out.right, 4410, length - 4410), 0.5 * level[step]);
    }
    // High hiss is five times the low hiss: about 14 dB.
    EXPECT_NEAR (test::decibels (level[0] / level[1]), test::decibels (0.005 / 0.001), 1.0);
}

TEST (TapeEngine, FullEqBandGainAddsTwelveDecibelsAtItsCentre)
{
    const double rate = 44100.0;
    const double frequencies[4] { 60.0, 400.0, 2000.0, 7500.0 };
    for (size_t band = 0; band < 4; ++band)
    {
        SCOPED_TRACE ("band " + std::to_string (band + 1));
        // The test compares two output levels, which gives the equaliser's gain only if the rest
        // of the path treats both alike; the low level keeps them small even after the boost.
        const auto input = test::sine (frequencies[band], rate, 2 * 44100, 0.001); // -60 dBFS
        double amplitude[2] {};
        for (int raised = 0; raised < 2; ++raised)
        {
            // The gain control is normalised: 0.5 is the flat middle of the range and 1 the top,
            // 12 dB higher.
            auto engine = makeEngine (static_cast<float> (rate), [&] (TapeEngine& e) { e.eqGain[band] = raised ? 1.0f : 0.5f; });
            const auto out = runStereo (*engine, { input, input });
            // Measures only the second second, after the filters have settled. One second holds a
            // whole number of cycles of each test frequency, so the reading is not skewed by a
            // partial one.
            amplitude[raised] = test::amplitudeAt (out.left, 44100, 44100, frequencies[band], rate);
        }
        EXPECT_NEAR (test::decibels (amplitude[1] / amplitude[0]), 12.0, 0.05);
    }
}

TEST (TapeEngine, HeadTiltDelaysOneWetChannel)
{
    struct Case { double rate; float headTilt; bool leftLate; };
    // The control runs from 0 to 1 and stands for a tilt of 2h - 1, so 0.5 is level. Its sign
    // chooses the late channel and its size the delay, up to 12 ms.
    const Case cases[] = {
        { 48000.0, 0.0f, true },    // tilt -1: the left channel 12 ms late
        { 48000.0, 1.0f, false },   // tilt +1: the right channel
        { 44100.0, 0.0f, true },    // 529.2 samples
        { 44100.0, 0.75f, false },  // tilt +0.5: 264.6 samples
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("rate " + std::to_string (c.rate) + ", head tilt " + std::to_string (c.headTilt));
        auto engine = makeEngine (static_cast<float> (c.rate), [&] (TapeEngine& e) { e.headTilt = c.headTilt; });
        // Both channels get the same noise, so any difference between the outputs comes from the
        // tilt. Noise also makes a wrong delay show at almost every sample, where a sine could
        // line up again after a full cycle.
        const auto input = test::noise (16384, 0.001f, 7u);
        const auto out = runStereo (*engine, { input, input });
        const auto& late = c.leftLate ? out.left : out.right;
        const auto& early = c.leftLate ? out.right : out.left;

        // For a setting of 0.75 at 44100 Hz: 0.5 x 0.012 x 44100 = 264.6, split into 264 whole
        // samples and a fraction of 0.6.
        const double delay = std::fabs (2.0 * c.headTilt - 1.0) * 0.012 * c.rate;
        const auto whole = static_cast<size_t> (std::floor (delay));
        const double frac = delay - std::floor (delay);
        // The engine holds the delay as a float (529.2 is 529.20001) and rounds in its filters.
        const double tolerance = 5.0e-4 * test::peak (early);
        // Starts at whole + 1 so that the older of the two samples used below has index 0 at the
        // lowest.
        for (size_t n = whole + 1; n < late.size(); ++n)
        {
            // A fractional delay is a straight line between two neighbouring samples. At 264.6
            // that is 0.4 of the sample 264 back plus 0.6 of the one 265 back.
            const double expected = (1.0 - frac) * early[n - whole] + frac * early[n - whole - 1];
            ASSERT_NEAR (late[n], expected, tolerance) << "sample " << n;
        }
    }
}

TEST (TapeEngine, WowOnlyBelowFullMotorQuality)
{
    // The response to an impulse is the same at any time without wow, and moves with it.
    struct Case { float motorQuality; bool wow; };
    for (const auto& c : { Case { 1.0f, false }, Case { 0.0f, true } })
    {
        SCOPED_TRACE ("motor quality " + std::to_string (c.motorQuality));
        auto engine = makeEngine (44100.0f, [&] (TapeEngine& e) { e.motorQuality = c.motorQuality; });
        // The second impulse comes 30000 samples after the first, far enough for the first
        // response to have died away and for the wow to have moved on.
        const size_t second = 30000, window = 8192;
        auto input = test::impulse (static_cast<int> (second + window), 0, 0.01f);
        // Same height as the impulse at sample 0, so the two responses can be compared directly.
        // The default of no hiss matters too, since noise would make the two windows differ even
        // without wow.
        input[second] = 0.01f;
        const auto out = runStereo (*engine, { input, input });
        const std::vector<float> first (out.left.begin(), out.left.begin() + static_cast<long> (window));
        const std::vector<float> later (out.left.begin() + static_cast<long> (second), out.left.end());
        // Both limits are relative to the peak of the first response: wow must change it by more
        // than a tenth, and without wow it may differ by no more than a millionth.
        const double difference = maxDifference (first, later, 0, window);
        if (c.wow)
            EXPECT_GT (difference, 0.1 * test::peak (first));
        else
            EXPECT_LT (difference, 1.0e-6 * test::peak (first));
    }
}

TEST (TapeEngine, MonoIsTheStereoPathWithoutTiltOrCrossbleed)
{
    const auto input = test::noise (8192, 0.1f, 3u);
    auto stereoEngine = makeEngine (48000.0f);
    // One reference serves all the cases: stereo at the defaults, with equal channels.
    const auto stereo = runStereo (*stereoEngine, { input, input });

    struct Case { const char* name; Settings settings; };
    // In stereo, a head tilt of 0 would delay the left channel and full crossbleed would mix the
    // channels. In mono both settings must change nothing, so each case is held to the same
    // reference, sample for sample.
    const Case cases[] = {
        { "defaults", {} },
        { "head tilt", [] (TapeEngine& e) { e.headTilt = 0.0f; } },
        { "crossbleed", [] (TapeEngine& e) { e.crossbleed = 1.0f; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto monoEngine = makeEngine (48000.0f, c.settings);
        const auto mono = runMono (*monoEngine, input);
        // Without this, two silent outputs would pass the comparison below.
        ASSERT_GT (test::peak (mono), 1.0e-3);
        for (size_t n = 0; n < mono.size(); ++n)
            ASSERT_EQ (mono[n], stereo.left[n]) << "sample " << n;
    }
}

TEST (TapeEngine, CrossbleedFeedsTheOtherChannelAboveTheLowestBand)
{
    const double rate = 44100.0;
    const int length = 2 * 44100;
    const std::vector<float> silence (static_cast<size_t> (length), 0.0f);

    auto dry = makeEngine (static_cast<float> (rate));
    // Only the left input carries a signal. The right output is exactly zero at the default
    // crossbleed, so whatever appears there in the cases below is bleed.
    const auto separate = runStereo (*dry, { test::sine (8000.0, rate, length, 0.01), silence });
    EXPECT_EQ (test::peak (separate.right), 0.0);

    struct Case { double frequency; double minimumDb, maximumDb; };
    // 40 Hz falls in the lowest band, which must stay separate, at least 60 dB down. 8000 Hz lies
    // above it and has to cross over at no less than -12 dB, yet stay weaker than in its own
    // channel.
    for (const auto& c : { Case { 40.0, -200.0, -60.0 }, Case { 8000.0, -12.0, 0.0 } })
    {
        SCOPED_TRACE (std::to_string (c.frequency) + " Hz");
        auto engine = makeEngine (static_cast<float> (rate), [] (TapeEngine& e) { e.crossbleed = 1.0f; });
        const auto out = runStereo (*engine, { test::sine (c.frequency, rate, length, 0.01), silence });
        // The right channel's level relative to the left's at the test frequency, so gain common
        // to both cancels out.
        const double bleed = test::decibels (test::amplitudeAt (out.right, 44100, 44100, c.frequency, rate)
                                             / test::amplitudeAt (out.left, 44100, 44100, c.frequency, rate));
        EXPECT_GT (bleed, c.minimumDb);
        EXPECT_LT (bleed, c.maximumDb);
    }
}

TEST (TapeEngine, HeadQualityZeroNeverRunsAway)
{
    // Signal in the head cascade, then HEAD QUALITY 0: its high shelf must stay stable.
    auto engine = makeEngine (44100.0f);
    const auto input = test::noise (44100, 0.5f, 11u);
    // The output is thrown away; this run only fills the filters. The engine is not reset
    // afterwards, so the change of head quality meets filters that are still carrying signal.
    runStereo (*engine, { input, input });
    engine->headQuality = 0.0f;
    std::vector<float> last;
    // State carries over from one pass to the next, so slow growth has six seconds to build up.
    for (int second = 0; second < 6; ++second)
    {
        const auto out = runStereo (*engine, { input, input });
        ASSERT_TRUE (test::allFinite (out.left) && test::allFinite (out.right));
        last = out.left;
    }
    // Only the last second is judged. The upper limit catches a filter that is still growing, the
    // lower one an output that has merely been muted.
    EXPECT_LT (test::peak (last), 16.0);
    EXPECT_GT (test::peak (last), 1.0e-3);
}

TEST (TapeEngine, ZeroSampleBlockLeavesTheRampsAlone)
{
    const auto input = test::noise (256, 0.1f, 5u);
    Stereo outputs[2];
    for (int withEmptyBlock = 0; withEmptyBlock < 2; ++withEmptyBlock)
    {
        auto engine = makeEngine (48000.0f);
        // Changed after makeEngine has settled the engine, so both ramps are still to run when the
        // first block arrives.
        engine->inputGain = 0.9f;
        engine->eqGain[1] = 1.0f;
        if (withEmptyBlock)
        {
            Stereo nothing;
            // With zero samples the channel pointers may be null, so process must not read through
            // them.
            float* channels[2] { nullptr, nullptr };
            engine->process (channels, 2, 0);
        }
        // The whole input is one block of 256, in both runs. Had the empty block used up a ramp,
        // the second run would start at the new gains and its first samples would differ.
        outputs[withEmptyBlock] = runStereo (*engine, { input, input }, 256);
    }
    EXPECT_EQ (outputs[0].left, outputs[1].left);
    EXPECT_EQ (outputs[0].right, outputs[1].right);
}

TEST (TapeEngine, NonFiniteInputActsAsSilence)
{
    auto input = test::noise (4096, 0.1f, 9u);
    auto poisoned = input;
    auto zeroed = input;
    const float bad[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity() };
    for (size_t i = 0; i < 3; ++i)
    {
        // The bad values land at samples 100, 800 and 1500, each in a different 512-sample block,
        // and the second input has zeros in the same places.
        poisoned[100 + 700 * i] = bad[i];
        zeroed[100 + 700 * i] = 0.0f;
    }
    auto a = makeEngine (44100.0f);
    auto b = makeEngine (44100.0f);
    const auto outA = runStereo (*a, { poisoned, poisoned });
    const auto outB = runStereo (*b, { zeroed, zeroed });
    ASSERT_TRUE (test::allFinite (outA.left) && test::allFinite (outA.right));
    // Comparing the whole outputs also covers what follows each bad sample: if one had entered a
    // filter or delay line, later samples would differ as well.
    EXPECT_EQ (outA.left, outB.left);
    EXPECT_EQ (outA.right, outB.right);
}

TEST (TapeEngine, MeterHandsEachFreshPeakToTheEditorOnce)
{
    auto engine = makeEngine (44100.0f);
    // The run is exactly one block, so the peak of the whole output is also the peak the meter
    // saw. Different levels left and right would reveal swapped meters.
    const auto out = runStereo (*engine, { test::sine (1000.0, 44100.0, 512, 0.5), test::sine (1000.0, 44100.0, 512, 0.1) }, 512);
    auto& meter = engine->getMeter();
    EXPECT_FLOAT_EQ (meter[0].read(), static_cast<float> (test::peak (out.left)));
    EXPECT_FLOAT_EQ (meter[1].read(), static_cast<float> (test::peak (out.right)));
    EXPECT_EQ (meter[0].read(), 0.0f); // taken: the held value was cleared
    EXPECT_EQ (meter[0].read(), 0.0f);

    // Quieter on the left than the first tone, so a meter that still held the old peak would read
    // too high.
    const auto next = runStereo (*engine, { test::sine (1000.0, 44100.0, 512, 0.25), test::sine (1000.0, 44100.0, 512, 0.25) }, 512);
    EXPECT_FLOAT_EQ (meter[0].read(), static_cast<float> (test::peak (next.left)));
}
} // namespace quillon

namespace quillon
{
TEST (TapeEngine, MovingEqGainArrivesHalfwayThroughTheBlock)
{
    // While an EQ gain moves, its ramp takes two steps per sample: the new gain holds for the
    // whole second half of the block.
    const double rate = 48000.0;
    // At two steps per sample a ramp made for 4096 samples is finished after 2048.
    const int block = 4096;
    auto engine = makeEngine (static_cast<float> (rate));
    // One tone is made and then cut in two, so its phase runs on across the cut. A block holds
    // about 170.67 cycles, and starting the sine afresh would put a jump there.
    const auto tone = test::sine (2000.0, rate, 2 * block, 0.001);
    const std::vector<float> first (tone.begin(), tone.begin() + block), second (tone.begin() + block, tone.end());

    const auto before = runStereo (*engine, { first, first }, block);
    // Band index 2 is the one centred on 2000 Hz; it goes from the flat middle to the top, a rise
    // of 12 dB.
    engine->eqGain[2] = 1.0f;
    // The block size has to be passed here: in the default blocks of 512 the ramp would end after
    // 256 samples and the test would show nothing about half a block.
    const auto after = runStereo (*engine, { second, second }, block);

    // 1536 samples from 2560 on: 64 whole cycles, well after the ramp's end at 2048.
    const double gain = test::amplitudeAt (after.left, 2560, 1536, 2000.0, rate) / test::amplitudeAt (before.left, 2560, 1536, 2000.0, rate);
    // At one step per sample the gain would still be rising throughout the measured stretch,
    // samples 2560 to 4095, and the result would fall short of 12 dB.
    EXPECT_NEAR (test::decibels (gain), 12.0, 0.1);
}
} // namespace quillon
