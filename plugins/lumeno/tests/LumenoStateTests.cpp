// Lumeno's host and preset states: layout, round trip, the rules for the solo switch, the
// trigger lock, old versions and damaged blobs, and the factory presets.
#include "LumenoFactoryPresets.h"
#include "LumenoTestSupport.h"

#include <PresetFileFormat.h>
#include <StateBlobs.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace lumeno
{
namespace
{
using namespace lumeno::test;

// Writes into a fresh block each time, so two results can be compared byte for byte. The default
// is host mode, which may add the preset hashes.
juce::MemoryBlock stateOf (LumenoAudioProcessor& processor, bool presetMode = false)
{
    juce::MemoryBlock block;
    processor.writeState (block, presetMode);
    return block;
}

using harvelin::testsupport::floatAt;
using harvelin::testsupport::intAt;

/** A blob of the state layout: header words a and b, 18 values, the lock byte, optional hashes. */
juce::MemoryBlock makeState (juce::int32 a, juce::int32 b, const std::array<float, 18>& values, int lockByte = 0,
                             const juce::String& category = {}, const juce::String& preset = {})
{
    // Builds the layout by hand instead of calling writeState, so a test can store any version,
    // lock byte or out-of-range value. An empty category leaves out both hashes, even when a
    // preset name is given.
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (a);
    out.writeInt (b);
    for (float v : values)
        out.writeFloat (v);
    // A negative lockByte leaves the byte out altogether, so the blob ends after the 18 values.
    if (lockByte >= 0)
        out.writeByte ((char) lockByte);
    if (category.isNotEmpty())
    {
        out.writeInt (category.hashCode());
        out.writeInt (preset.hashCode());
    }
    // The stream grows its block in larger steps than it writes, and flush trims the block to the
    // bytes written. Without it the returned block could be too long, and sizes taken from it
    // would be wrong.
    out.flush();
    return block;
}

// Normalised values in parameter order, which is also the order of the floats in a state.
std::array<float, 18> valuesOf (LumenoAudioProcessor& processor)
{
    std::array<float, 18> values {};
    for (int i = 0; i < 18; ++i)
        values[(size_t) i] = processor.getParameterAt (i).getValue();
    return values;
}

// The same seed gives the same values on every call, so a test can call this again to get its
// expected values.
std::array<float, 18> someValues (unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> value (0.0f, 1.0f);
    std::array<float, 18> values {};
    for (auto& v : values)
        v = value (random);
    // Overwritten after all 18 draws, so the other values don't depend on it. With the switch on
    // in the state, a load that wrongly restored it would show up against a processor that has it
    // off.
    values[trigSoloIndex] = 1.0f;
    return values;
}

// Declare it before the processor that uses its folder: locals are destroyed in reverse order, so
// the folder then outlives the processor. The temporary member is built before the constructor
// body runs, so the folder is ready when the presets are written.
struct FolderWithFactoryPresets
{
    FolderWithFactoryPresets() { EXPECT_TRUE (writeFactoryPresets (temporary.folder)); }
    TemporaryFolder temporary;
};

//==================================================================================================
TEST (LumenoState, HostStateLayoutWithAndWithoutCurrentPreset)
{
    FolderWithFactoryPresets presets;
    LumenoAudioProcessor processor (presets.temporary.folder);
    ASSERT_TRUE (processor.getPresetLibrary().getCurrentPreset().valid);

    const auto host = stateOf (processor);
    // 8 header bytes + 18 * 4 value bytes + 1 lock byte + 2 * 4 hash bytes = 89. It is an ASSERT
    // because the reads below use fixed offsets up to byte 88.
    ASSERT_EQ (host.getSize(), 89u);
    EXPECT_EQ (intAt (host, 0), 0x00010000);
    EXPECT_EQ (intAt (host, 4), 6);
    // The floats fill bytes 8 to 79, so the lock byte lands at 80 and the first hash at 81, which
    // is not aligned to four bytes.
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ (floatAt (host, 8 + 4 * (size_t) i), processor.getParameterAt (i).getValue()) << i;
    EXPECT_EQ (static_cast<const char*> (host.getData())[80], 0);
    EXPECT_EQ (intAt (host, 81), juce::String ("General").hashCode());
    EXPECT_EQ (intAt (host, 85), juce::String ("Default").hashCode());

    processor.setTriggerLock (true);
    const auto preset = stateOf (processor, true);
    // Preset mode leaves out the 8 hash bytes although a preset is current: 89 - 8 = 81.
    ASSERT_EQ (preset.getSize(), 81u);
    EXPECT_EQ (static_cast<const char*> (preset.getData())[80], 1);

    // Appends to what the block holds.
    juce::MemoryBlock appended ("ab", 2);
    processor.writeState (appended, true);
    // The 2 bytes already there plus 81 of state. A writeState that replaced the contents would
    // give 81.
    EXPECT_EQ (appended.getSize(), 83u);

    TemporaryFolder empty;
    LumenoAudioProcessor withoutPresets (empty.folder);
    EXPECT_FALSE (withoutPresets.getPresetLibrary().getCurrentPreset().valid);
    // Host mode too writes no hashes when no preset is current, so its size matches a preset
    // state's.
    EXPECT_EQ (stateOf (withoutPresets).getSize(), 81u);
}

TEST (LumenoState, RoundTripRestoresEveryValueAndWritesBackTheSameBytes)
{
    FolderWithFactoryPresets presets;
    LumenoAudioProcessor original (presets.temporary.folder);
    const auto values = someValues (5u);
    for (int i = 0; i < 18; ++i)
        original.getParameterAt (i).setValueNotifyingHost (values[(size_t) i]);
    original.setTriggerLock (true);
    const auto saved = stateOf (original);

    // The solo switch is the one value a state does not restore: the restored processor has it
    // on too, so that it writes back the same bytes.
    LumenoAudioProcessor restored (presets.temporary.folder);
    restored.getParameterAt (trigSoloIndex).setValueNotifyingHost (1.0f);
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_TRUE (restored.getTriggerLock());
    for (int i = 0; i < 18; ++i)
        EXPECT_NEAR (restored.getParameterAt (i).getValue(), original.getParameterAt (i).getValue(), 1.0e-6f) << i;
    // The byte comparison also covers the header, the lock byte and the two hashes, which the loop
    // above doesn't look at. Both processors use the same folder, so both can name the same
    // preset.
    EXPECT_TRUE (stateOf (restored) == saved);

    // Loading again changes nothing.
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_TRUE (stateOf (restored) == saved);
}

TEST (LumenoState, StoredValuesAreKeptExactlyByTheParameters)
{
    // Every value a state stores comes back as the same bytes, whatever value a host set.
    TemporaryFolder temporary;
    // No preset files exist in this folder, so the states compared below hold no hashes, just
    // header, values and lock byte.
    LumenoAudioProcessor a (temporary.folder), b (temporary.folder);
    std::mt19937 random (17u);
    std::uniform_real_distribution<float> value (0.0f, 1.0f);
    for (int round = 0; round < 200; ++round)
    {
        for (int i = 0; i < 18; ++i)
            a.getParameterAt (i).setValueNotifyingHost (value (random));
        // (Trig Solo is not restored: b takes a's by hand.)
        b.getParameterAt (trigSoloIndex).setValueNotifyingHost (a.getParameterAt (trigSoloIndex).getValue());
        const auto saved = stateOf (a);
        b.setStateInformation (saved.getData(), (int) saved.getSize());
        // Compared as bytes, without a tolerance: a value that drifted by one bit in a save and
        // load would fail here. The first bad round ends the test.
        ASSERT_TRUE (stateOf (b) == saved) << round;
    }
}

TEST (LumenoState, NoStateEverChangesTrigSolo)
{
    // Solo on in the state and off in the processor, and the other way round; host and preset
    // mode, full and truncated blobs (a missing value would otherwise read as 0).
    TemporaryFolder temporary;
    LumenoAudioProcessor processor (temporary.folder);
    for (const bool presetMode : { false, true })
        for (const bool soloBefore : { false, true })
        {
            auto values = someValues (9u);
            // The stored switch is the opposite of the processor's, so a load that restored it
            // would fail in all four combinations.
            values[trigSoloIndex] = soloBefore ? 0.0f : 1.0f;
            const auto blob = makeState (0x10000, 6, values);

            processor.getParameterAt (trigSoloIndex).setValueNotifyingHost (soloBefore ? 1.0f : 0.0f);
            processor.readState (blob.getData(), (int) blob.getSize(), presetMode);
            EXPECT_EQ (processor.getParameterAt (trigSoloIndex).getValue(), soloBefore ? 1.0f : 0.0f) << presetMode;
            // The rest of the state did load.
            for (int i = 0; i < 18; ++i)
                if (i != trigSoloIndex)
                {
                    EXPECT_NEAR (processor.getParameterAt (i).getValue(), values[(size_t) i], 1.0e-6f) << i;
                }

            // 20 bytes hold the header and three values (8 + 3 * 4). The case with solo on
            // beforehand is the telling one: a missing value taken as 0 would switch it off.
            processor.readState (blob.getData(), 20, presetMode);
            EXPECT_EQ (processor.getParameterAt (trigSoloIndex).getValue(), soloBefore ? 1.0f : 0.0f) << presetMode;

            // Through the host's entry point too.
            if (! presetMode)
            {
                processor.setStateInformation (blob.getData(), (int) blob.getSize());
                EXPECT_EQ (processor.getParameterAt (trigSoloIndex).getValue(), soloBefore ? 1.0f : 0.0f);
            }
        }
}

TEST (LumenoState, TriggerLockKeepsTheFourTriggerRows)
{
    TemporaryFolder temporary;
    LumenoAudioProcessor processor (temporary.folder);
    const auto before = valuesOf (processor);
    processor.setTriggerLock (true);

    const auto values = someValues (13u);
    // Preset mode has to come first. The host load clears the flag through its lock byte 0, and a
    // second pass after it would run unlocked and load the four rows.
    for (const bool presetMode : { true, false })
    {
        // Preset mode: the lock byte (0 here) leaves the flag alone; host mode: it replaces it.
        const auto blob = makeState (0x10000, 6, values, 0);
        processor.readState (blob.getData(), (int) blob.getSize(), presetMode);
        // In the host pass the rows stay put although the same blob switches the lock off: the
        // flag as it was before the load decides, and the new one counts from the next load.
        for (int i = 0; i <= 3; ++i)
            EXPECT_EQ (processor.getParameterAt (i).getValue(), before[(size_t) i]) << i << " " << presetMode;
        // Row 4 is in neither loop, and the lock does not hold back the rows from 5 on.
        for (int i = 5; i < 18; ++i)
            EXPECT_NEAR (processor.getParameterAt (i).getValue(), values[(size_t) i], 1.0e-6f) << i;
        EXPECT_EQ (processor.getTriggerLock(), presetMode);
    }

    // Unlocked, the rows load; a host state's lock byte sets the flag.
    const auto blob = makeState (0x10000, 6, values, 1);
    // The flag is off here after the host pass above, so the rows load even though this blob
    // carries lock byte 1. The flag is on only afterwards.
    processor.readState (blob.getData(), (int) blob.getSize(), false);
    for (int i = 0; i <= 3; ++i)
        EXPECT_NEAR (processor.getParameterAt (i).getValue(), values[(size_t) i], 1.0e-6f) << i;
    EXPECT_TRUE (processor.getTriggerLock());
}

// Versions below 6 store an amplitude, while version 6 stores a position on a scale from -80 dB
// (0) to 0 dB (1). The conversion is 1 + log10 (amplitude) / 4: 0.01 gives 1 - 2 / 4 = 0.5.
// Amplitudes up to 1.0e-5 become 0, which also keeps log10 away from zero.
TEST (LumenoState, TrigFloorOfVersionsBeforeSixIsConvertedFromAnAmplitude)
{
    struct Case { juce::int32 version; float stored; float expected; };
    const Case cases[] = {
        { 5, 0.01f, 0.5f },     // -40 dB
        { 5, 1.0f, 1.0f },      // 0 dB
        { 5, 0.0001f, 0.0f },   // -80 dB
        { 5, 0.0f, 0.0f },
        { 5, 1.0e-6f, 0.0f },
        { 4, 0.1f, 0.75f },     // -20 dB
        { 6, 0.01f, 0.01f },    // current version: unchanged
    };
    TemporaryFolder temporary;
    LumenoAudioProcessor processor (temporary.folder);
    for (const auto& c : cases)
    {
        std::array<float, 18> values {};
        values[trigFloorIndex] = c.stored;
        const auto blob = makeState (0x10000, c.version, values);
        processor.readState (blob.getData(), (int) blob.getSize(), false);
        const double expected = c.version < 6 ? (c.stored > 1.0e-5f ? 1.0 + std::log10 ((double) c.stored) / 4.0 : 0.0) : c.stored;
        EXPECT_NEAR (processor.getParameterAt (trigFloorIndex).getValue(), expected, 1.0e-6) << c.version << " " << c.stored;
        // Checks the formula above against the table's hand-worked numbers, so a mistake in the
        // formula can't pass unnoticed.
        EXPECT_NEAR (expected, c.expected, 1.0e-6);
    }

    // The processor turns 0.5 into a threshold of -40 dB.
    std::array<float, 18> values {};
    values[trigFloorIndex] = 0.01f;
    const auto blob = makeState (0x10000, 5, values);
    processor.readState (blob.getData(), (int) blob.getSize(), false);
    // Uses the real value instead of the normalised one: (1 - 0.5) * -80 = -40.
    EXPECT_NEAR ((1.0f - processor.getParameterRealValue (trigFloorIndex)) * -80.0f, -40.0f, 1.0e-4f);
}

TEST (LumenoState, DamagedBlobsNeverReadPastTheEndNorStoreNonFiniteValues)
{
    TemporaryFolder temporary;
    LumenoAudioProcessor processor (temporary.folder);

    // Non-finite values take the row's default; values outside 0..1 are clamped.
    auto values = someValues (21u);
    values[0] = std::numeric_limits<float>::quiet_NaN();
    values[7] = std::numeric_limits<float>::infinity();
    // Negative infinity must give the default as well, not be clamped to 0 like the finite -3
    // below.
    values[10] = -std::numeric_limits<float>::infinity();
    values[12] = 7.0f;
    values[13] = -3.0f;
    values[trigFloorIndex] = std::numeric_limits<float>::quiet_NaN();
    // Version 5 sends the NaN in the trigger floor through the amplitude conversion, version 6
    // does not. Both have to end at 0.
    for (const juce::int32 version : { 6, 5 })
    {
        const auto blob = makeState (0x10000, version, values);
        processor.readState (blob.getData(), (int) blob.getSize(), false);
        EXPECT_NEAR (processor.getParameterAt (0).getValue(), defaultNormalisedValue (0), 1.0e-6f);
        EXPECT_NEAR (processor.getParameterAt (7).getValue(), defaultNormalisedValue (7), 1.0e-6f);
        EXPECT_NEAR (processor.getParameterAt (10).getValue(), defaultNormalisedValue (10), 1.0e-6f);
        EXPECT_EQ (processor.getParameterAt (trigFloorIndex).getValue(), 0.0f);
        EXPECT_EQ (processor.getParameterAt (12).getValue(), 1.0f);
        EXPECT_EQ (processor.getParameterAt (13).getValue(), 0.0f);
        for (int i = 0; i < 18; ++i)
            EXPECT_TRUE (std::isfinite (processor.getParameterAt (i).getValue()));
    }

    // A short blob loads what it holds; every missing value becomes normalised 0, the lock off.
    processor.setTriggerLock (false);
    const auto full = makeState (0x10000, 6, someValues (22u), 1);
    const int cut = 8 + 4 * 6 + 2; // six values and half of the seventh
    // A separate block of exactly 34 bytes, not the full blob with a smaller size, so that a read
    // past the end leaves the allocation instead of quietly finding the remaining values.
    juce::MemoryBlock copy (full.getData(), (size_t) cut);
    processor.readState (copy.getData(), cut, false);
    const auto expected = someValues (22u);
    for (int i = 0; i < 6; ++i)
        if (i != trigSoloIndex)
        {
            EXPECT_NEAR (processor.getParameterAt (i).getValue(), expected[(size_t) i], 1.0e-6f) << i;
        }
    // Index 6 belongs here: two of its four bytes are present, but a partly stored value counts as
    // missing.
    for (int i = 6; i < 18; ++i)
        EXPECT_EQ (processor.getParameterAt (i).getValue(), 0.0f) << i;
    // The full blob has lock byte 1, but the cut removed it, and a missing byte reads as off.
    EXPECT_FALSE (processor.getTriggerLock());

    // Nothing at all, and a null pointer with a size.
    processor.readState (nullptr, 0, false);
    processor.readState (nullptr, 100, false);
    // Here the pointer is valid and the size negative, which must not turn into a huge length.
    processor.setStateInformation (full.getData(), -5);
    for (int i = 0; i < 18; ++i)
        EXPECT_TRUE (std::isfinite (processor.getParameterAt (i).getValue()));
}

TEST (LumenoState, PresetHashesSelectTheirPresetOrLeaveNoneCurrent)
{
    FolderWithFactoryPresets presets;
    LumenoAudioProcessor processor (presets.temporary.folder);
    auto& library = processor.getPresetLibrary();

    // The blob holds hashes of the names, not the names, so the library finds the preset by
    // comparing hashes.
    const auto kick = makeState (0x10000, 6, someValues (1u), 0, "Kick", "Sub Thump");
    processor.setStateInformation (kick.getData(), (int) kick.getSize());
    EXPECT_TRUE (library.getCurrentPreset().valid);
    EXPECT_EQ (library.getCurrentPreset().name, "Sub Thump");

    // Without hashes the selection stays; preset mode ignores them.
    const auto bare = makeState (0x10000, 6, someValues (1u), 0);
    processor.setStateInformation (bare.getData(), (int) bare.getSize());
    EXPECT_EQ (library.getCurrentPreset().name, "Sub Thump");
    // Names a preset other than the current one, so a preset-mode load that followed the hashes
    // would change the selection.
    const auto other = makeState (0x10000, 6, someValues (1u), 0, "Snare", "Crisp Snap");
    processor.readState (other.getData(), (int) other.getSize(), true);
    EXPECT_EQ (library.getCurrentPreset().name, "Sub Thump");

    const auto missing = makeState (0x10000, 6, someValues (1u), 0, "Gone", "Nowhere");
    processor.setStateInformation (missing.getData(), (int) missing.getSize());
    // Hashes that match nothing clear the selection, unlike missing hashes, which leave it alone.
    EXPECT_FALSE (library.getCurrentPreset().valid);
    // With no preset current, the next host state is written without hashes, so the unknown pair
    // is not carried on.
    EXPECT_EQ (stateOf (processor).getSize(), 81u);
}

TEST (LumenoState, EveryLoadSendsAChangeMessage)
{
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };

    TemporaryFolder temporary;
    LumenoAudioProcessor processor (temporary.folder);
    Counter counter;
    processor.addChangeListener (&counter);

    const auto blob = makeState (0x10000, 6, someValues (3u));
    for (const bool presetMode : { false, true })
    {
        const int before = counter.count;
        processor.readState (blob.getData(), (int) blob.getSize(), presetMode);
        // Change messages are delivered later, and several pending ones merge into one callback.
        // Delivering them after each load is what lets the test count one per load.
        processor.dispatchPendingMessages();
        EXPECT_EQ (counter.count, before + 1);
    }
    const int before = counter.count;
    // A load with no data still has to notify the listeners.
    processor.readState (nullptr, 0, false);
    processor.dispatchPendingMessages();
    EXPECT_EQ (counter.count, before + 1);
    // The broadcaster keeps a plain pointer, and counter is destroyed before processor, so it has
    // to be removed first.
    processor.removeChangeListener (&counter);
}

TEST (LumenoFactoryPresets, FilesAreListedAndTheDefaultHoldsTheTableDefaults)
{
    FolderWithFactoryPresets presets;
    LumenoAudioProcessor processor (presets.temporary.folder);
    auto& library = processor.getPresetLibrary();

    const auto current = library.getCurrentPreset();
    ASSERT_TRUE (current.valid);
    EXPECT_EQ (current.name, "Default");
    EXPECT_EQ (library.getCategories()[(size_t) current.categoryIndex].name, "General");

    int listed = 0;
    for (const auto& category : library.getCategories())
        listed += (int) category.presets.size();
    EXPECT_EQ (listed, (int) factoryPresets.size());

    // Every file is a 97-byte preset file; the default one holds the table defaults.
    for (const auto& category : library.getCategories())
        for (const auto& preset : category.presets)
        {
            const auto file = library.readPresetFile (category.index, preset.presetIndex);
            ASSERT_TRUE (file.has_value());
            // The file is 16 bytes longer than the 81-byte state that readPresetData returns for
            // the same preset.
            EXPECT_EQ (file->getSize(), 97u);
            const auto data = library.readPresetData (category.index, preset.presetIndex);
            ASSERT_TRUE (data.has_value());
            EXPECT_EQ (data->getSize(), 81u);
        }

    const auto data = library.readPresetData (current.categoryIndex, current.presetIndex);
    ASSERT_TRUE (data.has_value());
    // An empty folder gives a processor with no current preset, so the values read from it are its
    // starting values and not those of a preset file.
    TemporaryFolder empty;
    LumenoAudioProcessor fresh (empty.folder);
    const auto defaults = valuesOf (fresh);
    // Preset mode, because the data is a preset state: 81 bytes without hashes.
    fresh.readState (data->getData(), (int) data->getSize(), true);
    for (int i = 0; i < 18; ++i)
        EXPECT_NEAR (fresh.getParameterAt (i).getValue(), defaults[(size_t) i], 1.0e-6f) << i;

    // Loading a preset's values writes them back as the same preset state.
    for (const auto& preset : factoryPresets)
    {
        const auto state = makeFactoryPresetState (preset);
        fresh.readState (state.getData(), (int) state.getSize(), true);
        for (int i = 0; i < 18; ++i)
            if (i != trigSoloIndex)
            {
                // Preset tables hold real values, not normalised ones, so the tolerance grows with
                // the value: 1.0e-4 up to a magnitude of 1, and 0.02 for a value of 200.
                EXPECT_NEAR (fresh.getParameterRealValue (i), preset.values[(size_t) i],
                             1.0e-4f * std::max (1.0f, std::abs (preset.values[(size_t) i]))) << preset.fileStem << " " << i;
            }
    }
}
} // namespace
} // namespace lumeno
