/*
 * Feeds generated signals through a processor built on a temporary folder and compares the output,
 * the reducer's targets, the linked parameter values and the meter readings with figures worked
 * out here. Most tests follow one path: prepare with a sample rate and block size, load a full set
 * of thirteen values or set single ones, process, then check. Each test builds its own processor,
 * so no state passes from one to the next. Within a test, state does carry over between calls, and
 * several checks rely on that.
 */
#include "SarvoTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace sarvo
{
namespace
{
using namespace sarvo::test;

// Computes the expected number of quantiser levels per unit of amplitude for a Bit Depth knob
// position. Knob 0 gives 0.45^18 * 8388608 + 1.5, about 6.303; knob 1 gives 8388609.5. The result
// is not a whole number, so expected values must divide by the fraction as it stands.
double levelsOfKnob (double knob)
{
    const double depth = knob * knob;
    // The base is rounded to single precision before the power, which magnifies its relative error
    // about 18 times. Dropping the cast would shift the result slightly.
    const double b = static_cast<float> (depth * depth * 0.55 + 0.45);
    return static_cast<float> (std::pow (b, 18.0) * 8388608.0 + 1.5);
}

TEST (SarvoProcessor, PowerOffGivesTheInputBitForBitOnceTheRampSettles)
{
    // Locals are destroyed in reverse order, so declaring the folder first keeps it in existence
    // until the fixture and its processor are gone.
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    f.prepare (48000.0, 256);
    f.load ({ 0.9f, 0.1f, 0.7f, 1.0f, 0.0f, 1.0f, 0.3f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f });
    // Set after load, because load supplies a value for every parameter and would overwrite an
    // earlier change.
    f.set (powerIndex, 0.0f);

    const Channels input { noise (2048, 1.0f, 11u), noise (2048, 1.0f, 12u) };
    const auto output = f.process (input, 256);

    for (size_t c = 0; c < 2; ++c)
        EXPECT_EQ (std::memcmp (output[c].data() + 256, input[c].data() + 256, (2048 - 256) * sizeof (float)), 0)
            << "channel " << c;
    // During the first block Power ramps from on to off, so the crushed signal is heard fading.
    EXPECT_NE (std::memcmp (output[0].data(), input[0].data(), 128 * sizeof (float)), 0);
}

TEST (SarvoProcessor, TransparentSettingStaysWithinOneQuantisationStepAboveTheInput)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    f.prepare (48000.0, 512);
    f.load (transparentValues());

    const Channels input { noise (4096, 1.0f, 21u), noise (4096, 1.0f, 22u) };
    const auto output = f.process (input, 512);
    // About 1.19e-7, the reciprocal of the level count at knob 1.
    const double step = 1.0 / (8388608.0 + 1.5);

    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < input[c].size(); ++i)
        {
            const float in = input[c][i];
            // Spacing of floats at the input's magnitude, with 23 fraction bits. The floor of
            // 1.0e-30 keeps zero out of ilogb, which has no usable exponent for it.
            const double ulp = std::ldexp (1.0, std::ilogb (std::max (std::abs (in), 1.0e-30f)) - 23);
            // Quantising rounds upward, so the output may exceed the input by up to a step but
            // fall below it just by float rounding. A round-to-nearest quantiser would fail here.
            ASSERT_GE ((double) output[c][i] - in, -ulp) << c << ":" << i;
            ASSERT_LE ((double) output[c][i] - in, step + ulp) << c << ":" << i;
        }
}

TEST (SarvoProcessor, BitDepthZeroMovesSmallValuesUpToTheNextOfSixLevels)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    f.prepare (48000.0, 64);
    auto values = transparentValues();
    values[bitDepthIndex] = 0.0f;
    f.load (values);

    const auto output = f.process ({ constant (128, 0.1f), constant (128, -0.1f) }, 64);
    const double L = levelsOfKnob (0.0);
    // 0.1 * 6.303 is 0.63, which rounds up to 1, and 1 / 6.303 is 0.15865. For the other channel
    // -0.63 rounds up to zero, hence the exact comparison with 0.
    const double expected = std::ceil (0.1f * L) / L;
    EXPECT_NEAR (expected, 0.15865, 1.0e-4);
    for (size_t i = 0; i < 128; ++i)
    {
        ASSERT_NEAR (output[0][i], expected, 1.0e-6) << i;
        ASSERT_EQ (output[1][i], 0.0f) << i;
    }
}

TEST (SarvoProcessor, QuarterOfTheHostRateHoldsEachValueForFourSamples)
{
    // Sample Rate at 1 is 96000 Hz, a quarter of a 384 kHz host rate.
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    f.prepare (384000.0, 256);
    f.load (transparentValues());

    Channels input { std::vector<float> (1024), std::vector<float> (1024) };
    // A steady ramp makes every capture differ from the one before: its rise of 0.0005 per sample
    // is far larger than a quantiser step at this setting.
    for (size_t i = 0; i < 1024; ++i)
        input[0][i] = input[1][i] = 0.0005f * (float) (i + 1);
    const auto output = f.process (input, 256);

    // Captures at sample 0, then at 3, 7, 11, ...: the held value changes every fourth sample.
    for (size_t i = 1; i < 1024; ++i)
    {
        // The pattern must also run across the 256-sample block edges. If the hold counter
        // restarted with each block, an extra change would appear at sample 256.
        const bool changes = output[0][i] != output[0][i - 1];
        ASSERT_EQ (changes, i % 4 == 3) << "sample " << i;
        ASSERT_EQ (output[1][i], output[0][i]);
    }
}

TEST (SarvoProcessor, HostRateLimitsTheReducedRate)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    f.prepare (44100.0, 64);
    f.set (sampleRateIndex, 1.0f);
    f.process ({ constant (64, 0.0f), constant (64, 0.0f) }, 64);
    EXPECT_EQ (f.processor->getReducer().getRateTarget(), 44100.0f);

    // The knob keeps its value of 1 through the second prepare. The 96000 Hz it asks for was
    // capped at 44100 before, but fits below this host rate.
    f.prepare (384000.0, 64);
    f.process ({ constant (64, 0.0f), constant (64, 0.0f) }, 64);
    EXPECT_EQ (f.processor->getReducer().getRateTarget(), 96000.0f);
}

TEST (SarvoProcessor, FilterSwitchesHaveThreePositions)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    f.prepare (48000.0, 64);

    struct Case { float value; float mix; float preQ; float postQ; };
    // The rows at 0.65 and 0.66 bracket the change from the middle to the upper position; 0.33
    // already counts as middle. The zero Q values in the first row are fillers, since Q is not
    // compared when the mix is 0.
    const Case cases[] = { { 0.0f, 0.0f, 0.0f, 0.0f }, { 0.33f, 1.0f, 0.707f, 0.5f }, { 0.5f, 1.0f, 0.707f, 0.5f },
                           { 0.65f, 1.0f, 0.707f, 0.5f }, { 0.66f, 1.0f, 3.0f, 2.5f }, { 1.0f, 1.0f, 3.0f, 2.5f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        auto values = transparentValues();
        values[preFilterIndex] = values[postFilterIndex] = c.value;
        f.load (values);
        const auto& reducer = f.processor->getReducer();
        EXPECT_EQ (reducer.getPreMixTarget(), c.mix);
        EXPECT_EQ (reducer.getPostMixTarget(), c.mix);
        if (c.mix > 0.0f)
        {
            EXPECT_EQ (reducer.getPreQTarget(), c.preQ);
            EXPECT_EQ (reducer.getPostQTarget(), c.postQ);
        }
    }
}

TEST (SarvoProcessor, LinkedValuesFollowTheLinkSwitches)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    // No prepare call comes first: linked values can be read from the parameters alone.
    f.load ({ 0.5f, 0.5f, 1.0f, 1.0f, 1.0f, 0.4f, 0.3f, 0.6f, 0.5f, 0.0f, 1.0f, 0.0f, 1.0f });

    // Rate follows depth^3 = 1, so the linked jitter is (1 - 1)^16 = 0.
    EXPECT_EQ (f.processor->getLinkedValue (sampleRateIndex), 1.0f);
    EXPECT_EQ (f.processor->getLinkedValue (jitterIndex), 0.0f);
    EXPECT_FLOAT_EQ (f.processor->getLinkedValue (saturationIndex), 0.4f);
    EXPECT_FLOAT_EQ (f.processor->getLinkedValue (mixIndex), 1.0f);
    EXPECT_FLOAT_EQ (f.processor->getLinkedValue (preFilterIndex), 0.5f);
    // The indices just outside the thirteen parameters, -1 and 13, must yield 0 rather than read
    // out of bounds.
    EXPECT_EQ (f.processor->getLinkedValue (-1), 0.0f);
    EXPECT_EQ (f.processor->getLinkedValue (13), 0.0f);

    f.set (bitDepthIndex, 0.5f);
    f.set (bitcrusherLinkIndex, 1.0f);
    // The knob at 0.5 gives a depth of 0.5^2 = 0.25. Saturation leaves its own 0.4 for 0.5625,
    // which equals (1 - 0.25)^2, the rate becomes 0.25^3 = 0.015625, and jitter becomes
    // 0.984375^16, about 0.777.
    EXPECT_FLOAT_EQ (f.processor->getLinkedValue (bitDepthIndex), 0.25f);
    EXPECT_FLOAT_EQ (f.processor->getLinkedValue (saturationIndex), 0.5625f);
    EXPECT_NEAR (f.processor->getLinkedValue (sampleRateIndex), std::pow (0.25, 3.0), 1.0e-7);
    EXPECT_NEAR (f.processor->getLinkedValue (jitterIndex), std::pow (1.0 - std::pow (0.25, 3.0), 16.0), 1.0e-6);
}

TEST (SarvoProcessor, EmptyCallsReturnAtOnceAndExtraChannelsAreCleared)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    f.prepare (48000.0, 64);
    juce::MidiBuffer midi;

    juce::AudioBuffer<float> noChannels (0, 64);
    f.processor->processBlock (noChannels, midi);
    juce::AudioBuffer<float> noSamples (2, 0);
    f.processor->processBlock (noSamples, midi);

    juce::AudioBuffer<float> threeChannels (3, 64);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 64; ++i)
            threeChannels.setSample (c, i, 0.25f);
    f.processor->processBlock (threeChannels, midi);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (threeChannels.getSample (2, i), 0.0f);

    // Blocks of one sample and blocks far longer than announced.
    const Channels input { noise (9000, 0.5f, 5u), noise (9000, 0.5f, 6u) };
    for (const int blockSize : { 1, 9000 })
        for (const auto& channel : f.process (input, blockSize))
            for (const float s : channel)
                ASSERT_TRUE (std::isfinite (s));
}

TEST (SarvoProcessor, MonoLayoutProcessesOneChannelAndMetersRepeatIt)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    f.prepare (48000.0, 64, 1);
    f.load (transparentValues());
    const auto output = f.process ({ constant (256, 0.5f) }, 64);
    // At this setting 0.5 is rounded up by about 3e-8, well inside the tolerance.
    EXPECT_NEAR (output[0].back(), 0.5f, 1.0e-6f);

    std::array<float, 2> levels {};
    int channels = 0;
    f.processor->readMeters (levels, channels);
    EXPECT_EQ (channels, 1);
    EXPECT_NEAR (levels[0], 20.0 * std::log10 (0.5), 1.0e-3);
    // The meter array always has two entries; in mono the second copies the first, while the
    // channel count still reports 1.
    EXPECT_EQ (levels[1], levels[0]);
}

TEST (SarvoProcessor, MetersLatchPeaksAndHoldStillWhileNoBlockRuns)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    f.prepare (48000.0, 64);
    f.load (transparentValues());
    f.process ({ constant (64, 0.5f), constant (64, -0.25f) }, 64);

    std::array<float, 2> levels {};
    int channels = 0;
    f.processor->readMeters (levels, channels);
    EXPECT_EQ (channels, 2);
    EXPECT_NEAR (levels[0], 20.0 * std::log10 (0.5), 1.0e-3);
    // The input is -0.25, so the peak is taken from the absolute value: about -12.04 dB.
    EXPECT_NEAR (levels[1], 20.0 * std::log10 (0.25), 1.0e-3);

    std::array<float, 2> again {};
    f.processor->readMeters (again, channels);
    // Reading must not consume or decay the peaks, so two reads with no block between them agree
    // exactly.
    EXPECT_EQ (again, levels);

    f.process ({ constant (64, 0.0f), constant (64, 0.0f) }, 64);
    f.processor->readMeters (levels, channels);
    // Silence has no finite decibel value, so the meters stop at -100 dB, and a single silent
    // block is enough to get there.
    EXPECT_FLOAT_EQ (levels[0], -100.0f);
    EXPECT_FLOAT_EQ (levels[1], -100.0f);
}

TEST (SarvoProcessor, NonFiniteAndHugeInputsNeverReachTheOutput)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    f.prepare (48000.0, 64);
    f.load ({ 1.0f, 1.0f, 1.0f, 1.0f, 0.8f, 0.5f, 0.5f, 0.3f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f });

    auto left = noise (8192, 0.5f, 9u);
    auto right = noise (8192, 0.5f, 10u);
    left[10] = std::numeric_limits<float>::quiet_NaN();
    right[11] = std::numeric_limits<float>::infinity();
    // A gain of 24 dB is a factor of about 15.8, which takes 3.0e38 past the largest float, about
    // 3.4e38.
    left[20] = 3.0e38f; // overflows at +24 dB input gain
    right[21] = -3.0e38f;
    const auto output = f.process ({ left, right }, 64);

    for (const auto& channel : output)
        for (size_t i = 0; i < channel.size(); ++i)
            ASSERT_TRUE (std::isfinite (channel[i])) << i;
    // Once the filters have rung down from the huge samples, the chain plays on as before.
    float tail = 0.0f;
    // Starts over 4000 samples after the last bad input, about 85 ms at 48 kHz. The lower bound
    // catches a chain that stays finite by falling silent for good, the upper one a filter still
    // ringing at huge levels.
    for (size_t i = 4096; i < 8192; ++i)
        tail = std::max (tail, std::abs (output[0][i]));
    EXPECT_GT (tail, 0.01f);
    EXPECT_LT (tail, 1000.0f);
}

TEST (SarvoProcessor, BusLayoutsAreMonoOrStereoWithEqualInputAndOutput)
{
    TemporaryFolder temporary;
    SarvoAudioProcessor processor (temporary.folder);
    using harvelin::testsupport::mainBuses;
    EXPECT_TRUE (processor.checkBusesLayoutSupported (mainBuses (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono())));
    EXPECT_TRUE (processor.checkBusesLayoutSupported (mainBuses (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo())));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (mainBuses (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo())));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (mainBuses (juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1())));

    using harvelin::testsupport::fourCharacterCode;
    // AAX hosts identify a plug-in by these codes, so a changed one can keep existing sessions
    // from finding it. The last argument asks for the AudioSuite variant, which has its own code.
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), false), fourCharacterCode ("jcaa"));
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), false), fourCharacterCode ("jcab"));
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true), fourCharacterCode ("jyaa"));
    EXPECT_EQ (processor.getName(), "Sarvo");
    EXPECT_EQ (processor.getProgramName (0), "Sarvo");
    // The value lists passed to load and the out-of-range index 13 used above both depend on this
    // count.
    EXPECT_EQ (processor.getParameters().size(), 13);
}
} // namespace
} // namespace sarvo
