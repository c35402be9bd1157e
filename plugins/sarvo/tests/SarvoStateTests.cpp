/*
 * Exercises the path of the 13 normalised parameter values between the processor, its byte states
 * and the preset files in a temporary data folder. A state starts with 52 bytes of little-endian
 * floats in parameter order; a host state adds three zero words (64 bytes) and, while a valid
 * preset is selected, two name hashes (72 bytes). Host states hold the values as they are, but
 * preset states hold Bit Depth squared and Sample Rate to the fifth power, and reading one takes
 * the roots. Preset files have to be written before the processor is constructed, because the
 * tests expect it to start on the Default preset found there.
 */
#include "SarvoFactoryPresets.h"
#include "SarvoTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace sarvo
{
namespace
{
using namespace sarvo::test;

/** h = 31 h + c over the text's characters, wrapping in 32 bits. */
std::int32_t nameHash (const char* text)
{
    // Unsigned arithmetic makes the wrap well defined; a signed overflow would be undefined
    // behaviour. For "Ab" the result is 31 * 65 + 98 = 2113.
    std::uint32_t h = 0;
    for (const char* c = text; *c != 0; ++c)
        h = 31u * h + (std::uint32_t) (unsigned char) *c;
    return (std::int32_t) h;
}

/** A 68-byte preset file: the 16-byte header ('Harv', 'Mxih', version, length) and the state. */
juce::MemoryBlock presetFile (const std::array<float, numParameters>& state)
{
    juce::MemoryBlock file;
    // The last word is the length of the whole file, header included: 16 + 52 = 68.
    for (const std::uint32_t word : { 0x48617276u, 0x4d786968u, 0x01000000u, 68u })
        harvelin::testsupport::appendWord (file, word);
    file.append (stateBlob (state).getData(), 52);
    return file;
}

// The values go into the file unconverted, so the caller passes them in preset form, with Bit
// Depth squared and Sample Rate to the fifth. ASSERT macros need a void function, and a failing
// one returns from this helper without ending the calling test.
void writePresetFile (const juce::File& dataFolder, const char* category, const char* fileName,
                      const std::array<float, numParameters>& state)
{
    const auto folder = dataFolder.getChildFile ("Factory Presets").getChildFile (category);
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto file = presetFile (state);
    ASSERT_EQ (file.getSize(), 68u);
    ASSERT_TRUE (folder.getChildFile (fileName).replaceWithData (file.getData(), file.getSize()));
}

// Array position equals parameter index, which is also the order of the floats in a state, so the
// result can be compared directly with what went into stateBlob.
std::array<float, numParameters> parameterValues (const SarvoAudioProcessor& processor)
{
    std::array<float, numParameters> values {};
    for (int i = 0; i < numParameters; ++i)
        values[(size_t) i] = processor.getParameterAt (i).getValue();
    return values;
}

// A fixed seed repeats the same values on each run, so a failure can be reproduced. They stay
// within 0..1, where reading a state doesn't clamp them.
std::array<float, numParameters> randomValues (std::uint32_t seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> distribution (0.0f, 1.0f);
    std::array<float, numParameters> values {};
    for (auto& v : values)
        v = distribution (random);
    return values;
}

TEST (SarvoState, FreshInstanceWithoutFactoryFilesReadsTheBuiltInDefault)
{
    TemporaryFolder temporary;
    SarvoAudioProcessor processor (temporary.folder);
    const auto values = parameterValues (processor);

    const float expected[numParameters] = { 0.5f, 0.5f, 1.0f, 1.0f, 0.772096813f, 0.0f, 0.744032502f, 0.101612888f,
                                            0.5f, 0.0f, 0.0f, 0.0f, 0.0f };
    for (int i = 0; i < numParameters; ++i)
        EXPECT_NEAR (values[(size_t) i], expected[i], 2.0e-7f) << "parameter " << i;

    // These two lines tie the expected values to the stored Default state, 0.596133471 and
    // 0.228012964. The reducer check after them uses the stored rate factor, not its root: 250 +
    // 95750 * 0.228012964 is about 22082.
    EXPECT_NEAR (std::sqrt (0.596133471), 0.772096813, 5.0e-8);
    EXPECT_NEAR (std::pow (0.228012964, 0.2), 0.744032502, 5.0e-8);
    // A rate factor of 0.228: about 22082 Hz.
    EXPECT_NEAR (processor.getReducer().getRateTarget(), 250.0 + 95750.0 * 0.228012964, 0.1);

    const auto current = processor.getPresetLibrary().getCurrentPreset();
    // The name alone doesn't prove a selection: the library reports "Default" here although no
    // preset file exists, and valid is what tells the cases apart.
    EXPECT_FALSE (current.valid);
    EXPECT_EQ (current.name, "Default");

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    // 52 bytes of values and three further words; without a valid preset no hashes follow.
    EXPECT_EQ (state.getSize(), 64u);
}

TEST (SarvoState, DefaultFactoryPresetFileLoadsThroughTheLibrary)
{
    TemporaryFolder temporary;
    // Both gains, the mix and several others differ from the built-in Default, so matching values
    // can only have come from the file. 0.36 and 0.03125 are 0.6 squared and 0.5 to the fifth.
    const std::array<float, numParameters> stored { 0.25f, 0.75f, 0.5f, 1.0f, 0.36f, 0.2f, 0.03125f, 0.4f,
                                                    1.0f, 0.5f, 0.0f, 1.0f, 0.0f };
    writePresetFile (temporary.folder, "01_General", "01_Default.sarvopreset", stored);

    SarvoAudioProcessor processor (temporary.folder);
    const auto values = parameterValues (processor);
    for (int i = 0; i < numParameters; ++i)
    {
        double expected = stored[(size_t) i];
        if (i == bitDepthIndex)
            expected = std::sqrt (expected);  // 0.6
        if (i == sampleRateIndex)
            expected = std::pow (expected, 0.2); // 0.5
        EXPECT_NEAR (values[(size_t) i], expected, 2.0e-7) << "parameter " << i;
    }

    const auto current = processor.getPresetLibrary().getCurrentPreset();
    EXPECT_TRUE (current.valid);
    EXPECT_EQ (current.name, "Default");

    // The host state then names the preset by its two hashes: 72 bytes.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    ASSERT_EQ (state.getSize(), 72u);
    // The three words at 52, 56 and 60 stay zero and keep the hashes at fixed offsets, category at
    // 64 and preset at 68.
    for (size_t offset = 52; offset < 64; offset += 4)
        EXPECT_EQ (intAt (state, offset), 0);
    // The hashes cover the displayed names, without the "01_" prefix or the file extension.
    EXPECT_EQ (intAt (state, 64), nameHash ("General"));
    EXPECT_EQ (intAt (state, 68), nameHash ("Default"));
}

TEST (SarvoState, HostStateRestoresTheSelectedPresetByItsHashes)
{
    TemporaryFolder temporary;
    // Both files hold the same values, so the selected name is the one thing that can tell them
    // apart.
    writePresetFile (temporary.folder, "01_General", "01_Default.sarvopreset", factoryPresets[0].state);
    writePresetFile (temporary.folder, "02_Other", "01_Second.sarvopreset", factoryPresets[0].state);

    SarvoAudioProcessor source (temporary.folder);
    ASSERT_TRUE (source.getPresetLibrary().selectPresetByName ("Other", "Second"));
    juce::MemoryBlock state;
    source.getStateInformation (state);
    ASSERT_EQ (state.getSize(), 72u);

    SarvoAudioProcessor restored (temporary.folder);
    // The new instance starts on "Default", so finding "Second" after the restore shows that the
    // selection came from the state.
    EXPECT_EQ (restored.getPresetLibrary().getCurrentPreset().name, "Default");
    restored.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_TRUE (restored.getPresetLibrary().getCurrentPreset().valid);
    EXPECT_EQ (restored.getPresetLibrary().getCurrentPreset().name, "Second");

    // A 64-byte state leaves the selection alone.
    auto shortState = stateBlob (randomValues (3u), { 0u, 0u, 0u });
    // 52 + 12 = 64 bytes end just before the hash words, so there is nothing to look a preset up
    // by, although the values are replaced.
    restored.setStateInformation (shortState.getData(), (int) shortState.getSize());
    EXPECT_TRUE (restored.getPresetLibrary().getCurrentPreset().valid);
    EXPECT_EQ (restored.getPresetLibrary().getCurrentPreset().name, "Second");

    // Hashes of a preset that no longer exists leave no valid current preset.
    auto unknown = stateBlob (randomValues (4u), { 0u, 0u, 0u, (std::uint32_t) nameHash ("Gone"), (std::uint32_t) nameHash ("Away") });
    // Five extra words make 72 bytes, so the hashes are read this time, but neither matches a name
    // in the folder. The earlier selection is dropped, not kept.
    restored.setStateInformation (unknown.getData(), (int) unknown.getSize());
    EXPECT_FALSE (restored.getPresetLibrary().getCurrentPreset().valid);

    // With no current preset the host state has no hashes.
    juce::MemoryBlock written;
    restored.getStateInformation (written);
    EXPECT_EQ (written.getSize(), 64u);
}

TEST (SarvoState, HostStateRoundTripRestoresEveryValueAndWritesTheSameBytes)
{
    // Declared before the fixtures, the folder is destroyed after them and so exists for as long
    // as the processors do.
    TemporaryFolder temporary;
    ProcessorFixture a (temporary.folder), b (temporary.folder);
    const auto values = randomValues (7u);
    for (int i = 0; i < numParameters; ++i)
        a.set (i, values[(size_t) i]);

    juce::MemoryBlock state;
    a.processor->getStateInformation (state);
    ASSERT_EQ (state.getSize(), 64u);
    // Host states store the raw value, Bit Depth and Sample Rate included, so the comparison is
    // exact.
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ (floatAt (state, (size_t) i * 4), values[(size_t) i]);

    b.processor->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (parameterValues (*b.processor), values);
    // Writing again from the second processor must give identical bytes, so saving and loading
    // repeatedly can't make the values drift.
    juce::MemoryBlock written;
    b.processor->getStateInformation (written);
    EXPECT_TRUE (written == state);
}

TEST (SarvoState, PresetStateStoresDepthSquaredAndRateToTheFifthAndRoundTrips)
{
    TemporaryFolder temporary;
    ProcessorFixture a (temporary.folder), b (temporary.folder);
    const auto values = randomValues (8u);
    for (int i = 0; i < numParameters; ++i)
        a.set (i, values[(size_t) i]);

    juce::MemoryBlock state;
    a.processor->writeState (state, true);
    // Preset form has neither the zero words nor the hashes, just the 13 values.
    ASSERT_EQ (state.getSize(), 52u);
    // Offsets are index * 4: Bit Depth (4) is at 16 and Sample Rate (6) at 24. Saturation between
    // them, at 20, must be stored unchanged.
    EXPECT_NEAR (floatAt (state, 16), std::pow ((double) values[4], 2.0), 1.0e-7);
    EXPECT_NEAR (floatAt (state, 24), std::pow ((double) values[6], 5.0), 1.0e-7);
    EXPECT_EQ (floatAt (state, 20), values[5]);

    b.processor->readState (state.getData(), (int) state.getSize(), true);
    const auto restored = parameterValues (*b.processor);
    // A tolerance of 0 demands the exact float back, even for Bit Depth after squaring and square
    // root. The fifth power and root may lose a little, so Sample Rate gets 1.0e-6.
    for (int i = 0; i < numParameters; ++i)
        EXPECT_NEAR (restored[(size_t) i], values[(size_t) i], i == sampleRateIndex ? 1.0e-6f : 0.0f) << i;
}

TEST (SarvoState, FiftyTwoBytesReadUnconvertedAsHostStateAndConvertedAsPresetState)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    auto values = randomValues (9u);
    // Both values have simple roots: sqrt (0.25) = 0.5 and 0.03125 = 0.5 to the fifth, so preset
    // form turns both into 0.5.
    values[bitDepthIndex] = 0.25f;
    values[sampleRateIndex] = 0.03125f;
    const auto blob = stateBlob (values);

    // The bytes don't say which form they are in, so the caller's flag decides; the same blob is
    // read both ways here.
    f.processor->readState (blob.getData(), 52, false);
    EXPECT_EQ (parameterValues (*f.processor), values);

    f.processor->readState (blob.getData(), 52, true);
    EXPECT_FLOAT_EQ (f.get (bitDepthIndex), 0.5f);
    EXPECT_NEAR (f.get (sampleRateIndex), 0.5f, 1.0e-7f);
}

TEST (SarvoState, TwentyByteStateSetsTheFirstFiveAndZeroesTheRest)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    // The eight values without an initialiser are 0.
    const std::array<float, numParameters> values { 0.1f, 0.2f, 0.3f, 0.4f, 0.6f };
    const auto blob = stateBlob (values);
    // 20 bytes hold five whole floats. The blob is longer, but the size passed in is what counts.
    f.processor->setStateInformation (blob.getData(), 20);

    const auto restored = parameterValues (*f.processor);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (restored[(size_t) i], values[(size_t) i]) << i;
    // A fresh processor holds about 0.744 in Sample Rate and 0.5 in the pre filter, so zeros here
    // show that missing words reset a parameter instead of leaving it alone.
    for (int i = 5; i < numParameters; ++i)
        EXPECT_EQ (restored[(size_t) i], 0.0f) << i;

    // A 22-byte state: the broken sixth word reads as 0.
    f.processor->setStateInformation (blob.getData(), 22);
    // 22 bytes are five whole words and two bytes over, too few for Saturation, the sixth.
    EXPECT_EQ (f.get (saturationIndex), 0.0f);
}

TEST (SarvoState, BadValuesAreReplacedOrClampedBeforeTheRoots)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    std::array<float, numParameters> values = randomValues (10u);
    // Values that aren't finite are replaced by the parameter's default, even -infinity, which
    // isn't clamped to 0. Finite values outside the range go to the nearer end: -0.5 to 0 and 2.0
    // to 1.
    values[inputGainIndex] = std::numeric_limits<float>::quiet_NaN();
    values[mixIndex] = std::numeric_limits<float>::infinity();
    values[bitDepthIndex] = -0.5f;
    values[sampleRateIndex] = 2.0f;
    values[jitterIndex] = -std::numeric_limits<float>::infinity();
    const auto blob = stateBlob (values);

    // One set of expectations serves both forms because 0 and 1 are their own roots. The order
    // matters in preset form: the square root of an unclamped -0.5 would be NaN.
    for (const bool presetMode : { false, true })
    {
        SCOPED_TRACE (presetMode);
        f.processor->readState (blob.getData(), 52, presetMode);
        EXPECT_EQ (f.get (inputGainIndex), defaultNormalisedValue (inputGainIndex));
        EXPECT_EQ (f.get (mixIndex), defaultNormalisedValue (mixIndex));
        EXPECT_EQ (f.get (bitDepthIndex), 0.0f);
        EXPECT_EQ (f.get (sampleRateIndex), 1.0f);
        EXPECT_EQ (f.get (jitterIndex), defaultNormalisedValue (jitterIndex));
        EXPECT_TRUE (std::isfinite (f.processor->getLinkedValue (sampleRateIndex)));
    }
}

TEST (SarvoState, EmptyAndGarbageStatesAreHarmless)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    f.prepare (48000.0, 64);

    // Null data or a size of 0 or less: an empty state, every value 0.
    for (const int size : { 0, -5 })
    {
        // Nonzero settings are loaded again for each size, so the zeros below can't be left over
        // from the previous pass.
        f.load (transparentValues());
        f.processor->setStateInformation (nullptr, 52);
        f.processor->setStateInformation ("abc", size);
        for (int i = 0; i < numParameters; ++i)
            EXPECT_EQ (f.get (i), 0.0f) << i;
    }

    std::mt19937 random (12u);
    for (int round = 0; round < 200; ++round)
    {
        // Lengths run from 0 to 99 bytes, which takes in empty states, broken last words and sizes
        // around the 52, 64 and 72 of real states.
        std::vector<std::uint8_t> garbage ((size_t) (random() % 100));
        for (auto& byte : garbage)
            byte = (std::uint8_t) random();
        f.processor->setStateInformation (garbage.data(), (int) garbage.size());
        for (int i = 0; i < numParameters; ++i)
        {
            const float v = f.get (i);
            // Written as two positive comparisons so that NaN fails as well, since each comparison
            // with NaN is false.
            ASSERT_TRUE (v >= 0.0f && v <= 1.0f) << i;
        }
        // Audio runs after each state, so a setting that is in range but upsets the processing
        // would still show up as a sample that isn't finite. The block of 64 matches the size
        // given to prepare.
        for (const auto& channel : f.process ({ noise (64, 1.0f, 1u), noise (64, 1.0f, 2u) }, 64))
            for (const float s : channel)
                ASSERT_TRUE (std::isfinite (s));
    }
}

TEST (SarvoState, EveryStateReadSendsAChangeMessage)
{
    TemporaryFolder temporary;
    SarvoAudioProcessor processor (temporary.folder);
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;

    // Delivers anything still queued from construction before the counter is attached, so it can't
    // be counted.
    processor.dispatchPendingMessages();
    processor.addChangeListener (&counter);
    const auto blob = stateBlob (transparentValues());
    processor.readState (blob.getData(), 52, true);
    // Change messages are asynchronous and pending ones merge into one call. Dispatching after
    // each read makes the listener run now and keeps the two reads apart.
    processor.dispatchPendingMessages();
    EXPECT_EQ (counter.count, 1);
    processor.setStateInformation (blob.getData(), 20);
    processor.dispatchPendingMessages();
    EXPECT_EQ (counter.count, 2);
    // The counter is declared after the processor and destroyed first, so it must be taken off the
    // listener list while both exist.
    processor.removeChangeListener (&counter);
}

TEST (SarvoState, FactoryPresetFilesAreListedInBankOrder)
{
    TemporaryFolder temporary;
    ASSERT_TRUE (writeFactoryPresets (temporary.folder));

    SarvoAudioProcessor processor (temporary.folder);
    auto& library = processor.getPresetLibrary();
    const auto categories = library.getCategories();
    ASSERT_EQ (categories.size(), 5u);
    EXPECT_EQ (categories[0].name, "General");
    // The user category counts towards the five and comes after the factory ones.
    EXPECT_TRUE (categories.back().isUser);

    size_t total = 0;
    for (const auto& category : categories)
        for (const auto& preset : category.presets)
        {
            ++total;
            // readPresetData gives the bare 52-byte state, readPresetFile the whole file with its
            // 16-byte header.
            const auto data = library.readPresetData (preset.categoryIndex, preset.presetIndex);
            ASSERT_TRUE (data.has_value()) << preset.name;
            EXPECT_EQ (data->getSize(), 52u);
            const auto file = library.readPresetFile (preset.categoryIndex, preset.presetIndex);
            EXPECT_EQ (file->getSize(), 68u);
        }
    // The sum runs over the user category too, so 28 also means that it adds no presets here.
    EXPECT_EQ (total, 28u);
    EXPECT_EQ (categories[0].presets.front().name, "Default");

    // The instance starts on the Default preset, which is the built-in default state.
    const auto current = library.getCurrentPreset();
    EXPECT_TRUE (current.valid);
    EXPECT_EQ (current.name, "Default");
    EXPECT_NEAR (processor.getParameterAt (bitDepthIndex).getValue(), 0.772096813f, 2.0e-7f);
}
} // namespace
} // namespace sarvo
