// The processor as a host drives it: parameters, latency, layouts, switch mappings and what
// comes out of processBlock.
#include "QuillonAudioProcessor.h"

#include <OutputBends.h>
#include <ProcessorHarness.h>
#include <TestSignals.h>
#include <UniqueTemporaryFolder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace quillon
{
namespace
{
namespace test = harvelin::testsupport;

/** A processor over an empty data folder (no presets), prepared for stereo. */
struct ProcessorFixture
{
    // Builds the processor from data.folder in the initializer list, which works because data is
    // declared, and so constructed, ahead of processor.
    explicit ProcessorFixture (double rate = 48000.0, int block = 512, int channels = 2)
        : processor (std::make_unique<QuillonAudioProcessor> (data.folder))
    {
        // The layout is set along with rate and block size, so channels decides how many inputs
        // run() later reads back from the processor.
        test::prepare (*processor, rate, block, test::mainBuses (channels));
    }

    // The value is the normalised 0 to 1 position, not the unit shown to the user: 0.5 on an EQ
    // band of -12 to 12 dB is 0 dB, and 1.0 is +12 dB.
    void set (int index, float value) { test::setParameter (*processor, index, value); }

    /** Runs the signal through processBlock on every channel in blocks of blockSize. */
    test::Channels run (const std::vector<float>& signal, int blockSize = 512)
    {
        // The signal is copied to as many channels as the processor has inputs, so left and right
        // start out identical and any difference between the outputs comes from the processor. Its
        // state carries over from one run to the next, which is why many tests first run a short
        // silence to let a changed parameter settle.
        const auto channels = static_cast<size_t> (processor->getTotalNumInputChannels());
        return test::processInBlocks (*processor, test::Channels (channels, signal), blockSize);
    }

    // Must stay above processor: members are destroyed in reverse order, so the folder outlives
    // the processor that was given it.
    harvelin::testing::TemporaryFolder data { "quillon-processor" };
    std::unique_ptr<QuillonAudioProcessor> processor;
};
} // namespace

TEST (QuillonProcessor, SixteenParametersNamedAfterTheirRowsWithTableDefaults)
{
    // Nothing is set or run first, so the current values checked below are the ones a new instance
    // starts with.
    ProcessorFixture fixture;
    auto& processor = *fixture.processor;
    ASSERT_EQ (processor.getParameters().size(), numParameters);

    struct Row { const char* name; double min, max, defaultValue; };
    // Rows stand in parameter index order, because the loop uses one index for both the table and
    // the processor. A new parameter needs its row at the same position, or the loop compares the
    // wrong pair or reads past the end.
    const Row rows[] = {
        { "INPUT GAIN", -48, 24, 0 }, { "OUTPUT GAIN", -48, 24, 0 }, { "DRY/WET MIX", 0, 1, 1 },
        { "MOTOR QUALITY", 0, 1, 1 }, { "HEAD QUALITY", 0, 1, 0.7 }, { "TAPE QUALITY", 0, 1, 0.7 },
        { "NOISE", 0, 1, 0.2 }, { "TAPE", 0, 1, 0.1 }, { "CROSSBLEED", 0, 1, 0 },
        { "EQ B1 GAIN", -12, 12, 0 }, { "EQ B2 GAIN", -12, 12, 0 }, { "EQ B3 GAIN", -12, 12, 0 },
        { "EQ B4 GAIN", -12, 12, 0 }, { "NOISE TYPE", 0, 1, 0 }, { "NOISE LEVEL", -12, 12, 0 },
        { "HEAD TILT", -1, 1, 0 },
    };
    for (int i = 0; i < numParameters; ++i)
    {
        const auto& row = rows[i];
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (&processor.getParameterAt (i));
        // Asserted rather than expected, since the pointer is dereferenced from the next lines on.
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), juce::String (row.name));
        EXPECT_EQ (parameter->getName (100), juce::String (row.name));
        EXPECT_EQ (parameter->getLabel(), juce::String());
        // AudioParameterFloat declares its overrides of getValue and getDefaultValue private, so
        // they are called through the base class, where they are public.
        const juce::AudioProcessorParameter& base = *parameter;
        // The host sees defaults normalised linearly over the range: INPUT GAIN gives (0 + 48) /
        // 72 = 0.667 and HEAD TILT gives (0 + 1) / 2 = 0.5. A skewed range would fail here.
        EXPECT_NEAR (base.getDefaultValue(), (row.defaultValue - row.min) / (row.max - row.min), 1.0e-6) << row.name;
        EXPECT_NEAR (base.getValue(), base.getDefaultValue(), 1.0e-6) << row.name;
    }
    EXPECT_EQ (processor.getName(), juce::String ("Quillon"));
    EXPECT_EQ (processor.getProgramName (0), juce::String ("Quillon"));
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.hasEditor());
}

TEST (QuillonProcessor, LatencyFollowsTheEngineRate)
{
    struct Case { double rate; int latency; };
    // Rates under 44100 Hz count as 44100: floor (88.2) + 4 = 92, the same for 22050, 8000 and
    // 1234.5678 Hz. Above it the latency grows with the rate, as in floor (192) + 4 = 196 at 96
    // kHz.
    const Case cases[] = { { 44100.0, 92 }, { 48000.0, 100 }, { 96000.0, 196 }, { 22050.0, 92 },
                           { 8000.0, 92 }, { 1234.5678, 92 }, { 192000.0, 388 }, { 384000.0, 772 } };
    ProcessorFixture fixture;
    for (const auto& c : cases)
    {
        // One processor is prepared again for each rate, going down as well as up, so a latency
        // left over from the rate before would show.
        fixture.processor->prepareToPlay (c.rate, 256);
        EXPECT_EQ (fixture.processor->getLatencySamples(), c.latency) << c.rate << " Hz";
        EXPECT_EQ (fixture.processor->getLatencySamples(), 4 + static_cast<int> (std::floor (0.002 * std::max (44100.0, c.rate))));
    }
}

TEST (QuillonProcessor, AcceptsMonoAndStereoWithEqualInputAndOutput)
{
    using Set = juce::AudioChannelSet;
    struct Case { Set input, output; bool supported; };
    // Equal input and output are not enough: 5.1 on both sides is refused, and so is a stereo
    // output with its input disabled.
    const Case cases[] = { { Set::mono(), Set::mono(), true }, { Set::stereo(), Set::stereo(), true },
                           { Set::mono(), Set::stereo(), false }, { Set::stereo(), Set::mono(), false },
                           { Set::disabled(), Set::stereo(), false }, { Set::create5point1(), Set::create5point1(), false } };
    ProcessorFixture fixture;
    for (const auto& c : cases)
    {
        const auto layout = test::mainBuses (c.input, c.output);
        // This asks about the layout without applying it, so the cases don't influence one
        // another.
        EXPECT_EQ (fixture.processor->checkBusesLayoutSupported (layout), c.supported)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }

    // AAX hosts recognise a plug-in by these ids, so they have to stay as they are for saved
    // sessions to find it. The last argument asks for the AudioSuite id, which differs from the
    // real-time one for the same stereo layout.
    EXPECT_EQ (fixture.processor->getAAXPluginIDForMainBusConfig (Set::mono(), Set::mono(), false), test::fourCharacterCode ("jcaa"));
    EXPECT_EQ (fixture.processor->getAAXPluginIDForMainBusConfig (Set::stereo(), Set::stereo(), false), test::fourCharacterCode ("jcab"));
    EXPECT_EQ (fixture.processor->getAAXPluginIDForMainBusConfig (Set::stereo(), Set::stereo(), true), test::fourCharacterCode ("jyaa"));
}

TEST (QuillonProcessor, SwitchValuesMapToHissAndTapeTypes)
{
    struct Case { float value; std::int32_t noiseStep, tapeType; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The two mappings part above the third position: 0.35 and more goes back to noise step 0
    // (high hiss) but stays on tape type 2 (METAL). High hiss therefore has two places, 0.0 and
    // the upper range, while step 2, no hiss, is found at 0.2. Values outside 0 to 1 act like the
    // nearest end.
    const Case cases[] = {
        { 0.0f, 0, 0 }, { 0.1f, 1, 1 }, { 0.2f, 2, 2 }, { 0.35f, 0, 2 }, { 0.9f, 0, 2 }, { 1.0f, 0, 2 },
        { -5.0f, 0, 0 }, { 7.0f, 0, 2 }, { nan, 2, 1 }, // non-finite: the defaults (no hiss, CHROME)
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (noiseStepFromValue (c.value), c.noiseStep) << c.value;
        EXPECT_EQ (tapeTypeFromValue (c.value), c.tapeType) << c.value;
    }
}

TEST (QuillonProcessor, DefaultsKeepSilenceSilentAndHighHissIsHeard)
{
    ProcessorFixture fixture;
    const std::vector<float> silence (48000, 0.0f);
    // The default noise value of 0.2 means no hiss, so the output is expected to be exactly zero
    // and not merely quiet. The latency tests lean on this when they look for the first non-zero
    // sample.
    const auto quiet = fixture.run (silence);
    EXPECT_EQ (test::peak (quiet[0]), 0.0);
    EXPECT_EQ (test::peak (quiet[1]), 0.0);

    fixture.set (noiseIndex, 0.35f); // high hiss
    const auto hiss = fixture.run (silence);
    for (const auto& channel : hiss)
    {
        EXPECT_TRUE (test::allFinite (channel));
        // Measures 43200 samples from sample 4800, so the first 100 ms, in which the hiss may
        // still be coming up, don't count.
        const double level = test::decibels (test::rms (channel, 4800, 43200));
        EXPECT_GT (level, -90.0);
        EXPECT_LT (level, -30.0);
    }
}

TEST (QuillonProcessor, RaisingEqBand3AddsTwelveDecibelsAt2kHz)
{
    // The gain is taken as a ratio of two runs, so a stage whose gain depends on level would shift
    // the result; the tone is kept small for both.
    const auto tone = test::sine (2000.0, 48000.0, 96000, 0.001); // -60 dBFS
    double amplitude[2] {};
    for (int raised = 0; raised < 2; ++raised)
    {
        // A new processor for each pass, so no filter state from the flat run reaches the raised
        // one.
        ProcessorFixture fixture;
        fixture.set (eqBand3GainIndex, raised ? 1.0f : 0.5f);
        fixture.run (std::vector<float> (512, 0.0f)); // the ramp reaches its value
        const auto out = fixture.run (tone);
        // Takes the second half of the two-second tone, after the onset has passed. Whatever else
        // the wet path does to 2 kHz is in both amplitudes and cancels in the ratio.
        amplitude[raised] = test::amplitudeAt (out[0], 48000, 48000, 2000.0, 48000.0);
    }
    EXPECT_NEAR (test::decibels (amplitude[1] / amplitude[0]), 12.0, 0.05);
}

TEST (QuillonProcessor, MixZeroPassesTheInputDelayedByTheEngine)
{
    ProcessorFixture fixture (44100.0);
    fixture.set (mixIndex, 0.0f);
    // Lets the mix reach zero before the impulse arrives; otherwise some of the wet signal would
    // still be mixed into it.
    fixture.run (std::vector<float> (512, 0.0f));
    const auto out = fixture.run (test::impulse (8192));
    const int delay = static_cast<int> (std::floor (0.002 * 44100.0)) + 4;
    for (const auto& channel : out)
    {
        // At 44.1 kHz the delay is floor (88.2) + 4 = 92, so samples 0 to 91 must be exactly zero.
        for (int n = 0; n < delay; ++n)
            ASSERT_EQ (channel[static_cast<size_t> (n)], 0.0f);
        // Only the magnitude is compared, at a low, a middle and a high frequency, so the dry path
        // must be flat to 0.01 dB but may shift the phase.
        for (const double f : { 50.0, 1000.0, 15000.0 })
            EXPECT_NEAR (test::decibels (test::magnitudeAt (channel, f, 44100.0)), 0.0, 0.01);
    }
}

TEST (QuillonProcessor, ReportedLatencyIsTheDelayOfTheAudio)
{
    // A host delays every other track by the reported latency: an impulse must leave the
    // processor exactly that many samples late, on the dry and on the wet path alike.
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        // 0 leaves the dry path alone and 1 the wet one, so a mismatch between their delays can't
        // hide behind a mix of the two.
        for (const float mix : { 0.0f, 1.0f })
        {
            SCOPED_TRACE ("rate " + std::to_string (rate) + ", mix " + std::to_string (mix));
            ProcessorFixture fixture (rate);
            fixture.set (mixIndex, mix);
            fixture.run (std::vector<float> (512, 0.0f)); // the mix ramp comes to rest
            const auto out = fixture.run (test::impulse (4096));
            // 4 + trunc (0.002 * rate): 92, 100 and 196 samples.
            const int expected = 4 + static_cast<int> (std::floor (0.002 * rate));
            ASSERT_EQ (fixture.processor->getLatencySamples(), expected);
            for (const auto& channel : out)
            {
                // Searching for the first value that differs from zero works because the default
                // settings add no hiss; with hiss on, the search would stop before the impulse.
                const auto first = std::find_if (channel.begin(), channel.end(), [] (float x) { return x != 0.0f; });
                // Without this, a silent channel would yield its own length as the delay.
                ASSERT_NE (first, channel.end());
                EXPECT_EQ (first - channel.begin(), expected);
            }
        }
    }
}

TEST (QuillonProcessor, HostBypassDelaysTheInputByTheLatencyAndResumesSeamlessly)
{
    // Quillon has no bypass of its own, so a host bypasses it through the framework's, which runs
    // processBlockBypassed. The host still compensates the reported latency, so the bypassed
    // output must be the input delayed by exactly that much (after the bypass's fade); and once
    // the fade back is over it must sound as if it had never been bypassed.
    // Blocks of 1024 samples end the 5 ms fade in their first half.
    for (const int block : { 256, 1024 })
    for (const int channels : { 1, 2 })
    {
        for (const double rate : { 44100.0, 96000.0 })
        {
            SCOPED_TRACE (std::to_string (channels) + " channels at " + std::to_string (rate) + " in blocks of " + std::to_string (block));
            // Blocks 0 to 7 are processed, 8 to 15 bypassed and 16 to 23 processed again, which
            // leaves room on both sides of each switch for its fade and for the exact comparison
            // after it.
            const int blocks = 24, bypassFrom = 8, bypassTo = 16;
            const auto input = test::noise (block * blocks, 0.25f, 31u);

            // Both processors get the same input and settings, and reference is not bypassed at
            // any point, so its output is what switching has to return to.
            ProcessorFixture switching (rate, block, channels), reference (rate, block, channels);
            const auto expected = reference.run (input, block);

            // Starts as a copy of the input and is overwritten in place block by block; input
            // itself stays untouched for the comparison below.
            test::Channels out (static_cast<size_t> (channels), input);
            for (int b = 0; b < blocks; ++b)
            {
                std::vector<float*> pointers;
                for (auto& channel : out)
                    pointers.push_back (channel.data() + b * block);
                // The buffer refers to the samples in out through the pointers and owns none of
                // them, so the callback writes its result straight into out.
                juce::AudioBuffer<float> buffer (pointers.data(), channels, block);
                auto& meter = switching.processor->getMeter();
                const bool lastBypassed = b == bypassTo - 1;
                if (lastBypassed)
                    for (int c = 0; c < channels; ++c)
                        meter[static_cast<size_t> (c)].read(); // taken: the next block's peak stands alone
                test::hostCallback (*switching.processor, buffer,
                                    b >= bypassFrom && b < bypassTo ? test::HostCall::bypass : test::HostCall::process);
                // The meters show what the host hears: the bypassed audio.
                if (lastBypassed)
                {
                    // Has to come before the next callback, whose peak would otherwise be mixed
                    // in. By this block the fade is long over, so the peak is that of the delayed
                    // input.
                    for (int c = 0; c < channels; ++c)
                        EXPECT_EQ (meter[static_cast<size_t> (c)].read(), buffer.getMagnitude (c, 0, block)) << "channel " << c;
                }
            }

            const int latency = switching.processor->getLatencySamples();
            ASSERT_EQ (latency, 4 + static_cast<int> (std::floor (0.002 * rate)));
            // Exact once each switch's fade is over.
            const int fade = harvelin::plugin::shortFadeSamples (rate);
            for (size_t c = 0; c < out.size(); ++c)
            {
                // The fade is skipped by sample count, not by block: 5 ms at 96 kHz is 480
                // samples, which reaches into the second block of 256 but ends within the first of
                // 1024.
                for (int n = bypassFrom * block + fade; n < bypassTo * block; ++n)
                    ASSERT_EQ (out[c][static_cast<size_t> (n)], input[static_cast<size_t> (n - latency)]) << "bypassed sample " << n;
                // Sample-exact equality with the reference requires the delay lines and filters to
                // have taken in the bypassed audio as well; state that stood still meanwhile would
                // differ here.
                for (int n = bypassTo * block + fade; n < blocks * block; ++n)
                    ASSERT_EQ (out[c][static_cast<size_t> (n)], expected[c][static_cast<size_t> (n)]) << "processed sample " << n;
            }
        }
    }
}

TEST (QuillonProcessor, MonoLayoutProcessesTheOneChannel)
{
    ProcessorFixture fixture (48000.0, 512, 1);
    // run() sizes its channels from this count, so a layout that was not applied is caught before
    // any audio is judged.
    ASSERT_EQ (fixture.processor->getTotalNumInputChannels(), 1);
    const auto out = fixture.run (test::sine (440.0, 48000.0, 24000, 0.25));
    ASSERT_EQ (out.size(), 1u);
    EXPECT_TRUE (test::allFinite (out[0]));
    // The second half of the tone alone is measured. Its input has an RMS of 0.25 / sqrt (2) =
    // 0.177, so 0.01 merely asks that the tone gets through, not at what level.
    EXPECT_GT (test::rms (out[0], 12000, 12000), 0.01);
}

TEST (QuillonProcessor, OddBlocksAndBadInputGiveCleanOutput)
{
    // One processor serves all the block sizes, so a NaN that settled in its state during one pass
    // would also spoil the passes after it.
    ProcessorFixture fixture (44100.0, 64);
    auto input = test::noise (4096, 0.9f, 21u);
    // In blocks of 64 the NaN falls in the first block and the infinity in the 32nd (samples 1984
    // to 2047), so finite audio follows both and shows whether the processor recovers.
    input[10] = std::numeric_limits<float>::quiet_NaN();
    input[2000] = std::numeric_limits<float>::infinity();
    for (const int block : { 0, 1, 3, 64, 4096 }) // 4096: far longer than announced
    {
        SCOPED_TRACE ("block " + std::to_string (block));
        if (block == 0)
        {
            // A signal can't be cut into blocks of no samples, so the empty block goes directly to
            // processBlock; the check is that the call returns.
            juce::AudioBuffer<float> empty (2, 0);
            juce::MidiBuffer midi;
            fixture.processor->processBlock (empty, midi);
            continue;
        }
        const auto out = fixture.run (input, block);
        EXPECT_TRUE (test::allFinite (out[0]) && test::allFinite (out[1]));
    }
}

TEST (QuillonProcessor, ExtraOutputChannelsAreCleared)
{
    // Prepared for one channel but handed a buffer of two, so channel 1 has no input behind it.
    ProcessorFixture fixture (48000.0, 256, 1);
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    for (int i = 0; i < 256; ++i)
    {
        buffer.setSample (0, i, 0.1f);
        buffer.setSample (1, i, 0.7f); // garbage beyond the one input
    }
    juce::MidiBuffer midi;
    fixture.processor->processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (1, 0, 256), 0.0f);
}
} // namespace quillon

namespace quillon
{
TEST (QuillonProcessor, FullHeadAndTapeQualityGiveSilence)
{
    ProcessorFixture fixture;
    // The top of both quality controls mutes the wet path completely instead of giving the
    // cleanest sound.
    fixture.set (headQualityIndex, 1.0f);
    fixture.set (tapeQualityIndex, 1.0f);
    fixture.set (noiseIndex, 0.0f); // high hiss, silenced with the rest of the wet path
    fixture.run (std::vector<float> (512, 0.0f));
    const auto out = fixture.run (test::sine (1000.0, 48000.0, 9600, 0.5));
    // With the mix at its default of 1 the dry path adds nothing either, hence exact zeros despite
    // the tone and the hiss.
    EXPECT_EQ (test::peak (out[0]), 0.0);
    EXPECT_EQ (test::peak (out[1]), 0.0);
}

TEST (QuillonProcessor, HeadTiltZeroDelaysTheLeftWetChannelByTwelveMilliseconds)
{
    const double rate = 48000.0;
    ProcessorFixture fixture (rate);
    // Position 0 is the -1 end of the range of -1 to 1; the default of 0 lies at position 0.5.
    fixture.set (headTiltIndex, 0.0f);
    fixture.run (std::vector<float> (1024, 0.0f)); // the tilt settles on silence
    const auto out = fixture.run (test::noise (8192, 0.001f, 17u));
    const auto delay = static_cast<size_t> (0.012 * rate); // 576 samples
    // Scaled to the right channel's peak, which puts the permitted difference 100 dB below it
    // whatever the level of the noise.
    const double tolerance = 1.0e-5 * test::peak (out[1]);
    // During the first 576 samples the left channel still plays the silence of the run before.
    // From then on it repeats the right one, and the latency common to both drops out of the
    // comparison.
    for (size_t n = 0; n < delay; ++n)
        ASSERT_NEAR (out[0][n], 0.0f, tolerance);
    for (size_t n = delay; n < out[0].size(); ++n)
        ASSERT_NEAR (out[0][n], out[1][n - delay], tolerance) << "sample " << n;
}
} // namespace quillon

namespace quillon
{
TEST (QuillonProcessor, HostsShowValuesInTheirUnits)
{
    ProcessorFixture fixture;
    struct Case { int index; float value; const char* text; };
    // Values are normalised positions: 48 / 72 on the input gain is -48 + 72 * 0.667 = 0 dB, and 0
    // on the tilt is its lower end, -100 %.
    const Case cases[] = {
        { inputGainIndex, 48.0f / 72.0f, "0.0 dB" }, { outputGainIndex, 0.0f, "-48.0 dB" }, { eqBand3GainIndex, 1.0f, "12.0 dB" },
        { mixIndex, 0.5f, "50 %" }, { headTiltIndex, 0.0f, "-100 %" }, { noiseIndex, 0.2f, "No hiss" },
        { noiseIndex, 0.35f, "High hiss" }, { tapeIndex, 0.1f, "CHROME" }, { tapeIndex, 0.9f, "METAL" },
    };
    for (const auto& c : cases)
    {
        auto& parameter = fixture.processor->getParameterAt (c.index);
        EXPECT_EQ (parameter.getText (c.value, 100), juce::String (c.text));
        // Switches are left out of the way back because several values share one name: 0.9 reads
        // METAL, but METAL gives 0.2.
        if (c.index != noiseIndex && c.index != tapeIndex)
        {
            EXPECT_NEAR (parameter.getValueForText (c.text), c.value, 1.0e-5) << c.text;
        }
    }
    // Switch names give the positions the editor sends.
    EXPECT_NEAR (fixture.processor->getParameterAt (tapeIndex).getValueForText ("METAL"), 0.2f, 1.0e-6);
    EXPECT_NEAR (fixture.processor->getParameterAt (noiseIndex).getValueForText ("Low hiss"), 0.1f, 1.0e-6);
}
} // namespace quillon

namespace quillon
{
TEST (QuillonProcessor, TransportStateFollowsThePlayHead)
{
    struct PlayHead : juce::AudioPlayHead
    {
        bool available = true, playing = false;
        juce::Optional<PositionInfo> getPosition() const override
        {
            // An empty Optional is how a play head says that it has no position to report.
            if (! available)
                return {};
            PositionInfo info;
            info.setIsPlaying (playing);
            return info;
        }
    } head;

    // Declared after head, so the processor is gone before the play head it points to.
    ProcessorFixture fixture;
    auto& processor = *fixture.processor;
    const std::vector<float> block (64, 0.0f);
    EXPECT_FALSE (processor.isTransportPlaying());

    processor.setPlayHead (&head);
    head.playing = true;
    // The state is taken over while a block is processed, so each change of the play head needs a
    // run before it can be seen.
    fixture.run (block);
    EXPECT_TRUE (processor.isTransportPlaying());

    head.available = false; // no position: not playing
    fixture.run (block);
    EXPECT_FALSE (processor.isTransportPlaying());

    head.available = true;
    // Brings the state back to playing first; were it still stopped, the check after the play head
    // is removed could not tell a kept state from a cleared one.
    fixture.run (block);
    processor.setPlayHead (nullptr); // no play head: the last state stays
    fixture.run (block);
    EXPECT_TRUE (processor.isTransportPlaying());
}
} // namespace quillon

namespace quillon
{
namespace
{
TEST (QuillonProcessor, MovesWhileRunningNeverReachTheSoundInOneSample)
{
    // At 96 kHz in blocks of 64 a ramp over the block would last 0.7 ms; the qualities used to act
    // at the block start and the tilt to glide across up to 12 ms within a block.
    struct Move
    {
        const char* what;
        int index;
        float to;
    };
    // The targets are normalised and lie far from the defaults: OUTPUT GAIN goes from 0 dB to -48
    // + 7.2 = -40.8 dB, HEAD QUALITY from 0.7 to 0.1 and HEAD TILT from the middle to its lower
    // end.
    const Move moves[] = { { "OUTPUT GAIN", outputGainIndex, 0.1f }, { "HEAD QUALITY", headQualityIndex, 0.1f },
                           { "HEAD TILT", headTiltIndex, 0.0f } };
    for (const auto& move : moves)
    {
        SCOPED_TRACE (move.what);
        ProcessorFixture fixture (96000.0, 64);
        // The callback makes the move while the tone is running, and the bends after it are judged
        // against the steady ones of the same run. The limit of 3 lies between a steady tone at
        // about 1 and the 8 or more of a cut.
        const auto bends = test::outputBendsAround (*fixture.processor, 96000.0, 64, [&] { fixture.set (move.index, move.to); });
        // Cut at once, each bends the tone 8 to 14 times as much as it bends steadily.
        EXPECT_LT (bends.after, 3.0f * bends.steady());
    }
}

TEST (QuillonProcessor, HostBypassFadesInAndOut)
{
    for (const bool into : { true, false })
    {
        SCOPED_TRACE (into ? "into the bypass" : "out of it");
        ProcessorFixture fixture (44100.0, 512);
        fixture.set (headQualityIndex, 0.2f); // the processed tone is far from the dry one
        const auto before = into ? test::HostCall::process : test::HostCall::bypass;
        const auto after = into ? test::HostCall::bypass : test::HostCall::process;
        // The empty callback moves no parameter, so the change from one kind of host call to the
        // other is all that can bend the output.
        const auto bends = test::outputBendsAround (*fixture.processor, 44100.0, 512, [] {}, before, after);
        EXPECT_LT (bends.after, 1.3f * bends.steady()); // a cut: 75 times
    }
}
} // namespace
} // namespace quillon
