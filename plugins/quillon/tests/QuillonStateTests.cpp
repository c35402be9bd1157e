// Host state, preset-mode state and factory presets through the preset library.
#include "QuillonAudioProcessor.h"
#include "QuillonFactoryPresets.h"

#include <StateBlobs.h>
#include <UniqueTemporaryFolder.h>

#include <gtest/gtest.h>

#include <memory>

namespace quillon
{
namespace
{
using harvelin::testsupport::blobOf;
using harvelin::testsupport::floatAt;
using harvelin::testsupport::intAt;
using harvelin::testsupport::wordAt;

/** A temporary product data folder, with or without the factory presets; removed afterwards. */
struct DataFolder
{
    // The members below are initialised before this body runs, so the folder already exists when
    // the presets are written into it. Tests create this object before their processor, which is
    // therefore destroyed first and never outlives its folder.
    explicit DataFolder (bool withFactoryPresets)
    {
        if (withFactoryPresets)
        {
            EXPECT_TRUE (writeFactoryPresets (temporary.folder));
        }
    }

    harvelin::testing::TemporaryFolder temporary { "quillon-state" };
    // A reference into the member above, so the two must stay in this order: members are
    // initialised as they are declared.
    const juce::File& folder = temporary.folder;
};

// Maps a parameter's default from its own units onto 0..1 in a straight line. With a range of -12
// to 12, a default of 0 gives (0 + 12) / 24 = 0.5. A table row must have different ends, or this
// divides by zero.
double tableDefault (int index)
{
    const auto& row = parameterTable[static_cast<size_t> (index)];
    const double lo = row.min.asFloat, hi = row.max.asFloat, d = row.defaultValue.asFloat;
    return (d - lo) / (hi - lo);
}

// Compares normalised values in index order. The vector needs at least numParameters entries,
// because the subscript is unchecked. The tolerance covers the gap between stored floats and
// expectations worked out in double.
void expectValues (QuillonAudioProcessor& processor, const std::vector<double>& expected)
{
    for (int i = 0; i < numParameters; ++i)
        EXPECT_NEAR (processor.getParameterAt (i).getValue(), expected[static_cast<size_t> (i)], 1.0e-6) << "parameter " << i;
}

std::vector<double> defaults()
{
    // Entry i belongs to parameter i, so a test can overwrite single entries and leave the others
    // at their defaults.
    std::vector<double> d;
    for (int i = 0; i < numParameters; ++i)
        d.push_back (tableDefault (i));
    return d;
}
} // namespace

TEST (QuillonState, DefaultFactoryPresetIsSelectedAndNamedInTheHostState)
{
    DataFolder data (true);
    // The test selects nothing itself: the preset checked below must already be current once the
    // constructor returns.
    QuillonAudioProcessor processor (data.folder);
    const auto current = processor.getPresetLibrary().getCurrentPreset();
    EXPECT_TRUE (current.valid);
    EXPECT_EQ (current.name, juce::String ("QUILLON"));
    expectValues (processor, defaults());

    juce::MemoryBlock host, preset;
    // The flag picks the layout. Both hold 16 floats, 64 bytes; the host form adds two 32-bit
    // hashes, which makes 72.
    processor.writeState (host, false);
    processor.writeState (preset, true);
    // These assertions stop the test on a wrong size, so the reads below, the last at offset 68,
    // cannot run past the end.
    ASSERT_EQ (host.getSize(), 72u);
    ASSERT_EQ (preset.getSize(), 64u);
    EXPECT_EQ (intAt (host, 4 * 16), juce::String ("Factory Presets").hashCode());
    EXPECT_EQ (intAt (host, 4 * 17), juce::String ("QUILLON").hashCode());
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ (floatAt (host, 4 * i), floatAt (preset, 4 * i));
}

TEST (QuillonState, MissingFactoryPresetsLeaveTheTableDefaults)
{
    DataFolder data (false);
    QuillonAudioProcessor processor (data.folder);
    const auto current = processor.getPresetLibrary().getCurrentPreset();
    EXPECT_FALSE (current.valid);
    // The name is reported even though no such preset exists, so only the valid flag tells the two
    // situations apart. With it false, the state carries no hashes and stays at 64 bytes.
    EXPECT_EQ (current.name, juce::String ("QUILLON"));
    expectValues (processor, defaults());
    juce::MemoryBlock host;
    processor.getStateInformation (host);
    EXPECT_EQ (host.getSize(), 64u);
}

TEST (QuillonState, HostStateRoundTripsExactly)
{
    for (const bool withPresets : { false, true })
    {
        SCOPED_TRACE (withPresets ? "with a current preset" : "without presets");
        DataFolder data (withPresets);
        QuillonAudioProcessor source (data.folder);
        // The fixed seed gives the same values on every run, so a failure can be repeated.
        juce::Random random (42);
        for (int i = 0; i < numParameters; ++i)
            source.getParameterAt (i).setValueNotifyingHost (random.nextFloat());
        juce::MemoryBlock saved;
        source.getStateInformation (saved);
        EXPECT_EQ (saved.getSize(), withPresets ? 72u : 64u);

        // A second processor on the same folder can find the same presets, and it has never seen
        // the random values, so any match must come through the saved blob.
        QuillonAudioProcessor restored (data.folder);
        restored.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        juce::MemoryBlock written;
        restored.getStateInformation (written);
        EXPECT_TRUE (written == saved);
        // Exact equality, with no tolerance: the state stores the floats themselves, so nothing
        // may be rounded on the way.
        for (int i = 0; i < numParameters; ++i)
            EXPECT_EQ (restored.getParameterAt (i).getValue(), source.getParameterAt (i).getValue());
    }
}

TEST (QuillonState, ShortBlobsSetWhatTheyHoldAndResetTheRest)
{
    DataFolder data (false);
    QuillonAudioProcessor processor (data.folder);
    // Moves every parameter to a marker value first. One that the read skipped would still show
    // 0.123 instead of the value expected of it.
    for (int i = 0; i < numParameters; ++i)
        processor.getParameterAt (i).setValueNotifyingHost (0.123f);

    // Two floats fill bytes 0 to 7 and set parameters 0 and 1; parameters 2 and up lie past the
    // end and go to their defaults.
    const auto eight = blobOf ({ 0.25f, 0.75f });
    processor.setStateInformation (eight.getData(), static_cast<int> (eight.getSize()));
    auto expected = defaults();
    expected[0] = 0.25;
    expected[1] = 0.75;
    expectValues (processor, expected);

    // A final partial word reads as 0.
    auto ten = blobOf ({ 0.5f, 0.5f });
    // Ten bytes are two whole floats and half of a third. Parameter 2 is therefore begun but not
    // complete and becomes 0, not its default, while parameter 3 has no bytes at all and takes its
    // default.
    ten.append ("\x01\x02", 2);
    processor.setStateInformation (ten.getData(), static_cast<int> (ten.getSize()));
    expected[0] = expected[1] = 0.5;
    expected[2] = 0.0;
    expectValues (processor, expected);

    // Null data and non-positive sizes are empty blobs: every value at its default.
    for (int i = 0; i < numParameters; ++i)
        processor.getParameterAt (i).setValueNotifyingHost (0.123f);
    // The size claims 64 bytes, but the null pointer decides.
    processor.setStateInformation (nullptr, 64);
    expectValues (processor, defaults());
    // Without moving the values again, the next check would pass on the defaults left by the
    // previous read.
    for (int i = 0; i < numParameters; ++i)
        processor.getParameterAt (i).setValueNotifyingHost (0.123f);
    processor.setStateInformation (eight.getData(), -8);
    expectValues (processor, defaults());
}

TEST (QuillonState, NonFiniteValuesTakeTheirDefaultsAndOthersAreClamped)
{
    DataFolder data (false);
    QuillonAudioProcessor processor (data.folder);
    // The remaining entries stay at 0.5, so a bad value that disturbed its neighbours, such as
    // index 5 between two of them, would show.
    std::vector<float> values (16, 0.5f);
    values[4] = std::numeric_limits<float>::quiet_NaN();
    values[6] = std::numeric_limits<float>::infinity();
    values[7] = -std::numeric_limits<float>::infinity();
    values[8] = 3.0f;
    values[9] = -2.0f;
    const auto blob = blobOf (values);
    processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));

    std::vector<double> expected (16, 0.5);
    expected[4] = tableDefault (4);
    // The infinities go to the default and are not clamped to 1 or 0; only finite values outside
    // the range, 3 and -2 here, are pulled to the nearest end.
    expected[6] = tableDefault (6);
    expected[7] = tableDefault (7);
    expected[8] = 1.0;
    expected[9] = 0.0;
    expectValues (processor, expected);
}

TEST (QuillonState, HashesSelectTheirPresetAndBytesBeyondThemAreIgnored)
{
    DataFolder data (true);
    QuillonAudioProcessor processor (data.folder);
    const std::vector<float> values (16, 0.4f);
    const auto category = juce::String ("Factory Presets").hashCode();

    // Hashes of an existing preset select it; trailing bytes change nothing.
    auto blob = blobOf (values, { (juce::uint32) category, (juce::uint32) juce::String ("Portapro").hashCode() });
    // The blob is now 72 + 16 = 88 bytes long, and only the first 72 have a meaning.
    blob.append ("trailing garbage", 16);
    processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    auto current = processor.getPresetLibrary().getCurrentPreset();
    EXPECT_TRUE (current.valid);
    EXPECT_EQ (current.name, juce::String ("Portapro"));
    expectValues (processor, std::vector<double> (16, 0.4));
    juce::MemoryBlock written;
    processor.getStateInformation (written);
    EXPECT_EQ (written.getSize(), 72u);
    // Saving again must give back exactly the meaningful part: the 16 floats, then the category
    // hash, then the preset hash.
    EXPECT_TRUE (juce::MemoryBlock (blob.getData(), 72) == written);

    // A 64-byte blob leaves the selection as it is.
    const auto plain = blobOf (values);
    // This blob ends before the hash words, which counts as saying nothing about the preset and
    // not as clearing it.
    processor.setStateInformation (plain.getData(), static_cast<int> (plain.getSize()));
    EXPECT_EQ (processor.getPresetLibrary().getCurrentPreset().name, juce::String ("Portapro"));
    EXPECT_TRUE (processor.getPresetLibrary().getCurrentPreset().valid);

    // Hashes of a preset that is gone leave the current preset invalid.
    const auto gone = blobOf (values, { (juce::uint32) category, (juce::uint32) juce::String ("Deleted Preset").hashCode() });
    // The category still exists and only the preset hash matches nothing, which is enough to make
    // the selection invalid.
    processor.setStateInformation (gone.getData(), static_cast<int> (gone.getSize()));
    EXPECT_FALSE (processor.getPresetLibrary().getCurrentPreset().valid);
    // Emptying the block first means that the size checked next comes from this write alone.
    processor.getStateInformation (written = {});
    EXPECT_EQ (written.getSize(), 64u);
}

TEST (QuillonState, PresetFileLoadsThroughTheLibrary)
{
    DataFolder data (true);
    QuillonAudioProcessor processor (data.folder);
    auto& library = processor.getPresetLibrary();
    ASSERT_TRUE (library.selectPresetByName ("Factory Presets", "Portapro"));
    const auto current = library.getCurrentPreset();

    // The file: the 16-byte header ('Harv', 'Rntt', version, 80) and the 64-byte state.
    const auto file = library.readPresetFile (current.categoryIndex, current.presetIndex);
    ASSERT_TRUE (file.has_value());
    ASSERT_EQ (file->getSize(), 80u);
    EXPECT_EQ (wordAt (*file, 0), 0x48617276u);
    EXPECT_EQ (wordAt (*file, 4), 0x526e7474u);
    // The length word counts the header too: 16 + 64 = 80.
    EXPECT_EQ (intAt (*file, 12), 80);

    const auto state = library.readPresetData (current.categoryIndex, current.presetIndex);
    ASSERT_TRUE (state.has_value());
    // The data goes in as preset state, the form without hashes.
    processor.readState (state->getData(), static_cast<int> (state->getSize()), true);

    // The preset's values in their units, mapped with the table's ranges.
    std::vector<double> expected {
        (6.0 + 48.0) / 72.0, (-5.0 + 48.0) / 72.0, 1.0, 0.92, 0.6, 0.65, 0.1, 0.0, 0.15,
        (1.5 + 12.0) / 24.0, (1.0 + 12.0) / 24.0, (0.0 + 12.0) / 24.0, (-2.0 + 12.0) / 24.0, 1.0, (-3.0 + 12.0) / 24.0, (0.02 + 1.0) / 2.0,
    };
    // Worked through the ranges: 6 in -48..24 is 54 / 72 = 0.75, 1.5 in -12..12 is 13.5 / 24 =
    // 0.5625, and 0.02 in -1..1 is 1.02 / 2 = 0.51.
    expectValues (processor, expected);
    EXPECT_EQ (tapeTypeFromValue (processor.getParameterAt (tapeIndex).getValue()), 0); // NORMAL
    EXPECT_EQ (noiseStepFromValue (processor.getParameterAt (noiseIndex).getValue()), 1); // low hiss

    // Preset mode never touches the selection.
    EXPECT_EQ (library.getCurrentPreset().name, juce::String ("Portapro"));
}

TEST (QuillonState, EveryStateReadSendsOneChangeMessage)
{
    struct Listener : juce::ChangeListener
    {
        int calls = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
    } listener;

    DataFolder data (false);
    QuillonAudioProcessor processor (data.folder);
    // Clears whatever construction left pending before the listener is attached, so the count
    // starts from zero.
    processor.dispatchPendingMessages();
    processor.addChangeListener (&listener);
    const auto blob = blobOf ({ 0.5f });
    processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    EXPECT_EQ (listener.calls, 0); // never from the restoring thread
    // The read only leaves a message pending; dispatching it is what calls the listener.
    processor.dispatchPendingMessages();
    EXPECT_EQ (listener.calls, 1);
    // Preset mode has to notify in the same way as the host path above.
    processor.readState (blob.getData(), static_cast<int> (blob.getSize()), true);
    processor.dispatchPendingMessages();
    EXPECT_EQ (listener.calls, 2);
    processor.removeChangeListener (&listener);
}

TEST (QuillonState, FactoryPresetStatesAreSixteenSaneValues)
{
    for (const auto& preset : factoryPresets)
    {
        SCOPED_TRACE (preset.fileName);
        const auto state = makeFactoryPresetState (preset);
        ASSERT_EQ (state.getSize(), 64u);
        for (size_t i = 0; i < 16; ++i)
        {
            const float v = floatAt (state, 4 * i);
            // A NaN fails both comparisons, so this check rejects it along with values out of
            // range.
            EXPECT_TRUE (v >= 0.0f && v <= 1.0f);
        }
    }
    // The default preset is the table defaults.
    const auto first = makeFactoryPresetState (factoryPresets[0]);
    // Ties the first preset to the parameter table: a default changed in one must be changed in
    // the other. The first test in this file relies on the same match when it expects defaults
    // from the selected preset.
    for (int i = 0; i < numParameters; ++i)
        EXPECT_NEAR (floatAt (first, 4 * static_cast<size_t> (i)), tableDefault (i), 1.0e-6);
}
} // namespace quillon
