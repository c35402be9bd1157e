// Zentor's processor as a host sees it: parameters, programs, state, layouts, block handling.
#include "ZentorTestSupport.h"

#include <StateBlobs.h>

#include <gtest/gtest.h>


namespace zentor::test
{
namespace
{
// The parameter table as the product defines it: name (also the identifier) and the six program
// rows (program 0 also gives the defaults).
struct ParameterRow
{
    const char* name;
    // Column p belongs to program p, so a lookup reads
    // parameterTable[parameter].programs[program]. Column 0 also serves as the expected default in
    // the state tests.
    float programs[6];
};

// A row's position is its parameter index, and it is also the position of its float in the saved
// state. The tests index this table with constants such as inputGain too, so the rows must stay in
// the processor's own parameter order. The on/off and bypass rows hold plain 0 or 1.
const ParameterRow parameterTable[27] = {
    { "Low Freq Split", { 0.25f, 0.25f, 0.15f, 0.174324f, 0.164865f, 0.44054f } },
    { "Mid Freq Split", { 0.65f, 0.722973f, 0.727027f, 0.722973f, 0.755405f, 0.775676f } },
    { "Low Threshold", { 0.713334f, 0.529334f, 0.7f, 0.676f, 0.585333f, 0.9f } },
    { "Mid Threshold", { 0.722666f, 0.493333f, 0.476f, 0.802666f, 0.376f, 0.7f } },
    { "High Threshold", { 0.706667f, 0.496f, 0.192f, 0.458667f, 0.090667f, 0.298666f } },
    { "Low Ratio", { 0.624f, 0.266667f, 0.592f, 0.496f, 0.52f, 0.2f } },
    { "Mid Ratio", { 0.642667f, 0.368f, 0.250667f, 0.472f, 0.424f, 0.4f } },
    { "High Ratio", { 0.633333f, 0.297333f, 0.445333f, 0.306667f, 0.766665f, 1.0f } },
    { "Input Gain", { 0.497745f, 0.505198f, 0.5f, 0.591193f, 0.951584f, 0.5f } },
    { "Output Gain", { 0.507403f, 0.507403f, 0.499678f, 0.507403f, 0.784351f, 0.496018f } },
    { "Lookahead on/off", { 1, 1, 1, 1, 1, 1 } },
    { "Limiter on/off", { 1, 1, 1, 1, 1, 0 } },
    { "Low mute on/off", { 0, 0, 0, 0, 0, 0 } },
    { "Mid mute on/off", { 0, 0, 0, 0, 0, 0 } },
    { "High mute on/off", { 0, 0, 0, 0, 0, 0 } },
    { "Low Attack", { 0.115662f, 0.115662f, 0.064947f, 0.322491f, 0.140358f, 0.3f } },
    { "Mid Attack", { 0.5f, 0.5f, 0.226233f, 0.5f, 0.308606f, 0.5f } },
    { "High Attack", { 0.2f, 0.2f, 0.046091f, 0.089309f, 0.2f, 0.014339f } },
    { "Low Release", { 0.142884f, 0.142884f, 0.352265f, 0.659988f, 0.169344f, 0.5f } },
    { "Mid Release", { 0.160083f, 0.160083f, 0.332955f, 0.160083f, 0.2f, 0.2f } },
    { "High Release", { 0.293706f, 0.293706f, 0.500561f, 0.0f, 0.649178f, 0.150381f } },
    { "Low Makeup", { 0.533957f, 0.557771f, 0.561299f, 0.706735f, 0.505639f, 0.5f } },
    { "Mid Makeup", { 0.5f, 0.5f, 0.551251f, 0.5f, 0.5f, 0.5f } },
    { "High Makeup", { 0.564386f, 0.535721f, 0.618629f, 0.665816f, 0.552038f, 0.5f } },
    { "Low Bypass", { 0, 0, 0, 0, 0, 1 } },
    { "Mid Bypass", { 0, 0, 0, 0, 0, 1 } },
    { "High Bypass", { 0, 0, 0, 0, 0, 0 } },
};

// Same order as the columns of parameterTable: name p goes with programs[p].
const char* const programNames[6] = { "Basic Master 1", "Basic Master 2", "Drum bus",
                                      "Pumping kick master", "Rumbling dnb", "Simple de-esser" };

// Takes a snapshot of all 27 values in index order. Two snapshots can be compared exactly with ==,
// and since the order is also that of the saved state, a snapshot can go through blobOf to make a
// state that changes no value.
std::vector<float> currentValues (ZentorAudioProcessor& processor)
{
    std::vector<float> values;
    for (int i = 0; i < 27; ++i)
        values.push_back (processor.getParameterAt (i).get());
    return values;
}

using harvelin::testsupport::blobOf;
using harvelin::testsupport::FakeClock;
using harvelin::testsupport::floatAt;
using harvelin::testsupport::fourCharacterCode;
} // namespace

//==============================================================================
TEST (ZentorParameters, TableGivesNamesIdentifiersRangesAndDefaults)
{
    ZentorAudioProcessor processor;
    const auto& all = processor.getParameters();
    ASSERT_EQ (all.size(), 27);

    for (int i = 0; i < 27; ++i)
    {
        SCOPED_TRACE (parameterTable[i].name);
        // getParameters() hands out base class pointers. The cast both proves the concrete type
        // and gives access to range, which the base class does not have.
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (all[i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getName (100), juce::String (parameterTable[i].name));
        EXPECT_EQ (parameter->getParameterID(), juce::String (parameterTable[i].name));
        EXPECT_EQ (parameter->getLabel(), juce::String());
        // A range of 0 to 1 without steps (interval 0) and without skew (1) makes the plain value
        // and the normalised value the same number. That is why the table can be compared with
        // get() and with getDefaultValue() alike.
        EXPECT_EQ (parameter->range.start, 0.0f);
        EXPECT_EQ (parameter->range.end, 1.0f);
        EXPECT_EQ (parameter->range.interval, 0.0f);
        EXPECT_EQ (parameter->range.skew, 1.0f);
        // getDefaultValue() is private in AudioParameterFloat but public in its base class, hence
        // the cast.
        EXPECT_FLOAT_EQ (static_cast<juce::AudioProcessorParameter*> (parameter)->getDefaultValue(), parameterTable[i].programs[0]);
        EXPECT_FLOAT_EQ (parameter->get(), parameterTable[i].programs[0]);
        // Compares addresses: the typed accessor and the host's list must give the same object at
        // each index, or the editor and a host would be moving different parameters.
        EXPECT_EQ (&processor.getParameterAt (i), parameter);
    }
}

TEST (ZentorPrograms, EachProgramSetsItsRow)
{
    // The processor gets its time from the function passed to its constructor, so the test decides
    // what time it sees and no result depends on how fast the test runs.
    FakeClock::set (100000);
    ZentorAudioProcessor processor (&FakeClock::now);
    ASSERT_EQ (processor.getNumPrograms(), 6);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // Program 0 comes last because it is already current at the start, and selecting the current
    // program reloads nothing. Coming from 5, the change to 0 really has to write its row.
    for (int program : { 1, 2, 3, 4, 5, 0 })
    {
        SCOPED_TRACE (program);
        EXPECT_EQ (processor.getProgramName (program), juce::String (programNames[program]));
        processor.setCurrentProgram (program);
        EXPECT_EQ (processor.getCurrentProgram(), program);
        for (int i = 0; i < 27; ++i)
            EXPECT_FLOAT_EQ (processor.getParameterAt (i).get(), parameterTable[i].programs[program])
                << parameterTable[i].name;
    }
}

TEST (ZentorPrograms, OutOfRangeIndexChangesNothing)
{
    FakeClock::set (100000);
    ZentorAudioProcessor processor (&FakeClock::now);
    // Program 3 has 0.496 for this ratio. With the edit to 0.9 in place, a bad index that quietly
    // reloaded the current row would show up as a changed value.
    processor.setCurrentProgram (3);
    setParameter (processor, lowRatio, 0.9f);
    const auto before = currentValues (processor);

    // The valid range is 0 to 5, so -1 and 6 are its nearest neighbours. The two integer limits
    // catch index arithmetic that would overflow or wrap back into range.
    for (int index : { -1, 6, 7, 1000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
    {
        SCOPED_TRACE (index);
        processor.setCurrentProgram (index);
        EXPECT_EQ (processor.getCurrentProgram(), 3);
        EXPECT_EQ (currentValues (processor), before);
        EXPECT_EQ (processor.getProgramName (index), juce::String());
    }
}

TEST (ZentorPrograms, SelectingTheCurrentProgramAgainKeepsEdits)
{
    FakeClock::set (100000);
    ZentorAudioProcessor processor (&FakeClock::now);
    processor.setCurrentProgram (2);
    // Program 2 sets this threshold to 0.476, so reading 0.1 after the second selection shows that
    // the row was not written again.
    setParameter (processor, midThreshold, 0.1f);
    processor.setCurrentProgram (2);
    EXPECT_FLOAT_EQ (processor.getParameterAt (midThreshold).get(), 0.1f);
}

TEST (ZentorPrograms, ChangeWithin200msOfStateLoadIsIgnored)
{
    struct Case
    {
        // Milliseconds in an unsigned 32-bit counter, which returns to 0 after 0xffffffff. A later
        // time can therefore be the smaller number.
        juce::uint32 loadTime, changeTime;
        bool applies;
    };
    // The window is half open: 199 ms after the load is still ignored, exactly 200 ms applies. The
    // wrapped cases need the unsigned difference: 0x10 - 0xffffff00 gives 0x110, which is 272.
    // Testing now < load + 200 instead would get that case wrong, since 0x10 is below 0xffffffc8
    // and the change would be ignored.
    const Case cases[] = {
        { 50000, 50000, false },
        { 50000, 50199, false },
        { 50000, 50200, true },
        { 50000, 60000, true },
        { 0xffffff00u, 0x00000010u, true },  // the counter wrapped: 272 ms later
        { 0xffffffa0u, 0x00000010u, false }, // the counter wrapped: 112 ms later
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.loadTime << " -> " << c.changeTime);
        // The clock has to be set before the state is loaded, because the window is measured from
        // the time of that load.
        FakeClock::set (c.loadTime);
        ZentorAudioProcessor processor (&FakeClock::now);
        // The state holds the values the processor already has, so loading it starts the window
        // and alters nothing else. An ignored change must then leave program 0 and its row.
        const auto blob = blobOf (currentValues (processor));
        processor.setStateInformation (blob.getData(), (int) blob.getSize());

        FakeClock::set (c.changeTime);
        processor.setCurrentProgram (4);
        const bool expectApplied = c.applies;
        EXPECT_EQ (processor.getCurrentProgram(), expectApplied ? 4 : 0);
        // One parameter is enough to tell the rows apart: input gain is 0.951584 in program 4 and
        // 0.497745 in program 0.
        EXPECT_FLOAT_EQ (processor.getParameterAt (inputGain).get(),
                         expectApplied ? parameterTable[inputGain].programs[4] : parameterTable[inputGain].programs[0]);
    }
}

//==============================================================================
TEST (ZentorState, BlobIs27LittleEndianFloatsAndRoundTrips)
{
    ZentorAudioProcessor processor;
    // The fixed seed gives the same values on each run of a given build, so a failure can be
    // repeated.
    std::mt19937 generator (7);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    std::vector<float> values;
    for (int i = 0; i < 27; ++i)
    {
        values.push_back (unit (generator));
        setParameter (processor, i, values.back());
    }

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    // 27 values of 4 bytes each. This is an ASSERT because the loop below reads up to the last
    // byte of the block.
    ASSERT_EQ (state.getSize(), 108u);
    for (int i = 0; i < 27; ++i)
    {
        // Parameter i starts at byte 4 * i, so parameter 10 is read from bytes 40 to 43.
        const float v = floatAt (state, 4 * (size_t) i);
        // The stored float must be exactly what the parameter holds. The comparison with the value
        // first asked for is looser, which leaves room for rounding on the way into the parameter.
        EXPECT_EQ (v, processor.getParameterAt (i).get()) << i;
        EXPECT_NEAR (v, values[(size_t) i], 1.0e-6f) << i;
    }

    ZentorAudioProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (currentValues (restored), currentValues (processor));

    // Saving the restored processor has to give the same bytes, so repeated saving and loading
    // cannot make values drift.
    juce::MemoryBlock again;
    restored.getStateInformation (again);
    EXPECT_EQ (again, state);
}

TEST (ZentorState, ShortAndLongBlobsSetOnlyTheWholeLeadingValues)
{
    struct Case
    {
        // The size handed to the processor, not the size of the memory behind it, which is 200
        // bytes in each case.
        int size;
        int parametersSet;
    };
    // The number of values set is size / 4 rounded down, and at most 27. 43 bytes hold 10 whole
    // floats and 3 bytes that are dropped; 107 bytes lack one byte of the last value, so 26 are
    // set; 200 bytes hold 50 floats, of which the last 23 are ignored.
    const Case cases[] = { { 0, 0 }, { 3, 0 }, { 4, 1 }, { 40, 10 }, { 43, 10 }, { 107, 26 }, { 108, 27 }, { 200, 27 } };

    // Gives 0.01, 0.02 and so on up to 0.50. All lie inside 0 to 1, so clamping does not alter
    // them, and none equals the default at its index, so a value that was set cannot be mistaken
    // for one that was left alone.
    std::vector<float> source (50);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = 0.01f * (float) (i + 1);
    const auto blob = blobOf (source);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        // A new processor for each size, so values set by the previous case cannot hide a
        // parameter that this one failed to set.
        ZentorAudioProcessor processor;
        const auto defaults = currentValues (processor);
        processor.setStateInformation (blob.getData(), c.size);
        for (int i = 0; i < 27; ++i)
            EXPECT_EQ (processor.getParameterAt (i).get(), i < c.parametersSet ? source[(size_t) i] : defaults[(size_t) i])
                << i;
    }

    ZentorAudioProcessor processor;
    const auto defaults = currentValues (processor);
    // A null pointer must be refused even with a plausible size. A negative size must be refused
    // before any conversion to an unsigned type, where -5 would become a huge length.
    processor.setStateInformation (nullptr, 108);
    processor.setStateInformation (blob.getData(), -5);
    EXPECT_EQ (currentValues (processor), defaults);
}

TEST (ZentorState, NonFiniteValuesTakeTheDefaultAndOthersAreClamped)
{
    // 0.3 is the ordinary value around the bad ones. Checking parameter 0 at the end shows that
    // bad entries do not cause the rest of the state to be thrown away.
    std::vector<float> values (27, 0.3f);
    values[2] = std::numeric_limits<float>::quiet_NaN();
    values[5] = std::numeric_limits<float>::infinity();
    // Infinities count as invalid, not as very large numbers: they give the default, here
    // 0.497745, where a plain clamp would give 0 or 1. Finite values such as 7 and -2 do go to the
    // nearer end of the range.
    values[8] = -std::numeric_limits<float>::infinity();
    values[12] = 7.0f;
    values[13] = -2.0f;
    const auto blob = blobOf (values);

    ZentorAudioProcessor processor;
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_FLOAT_EQ (processor.getParameterAt (2).get(), parameterTable[2].programs[0]);
    EXPECT_FLOAT_EQ (processor.getParameterAt (5).get(), parameterTable[5].programs[0]);
    EXPECT_FLOAT_EQ (processor.getParameterAt (8).get(), parameterTable[8].programs[0]);
    EXPECT_EQ (processor.getParameterAt (12).get(), 1.0f);
    EXPECT_EQ (processor.getParameterAt (13).get(), 0.0f);
    EXPECT_FLOAT_EQ (processor.getParameterAt (0).get(), 0.3f);
}

//==============================================================================
TEST (ZentorProcessor, IdentifiesItselfAndOffersAnEditor)
{
    ZentorAudioProcessor processor;
    EXPECT_EQ (processor.getName(), juce::String ("Zentor"));
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.hasEditor());
    // createEditor() returns a raw pointer that the caller owns.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    EXPECT_NE (editor, nullptr);
    // The editor refers to its processor, so it is deleted while the processor still exists.
    editor.reset();

    const auto mono = juce::AudioChannelSet::mono(), stereo = juce::AudioChannelSet::stereo();
    // The last argument asks for the AudioSuite (offline) identifier. The real-time identifiers
    // differ between mono and stereo, while both layouts share one for AudioSuite.
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (mono, mono, false), fourCharacterCode ("jcaa"));
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (stereo, stereo, false), fourCharacterCode ("jcab"));
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (mono, mono, true), fourCharacterCode ("jyaa"));
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (stereo, stereo, true), fourCharacterCode ("jyaa"));
}

TEST (ZentorProcessor, SupportsEqualMonoOrStereoLayoutsOnly)
{
    struct Case
    {
        juce::AudioChannelSet in, out;
        bool supported;
    };
    // Equal input and output are necessary but not enough: 5.1 to 5.1 and disabled to disabled
    // match and are still refused.
    const Case cases[] = {
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), true },
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), false },
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false },
        { juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1(), false },
        { juce::AudioChannelSet::disabled(), juce::AudioChannelSet::disabled(), false },
    };
    ZentorAudioProcessor processor;
    for (const auto& c : cases)
    {
        const auto layout = harvelin::testsupport::mainBuses (c.in, c.out);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST (ZentorProcessor, MonoLayoutProcessesLikeStereoWithEqualChannels)
{
    // 6000 samples are well beyond the 960 samples of latency that the engine has at this rate
    // with lookahead on, so the comparison covers processed sound and not just the silence before
    // it.
    const auto signal = noise (6000, 0.8f, 11);
    auto mono = makeProcessor (48000.0, 256, 1);
    auto stereo = makeProcessor (48000.0, 256);
    // Makes sure the mono layout was really taken on; otherwise two stereo processors would be
    // compared and the test would pass without meaning anything.
    ASSERT_EQ (mono->getTotalNumOutputChannels(), 1);

    juce::AudioBuffer<float> monoBuffer (1, (int) signal.size());
    monoBuffer.copyFrom (0, 0, signal.data(), (int) signal.size());
    // Both stereo channels carry the mono signal, so whatever the engine derives from the two
    // channels together must come out as it does for one.
    auto stereoSignal = bufferOf ({ signal, signal });
    processInBlocks (*mono, monoBuffer, 256);
    processInBlocks (*stereo, stereoSignal, 256);

    float peak = 0.0f;
    for (int i = 0; i < monoBuffer.getNumSamples(); ++i)
    {
        // Exact equality, not a tolerance: the mono path has to give the same floats as the stereo
        // path.
        ASSERT_EQ (monoBuffer.getSample (0, i), stereoSignal.getSample (0, i)) << i;
        peak = std::max (peak, std::abs (monoBuffer.getSample (0, i)));
    }
    // Two silent outputs would also be equal, so the peak shows that sound came through.
    EXPECT_GT (peak, 0.05f);
}

TEST (ZentorProcessor, ChannelsBeyondTheLayoutAreCleared)
{
    auto mono = makeProcessor (48000.0, 64, 1);
    // A host may pass more channels than the layout uses. All three start at 0.5, so the zeros
    // expected in channels 1 and 2 can only come from the processor clearing them. Channel 0 is
    // left out of the check because it carries the processed audio.
    juce::AudioBuffer<float> buffer (3, 64);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (c, i, 0.5f);
    juce::MidiBuffer midi;
    mono->processBlock (buffer, midi);
    for (int c = 1; c < 3; ++c)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (buffer.getSample (c, i), 0.0f);
}

TEST (ZentorProcessor, EmptyBlocksAndBuffersAreHarmless)
{
    auto processor = makeProcessor (44100.0, 512);
    juce::MidiBuffer midi;
    // A block of zero samples and then one with no channels at all, where not even channel 0 may
    // be touched. The one-sample block after them shows that processing still works.
    juce::AudioBuffer<float> noSamples (2, 0);
    processor->processBlock (noSamples, midi);
    juce::AudioBuffer<float> noChannels (0, 64);
    processor->processBlock (noChannels, midi);
    juce::AudioBuffer<float> one (2, 1);
    one.setSample (0, 0, 0.5f);
    one.setSample (1, 0, -0.5f);
    processor->processBlock (one, midi);
    EXPECT_TRUE (allFinite (one));
}

TEST (ZentorProcessor, NonFiniteAndHugeInputIsTakenAsSilence)
{
    auto signal = noise (4096, 0.5f, 3);
    // The reference is the same noise with a zero at each place where the other gets a bad sample:
    // 100, 800, 1500, 2200 and 2900.
    auto clean = signal;
    // Non-finite samples, and finite ones so large that the gain stages could overflow.
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(), -1.0e35f };
    for (int k = 0; k < 5; ++k)
    {
        signal[(size_t) (100 + 700 * k)] = bad[k];
        clean[(size_t) (100 + 700 * k)] = 0.0f;
    }

    auto a = makeProcessor (48000.0, 256);
    auto b = makeProcessor (48000.0, 256);
    // Only the left channel is damaged. The right one is compared as well, because a bad sample
    // that reached anything the channels share, or any filter memory, would change both or spread
    // to later samples.
    auto dirty = bufferOf ({ signal, clean });
    auto reference = bufferOf ({ clean, clean });
    processInBlocks (*a, dirty, 256);
    processInBlocks (*b, reference, 256);

    ASSERT_TRUE (allFinite (dirty));
    // The outputs must match exactly, so a bad sample has to be replaced by 0 before any
    // processing, not repaired in the output.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < dirty.getNumSamples(); ++i)
            ASSERT_EQ (dirty.getSample (c, i), reference.getSample (c, i)) << c << " " << i;
}

TEST (ZentorProcessor, BlocksLongerThanTheBufferAreProcessedInPieces)
{
    // One block longer than the internal buffer by 4000 frames, and far beyond the 512 frames the
    // processors are prepared for.
    const int length = ZentorAudioProcessor::bufferFrames + 4000;
    const auto left = noise (length, 0.7f, 5), right = noise (length, 0.7f, 6);

    auto whole = makeProcessor (44100.0, 512);
    auto pieces = makeProcessor (44100.0, 512);
    // Both processors run through the same silence first, so they enter the comparison in the same
    // running state.
    processSilence (*whole, 1024, 512);
    processSilence (*pieces, 1024, 512);

    auto oneBlock = bufferOf ({ left, right });
    juce::MidiBuffer midi;
    whole->processBlock (oneBlock, midi);

    auto split = bufferOf ({ left, right });
    // Cuts the signal into bufferFrames and then 4000 frames. The single long call must give
    // exactly what these two calls give.
    processInBlocks (*pieces, split, ZentorAudioProcessor::bufferFrames);

    ASSERT_TRUE (allFinite (oneBlock));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            ASSERT_EQ (oneBlock.getSample (c, i), split.getSample (c, i)) << c << " " << i;
    // Looks only at the 4000 frames after the first full buffer, so a long block whose remainder
    // was left silent would fail here.
    EXPECT_GT (oneBlock.getMagnitude (0, length - 4000, 4000), 0.05f);
}

TEST (ZentorProcessor, OddSampleRatesGiveFiniteBoundedOutput)
{
    // The crossover frequencies go up to 5000 Hz. At 1234.5678 Hz and at 8000 Hz that is above
    // half the sample rate, where filter formulas can break down, so these rates matter as much as
    // the high ones.
    for (double rate : { 1234.5678, 8000.0, 11025.0, 22050.0, 32000.0, 40000.0, 88200.0, 192000.0, 384000.0 })
    {
        SCOPED_TRACE (rate);
        auto processor = makeProcessor (rate, 480);
        std::mt19937 generator (9);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);

        // A quarter of a second, but at least 8192 samples: 8000 Hz would give only 2000 and gets
        // 8192, while 384000 Hz gets 96000.
        const int length = std::max (8192, (int) (rate / 4.0));
        auto left = noise (length, 1.0f, 1), right = noise (length, 1.0f, 2);
        for (int i = 0; i < length; i += 1000)
            left[(size_t) i] = right[(size_t) i] = 1.0f; // full-scale clicks
        auto buffer = bufferOf ({ left, right });

        juce::AudioBuffer<float> block (2, 32);
        juce::MidiBuffer midi;
        // Only whole 32-sample blocks are run; a shorter rest is left out. At 88200 Hz the length
        // is 22050, so the last 2 samples are not processed.
        for (int start = 0; start + 32 <= length; start += 32)
        {
            // Random automation of the continuous controls every 32 samples, limiter kept on.
            for (int p : { lowFreqSplit, midFreqSplit, lowThreshold, highRatio, inputGain, lowAttack, highRelease, midMakeup })
                setParameter (*processor, p, unit (generator));
            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, buffer, c, start, 32);
            processor->processBlock (block, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 32; ++i)
                {
                    const float y = block.getSample (c, i);
                    ASSERT_TRUE (std::isfinite (y)) << y << " at " << start + i << " ch " << c;
                    // The limiter is on by default and is not among the automated parameters, so
                    // full scale is a hard ceiling here, whatever the random gains do.
                    ASSERT_LE (std::abs (y), 1.0f);
                    // min() is the smallest normal float, about 1.18e-38. Output must be exactly 0
                    // or at least that large, because subnormal numbers can slow down arithmetic a
                    // great deal.
                    ASSERT_TRUE (y == 0.0f || std::abs (y) >= std::numeric_limits<float>::min()) << y << " at " << start + i << " ch " << c;
                }
        }
    }
}

TEST (ZentorProcessor, ResetForgetsEarlierAudio)
{
    auto processor = makeProcessor (48000.0, 256);
    auto buffer = bufferOf ({ noise (4096, 0.8f, 1), noise (4096, 0.8f, 2) });
    processInBlocks (*processor, buffer, 256);
    processor->reset();

    // 4096 samples of silence are longer than the 960-sample lookahead delay, so audio left in a
    // delay line would come out within them. The result must be exactly 0, which also rules out
    // decaying filter tails.
    juce::AudioBuffer<float> silence (2, 4096);
    silence.clear();
    processInBlocks (*processor, silence, 256);
    EXPECT_EQ (silence.getMagnitude (0, 4096), 0.0f);
}
} // namespace zentor::test

namespace zentor::test
{
TEST (ZentorProcessor, ParametersReachTheEngineInItsUnits)
{
    auto processor = makeProcessor (48000.0, 64);
    std::mt19937 generator (17);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    std::vector<float> v (27);
    for (int i = 0; i < 27; ++i)
    {
        v[(size_t) i] = unit (generator);
        setParameter (*processor, i, v[(size_t) i]);
    }
    // The assignment inside the call keeps v in step with what the processor gets. These values
    // pin the switching point: 0.5 already counts as on and 0.49 as off. The other switches keep
    // their random values.
    setParameter (*processor, lookaheadOnOff, v[lookaheadOnOff] = 0.5f);
    setParameter (*processor, limiterOnOff, v[limiterOnOff] = 0.49f);
    setParameter (*processor, midMuteOnOff, v[midMuteOnOff] = 0.5f);
    setParameter (*processor, highBypass, v[highBypass] = 0.75f);
    // A block has to run before the engine is read, because the values are checked as they arrive
    // through processing.
    processSilence (*processor, 64, 64);

    auto& engine = processor->getEngine();
    auto d = [&v] (int index) { return (double) v[(size_t) index]; };
    // Relative to the span of each quantity: it is multiplied by 5000 for frequencies, 48 for
    // thresholds and 21 for ratios, so float rounding is judged alike for all.
    const double tolerance = 1.0e-5;
    // Squared mapping from 20 to 5000: a value of 0.5 gives 4980 * 0.25 + 20 = 1265.
    EXPECT_NEAR (engine.getPeakingFilter (0).getFrequency(), 4980.0 * d (0) * d (0) + 20.0, tolerance * 5000.0);
    EXPECT_NEAR (engine.getPeakingFilter (1).getFrequency(), 4980.0 * d (1) * d (1) + 20.0, tolerance * 5000.0);
    // A gain of 4 * v * v is 1 (unity) at 0.5 and 4, about +12 dB, at 1. The target is read
    // because it is the converted parameter itself.
    EXPECT_NEAR (engine.getTargetInputGain(), 4.0 * d (inputGain) * d (inputGain), tolerance);
    EXPECT_NEAR (engine.getTargetOutputGain(), 4.0 * d (outputGain) * d (outputGain), tolerance);
    EXPECT_TRUE (engine.isLookaheadSelected());
    EXPECT_FALSE (engine.isLimiterOn());

    // Adding b to the low band's index relies on low, mid and high being neighbours in the
    // parameter order, as with thresholds at 2, 3 and 4. The engine numbers its bands in the same
    // order.
    for (int b = 0; b < 3; ++b)
    {
        SCOPED_TRACE (b);
        const auto& detector = engine.getSelectedCompressor (b).getDetector();
        // Linear from -48 at 0 to 0 at 1, so 0.75 gives -12. The ratio below is squared and runs
        // from 1 to 21, so 0.5 gives 6.
        EXPECT_NEAR (detector.curve.getThreshold(), 48.0 * d (lowThreshold + b) - 48.0, tolerance * 48.0);
        EXPECT_NEAR (detector.curve.getRatio(), 20.0 * d (lowRatio + b) * d (lowRatio + b) + 1.0, tolerance * 21.0);
        EXPECT_NEAR (detector.getAttackTime(), d (lowAttack + b) * 200.0 / 2197.0, tolerance);
        EXPECT_NEAR (detector.getReleaseTime(), d (lowRelease + b) * 200.0 / 2197.0, tolerance);
        EXPECT_NEAR (engine.getTargetMakeup (b), 4.0 * d (lowMakeup + b) * d (lowMakeup + b), tolerance);
        EXPECT_EQ (engine.isMuted (b), v[(size_t) (lowMuteOnOff + b)] >= 0.5f);
        EXPECT_EQ (engine.isBypassed (b), v[(size_t) (lowBypass + b)] >= 0.5f);
    }
    // 960 samples are 20 ms at 48000 Hz, with lookahead selected above.
    EXPECT_EQ (processor->getEngineLatencySamples(), 960);
}
} // namespace zentor::test

namespace zentor::test
{
TEST (ZentorProcessor, FullRangeFloatInputWithRaisedGainKeepsTheOutputFinite)
{
    // Samples near the float maximum, with input gain +12 dB, for both limiter settings.
    for (float limiter : { 1.0f, 0.0f })
    {
        SCOPED_TRACE (limiter);
        auto processor = makeProcessor (48000.0, 256);
        // Full input gain multiplies by 4, so samples this close to the float maximum would become
        // infinite if they reached the gain stage as they are.
        setParameter (*processor, inputGain, 1.0f);
        setParameter (*processor, limiterOnOff, limiter);

        auto left = noise (24000, 0.5f, 41), right = noise (24000, 0.5f, 42);
        // 256 samples that cross a block boundary, since blocks start at 768 and 1024. The left
        // channel flips sign on each sample and the right one stays constant. On even samples even
        // the sum of the two channels exceeds the float range.
        for (int i = 1000; i < 1256; ++i)
        {
            left[(size_t) i] = (i % 2 == 0 ? 1.0f : -1.0f) * std::numeric_limits<float>::max();
            right[(size_t) i] = 3.0e38f;
        }
        auto buffer = bufferOf ({ left, right });
        processInBlocks (*processor, buffer, 256);
        ASSERT_TRUE (allFinite (buffer));
        // The ceiling of 1 is the limiter's work. With it off, the output only has to be finite.
        if (limiter >= 0.5f)
        {
            EXPECT_LE (buffer.getMagnitude (0, buffer.getNumSamples()), 1.0f);
        }
    }
}

TEST (ZentorProcessor, NaNParameterValuesFromTheHostActAsTheDefaults)
{
    // The framework hands a host's NaN on to the parameter unchecked.
    auto poisoned = makeProcessor (48000.0, 256);
    auto defaults = makeProcessor (48000.0, 256);
    for (int i = 0; i < 27; ++i)
        setParameter (*poisoned, i, std::numeric_limits<float>::quiet_NaN());
    // Checks the premise: if the NaN had been filtered out before it reached the parameter, the
    // rest of the test would show nothing about the processor.
    ASSERT_TRUE (std::isnan (poisoned->getParameterAt (lowFreqSplit).get()));

    auto a = bufferOf ({ noise (8192, 0.5f, 51), noise (8192, 0.5f, 52) });
    // Copied before processing, because processInBlocks overwrites its buffer and both processors
    // need the same input.
    auto b = a;
    processInBlocks (*poisoned, a, 256);
    processInBlocks (*defaults, b, 256);
    ASSERT_TRUE (allFinite (a));
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < 8192; ++n)
            ASSERT_EQ (a.getSample (c, n), b.getSample (c, n)) << c << " " << n;

    // Prepares both again while the NaN values are still set, so that the reported latency is also
    // worked out from them and must match that of the defaults.
    for (auto* p : { poisoned.get(), defaults.get() })
        p->prepareToPlay (48000.0, 256);
    EXPECT_EQ (poisoned->getLatencySamples(), defaults->getLatencySamples());

    // The state never carries the NaN.
    juce::MemoryBlock poisonedState, defaultState;
    poisoned->getStateInformation (poisonedState);
    defaults->getStateInformation (defaultState);
    EXPECT_EQ (poisonedState, defaultState);

    // A finite value afterwards is taken as usual: nothing of the NaN stayed in the engine.
    for (auto* p : { poisoned.get(), defaults.get() })
        for (int i = 0; i < 27; ++i)
            setParameter (*p, i, programValues[3][i]);
    // The buffers now hold the first round's output, which was just shown to be identical, so both
    // processors again start from equal input. Both have also received the same finite values.
    processInBlocks (*poisoned, a, 256);
    processInBlocks (*defaults, b, 256);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < 8192; ++n)
            ASSERT_EQ (a.getSample (c, n), b.getSample (c, n)) << c << " " << n;
}
} // namespace zentor::test
