/*
 * Checks that a plugin state survives being saved to a preset file and loaded back, and that
 * damaged or foreign files are refused. One test hands byte blocks straight to the header parser;
 * the others go through the save and load actions with real files in a temporary folder. There a
 * request opens a scripted chooser, the test answers it with a file, and the outcome is read from
 * the recorded messages, the file on disk and the processor state. Expected sizes rest on a
 * 16-byte header plus a 166-byte state, 182 bytes in total.
 */
#include "NimbelPresetFile.h"
#include "ui/NimbelPresetFileActions.h"
#include "NimbelTestSupport.h"
#include "ReferenceFilterBank.h"
#include "ScriptedDialogs.h"

#include <UniqueTemporaryFolder.h>

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace nimbel
{
namespace
{
    using test::ScriptedDialogs;

    constexpr juce::uint32 magic = 0x48617276;      // 'Harv'
    constexpr juce::uint32 nimbelCode = 0x4d6d616c; // 'Mmal'
    constexpr juce::uint32 lumenoCode = 0x56386e6c; // 'V8nl'
    constexpr juce::uint32 version = 0x01000000;

    // Builds the four header words lowest byte first by shifting, so the result doesn't depend on
    // the host's byte order. For example, 0x4d6d616c becomes the bytes 6c 61 6d 4d.
    juce::MemoryBlock header (juce::uint32 magicWord, juce::uint32 code, juce::uint32 versionWord, juce::uint32 length)
    {
        // This constructor leaves the memory unset; the loops below fill all 4 x 4 bytes.
        juce::MemoryBlock block (16);
        const juce::uint32 words[] = { magicWord, code, versionWord, length };
        for (size_t i = 0; i < 4; ++i)
            for (size_t b = 0; b < 4; ++b)
                block[i * 4 + b] = static_cast<char> ((words[i] >> (8 * b)) & 0xffu);
        return block;
    }

    /** A preset file of `payload` bytes (value = index) behind a header whose length word is
        the true length plus `lengthOffset`. */
    juce::MemoryBlock presetBytes (juce::uint32 code, juce::uint32 versionWord, size_t payload, int lengthOffset = 0)
    {
        // The sum is done as int so that a negative offset works: a payload of 166 with offset -1
        // gives a length word of 181 in a 182-byte file.
        auto file = header (magic, code, versionWord, static_cast<juce::uint32> (static_cast<int> (16 + payload) + lengthOffset));
        // Sized once: growing a block a byte at a time copies it on every byte.
        file.setSize (16 + payload);
        // setSize kept the header but left the added bytes unset, so each one is written here.
        // Values wrap after 255.
        for (size_t i = 0; i < payload; ++i)
            file[16 + i] = static_cast<char> (i & 0xffu);
        return file;
    }

    // Each test gets its own folder, processor and actions. A request must be made before the
    // chooser is answered, which is why load and save below pair the two steps.
    class NimbelPresetButtons : public ::testing::Test
    {
    protected:
        NimbelPresetButtons()
        {
            // The raw pointer is taken before ownership moves into the actions object, and it
            // stays usable only as long as that object lives. The processor already exists here
            // because member initialisers run before this body.
            auto scripted = std::make_unique<ScriptedDialogs>();
            dialogs = scripted.get();
            actions = std::make_unique<NimbelPresetFileActions> (*processor, std::move (scripted));
        }

        // A failed write is recorded as a test failure, but the file is still returned and the
        // test goes on.
        juce::File write (const juce::String& name, const juce::MemoryBlock& bytes) const
        {
            const auto file = folder.getChildFile (name);
            EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
            return file;
        }

        // Passing a default-constructed juce::File stands for cancelling the chooser.
        void load (const juce::File& file)
        {
            actions->loadPresetFile();
            dialogs->answer (file);
        }

        void save (const juce::File& file)
        {
            actions->savePresetFile();
            dialogs->answer (file);
        }

        /** A learned processor with non-default values: the state worth saving. */
        static std::unique_ptr<NimbelAudioProcessor> learnedSource()
        {
            auto source = test::makeProcessor (44100.0, 256);
            test::setNormalised (*source, releaseIndex, 0.37f);
            test::setNormalised (*source, gainIndex, 0.8f);
            test::learnNoise (*source, { test::noise (22050, 0.2f, 1), test::noise (22050, 0.2f, 2) }, 256);
            return source;
        }


        const harvelin::testing::TemporaryFolder temporary { "nimbel-presets" };
        // Refers into the member above, so temporary must stay declared first.
        const juce::File& folder = temporary.folder;
        std::unique_ptr<NimbelAudioProcessor> processor = test::makeProcessor (44100.0, 256);
        ScriptedDialogs* dialogs = nullptr;
        // Holds a reference to the processor's object and is declared after it, so it is destroyed
        // first.
        std::unique_ptr<NimbelPresetFileActions> actions;
    };
} // namespace

TEST (NimbelPresetFile, AcceptsOnlyAnExactNimbelHeader)
{
    const struct { juce::uint32 magic, code, version; int lengthOffset; size_t payload; bool accepted; } cases[] = {
        { magic, nimbelCode, version, 0, 0, true },        // exactly 16 bytes: an empty state
        { magic, nimbelCode, version, 0, 166, true },
        { magic, nimbelCode, version, 1, 166, false },     // length word one too big
        { magic, nimbelCode, version, -1, 166, false },    // one too small
        { magic, lumenoCode, version, 0, 166, false },     // another product's preset
        { magic, nimbelCode, 0x02000000, 0, 166, false },  // another format version
        { magic, nimbelCode, 0, 0, 166, false },
        { 0x12345678, nimbelCode, version, 0, 166, false },
    };
    for (const auto& c : cases)
    {
        auto file = header (c.magic, c.code, c.version, static_cast<juce::uint32> (16 + static_cast<int> (c.payload) + c.lengthOffset));
        // The zero-filled payload is a temporary that lives until the end of this statement, long
        // enough for append to copy it.
        file.append (juce::MemoryBlock (c.payload, true).getData(), c.payload);
        const auto state = NimbelPresetFile::extractState (file.getData(), file.getSize());
        EXPECT_EQ (state.has_value(), c.accepted) << c.code << " " << c.version << " " << c.lengthOffset << " " << c.payload;
        if (state.has_value())
        {
            // Only the payload comes back: the header is stripped, so 182 bytes in give 166 out.
            EXPECT_EQ (state->getSize(), c.payload);
        }
    }

    // One byte short of a full header.
    const char tooShort[15] = {};
    EXPECT_FALSE (NimbelPresetFile::extractState (tooShort, sizeof (tooShort)).has_value());
    // A null pointer must be refused even when the size claims there is data.
    EXPECT_FALSE (NimbelPresetFile::extractState (nullptr, 100).has_value());
}

TEST_F (NimbelPresetButtons, SavedPresetLoadsBackTheSameStateAndProfile)
{
    auto source = learnedSource();
    NimbelPresetFileActions sourceActions (*source, std::make_unique<ScriptedDialogs>());
    // The downcast holds because a ScriptedDialogs was passed in on the line above.
    auto& sourceDialogs = static_cast<ScriptedDialogs&> (sourceActions.getDialogs());

    const auto file = folder.getChildFile ("Hiss.nblpreset");
    sourceActions.savePresetFile();
    // Must be an ASSERT, since the next lines dereference the optional.
    ASSERT_TRUE (sourceDialogs.pending.has_value());
    EXPECT_EQ (sourceDialogs.pending->title, "Save Preset");
    EXPECT_EQ (sourceDialogs.pending->pattern, "*.nblpreset");
    EXPECT_TRUE (sourceDialogs.pending->forSaving);
    sourceDialogs.answer (file);
    EXPECT_TRUE (sourceDialogs.messages.empty());

    // Header "vraH" "lamM", version 00 00 00 01, length 182, then the 166-byte state.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    ASSERT_EQ (bytes.getSize(), 182u);
    // Spelled out byte by byte instead of calling header(), so a mistake in that helper can't hide
    // one in the saved file. 182 fits in the lowest length byte.
    const unsigned char expectedHeader[16] = { 'v', 'r', 'a', 'H', 'l', 'a', 'm', 'M', 0, 0, 0, 1, 182, 0, 0, 0 };
    EXPECT_EQ (std::memcmp (bytes.getData(), expectedHeader, 16), 0);
    const auto sourceState = harvelin::testsupport::stateOf (*source);
    ASSERT_EQ (sourceState.getSize(), 166u);
    EXPECT_EQ (std::memcmp (static_cast<const char*> (bytes.getData()) + 16, sourceState.getData(), 166), 0);

    actions->loadPresetFile();
    ASSERT_TRUE (dialogs->pending.has_value());
    EXPECT_EQ (dialogs->pending->title, "Load Preset");
    EXPECT_EQ (dialogs->pending->pattern, juce::String (NimbelPresetFile::filePattern));
    EXPECT_FALSE (dialogs->pending->forSaving);
    dialogs->answer (file);

    EXPECT_TRUE (dialogs->messages.empty());
    EXPECT_TRUE (processor->isLearned());
    EXPECT_EQ (test::stateOf (*processor), test::stateOf (*source));
    // Compares the profile held by the engine too, so a match doesn't rest on the serialised state
    // alone.
    for (int i = 0; i < NimbelHostState::numProfileValues; ++i)
        EXPECT_EQ (processor->getEngine().getProfileValue (i), source->getEngine().getProfileValue (i)) << i;
}

TEST_F (NimbelPresetButtons, SaveReplacesAnExistingPresetWhole)
{
    // The old file has 416 bytes. Writing over its start without shortening it would leave that
    // size instead of 182.
    const auto file = write ("Old.nblpreset", presetBytes (nimbelCode, version, 400));
    save (file);
    EXPECT_TRUE (dialogs->messages.empty());
    EXPECT_EQ (file.getSize(), 182);
    // Nothing but the preset is left in the folder (no temporary file).
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (NimbelPresetButtons, HeaderOnlyFileHandsOverAnEmptyState)
{
    // The length word counts the header itself, so 16 means no payload. Such a file is accepted,
    // and the parameters end at the values checked below.
    load (write ("Empty.nblpreset", header (magic, nimbelCode, version, 16)));
    EXPECT_TRUE (dialogs->messages.empty());
    EXPECT_FALSE (processor->isLearned());
    EXPECT_EQ (processor->getNimbelParameter (mixIndex).getValue(), 0.0f);
    EXPECT_EQ (processor->getNimbelParameter (attackIndex).getValue(), 0.0f);
    EXPECT_EQ (processor->getNimbelParameter (gainIndex).getValue(), 0.5f);
}

TEST_F (NimbelPresetButtons, FileFromANewerStateSizeRestoresTheValuesItKnows)
{
    auto source = learnedSource();
    auto newer = harvelin::testsupport::stateOf (*source);
    const char extra[24] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24 };
    newer.append (extra, sizeof (extra));
    // The length covers the extra bytes as well: 16 + 166 + 24 = 206. Without them the exact
    // length check would refuse the file.
    auto bytes = header (magic, nimbelCode, version, static_cast<juce::uint32> (16 + newer.getSize()));
    bytes.append (newer.getData(), newer.getSize());

    load (write ("Newer.nblpreset", bytes));
    EXPECT_TRUE (dialogs->messages.empty());
    EXPECT_TRUE (processor->isLearned());
    // The loaded processor serialises to the same state as the source, so the 24 trailing bytes
    // leave no trace.
    EXPECT_EQ (test::stateOf (*processor), test::stateOf (*source));
}

TEST_F (NimbelPresetButtons, RefusedFilesShowLoadingFailedAndLeaveTheProcessorAlone)
{
    // An empty state would put mix at 0, so 0.6 makes an accidental reset visible in the
    // comparison below.
    test::setNormalised (*processor, mixIndex, 0.6f);
    test::setNormalised (*processor, thresholdIndex, 0.25f);
    const auto before = test::stateOf (*processor);

    auto saved = presetBytes (nimbelCode, version, 166);
    // The length word still says 182 while only 100 bytes are present.
    juce::MemoryBlock truncated (saved.getData(), 100);
    // Valid in every header word, but larger than any preset file is allowed to be.
    const auto oversized = presetBytes (nimbelCode, version, static_cast<size_t> (NimbelPresetFile::maximumFileSize));
    folder.getChildFile ("Folder.nblpreset").createDirectory();

    // An empty optional means nothing is written: one path doesn't exist, the other is the
    // directory created above.
    const struct { const char* name; std::optional<juce::MemoryBlock> bytes; } cases[] = {
        { "Lumeno.nblpreset", presetBytes (lumenoCode, version, 166) },
        { "LengthPlusOne.nblpreset", presetBytes (nimbelCode, version, 166, 1) },
        { "LengthMinusOne.nblpreset", presetBytes (nimbelCode, version, 166, -1) },
        { "Truncated.nblpreset", truncated },
        { "Oversized.nblpreset", oversized },
        { "OtherVersion.nblpreset", presetBytes (nimbelCode, 0x01000001, 166) },
        { "TooShort.nblpreset", juce::MemoryBlock (saved.getData(), 15) },
        { "Missing.nblpreset", std::nullopt },
        { "Folder.nblpreset", std::nullopt },
    };
    for (const auto& c : cases)
    {
        const auto file = c.bytes.has_value() ? write (c.name, *c.bytes) : folder.getChildFile (c.name);
        // Cleared for each case so that the count of one below belongs to this file alone.
        dialogs->messages.clear();
        load (file);
        ASSERT_EQ (dialogs->messages.size(), 1u) << c.name;
        EXPECT_EQ (dialogs->messages[0].first, "Loading failed") << c.name;
        EXPECT_EQ (dialogs->messages[0].second, "The preset is invalid.") << c.name;
        EXPECT_EQ (test::stateOf (*processor), before) << c.name;
    }
}

TEST_F (NimbelPresetButtons, UnwritableTargetShowsSavingFailed)
{
    // A regular file stands where the preset's folder should be: no one can write there.
    const auto blocker = write ("NotAFolder", presetBytes (nimbelCode, version, 4));
    // The second target is itself a directory, so no file can take its place.
    const auto folderTarget = folder.getChildFile ("Presets.nblpreset");
    ASSERT_TRUE (folderTarget.createDirectory());

    for (const auto& target : { blocker.getChildFile ("Hiss.nblpreset"), folderTarget })
    {
        dialogs->messages.clear();
        save (target);
        ASSERT_EQ (dialogs->messages.size(), 1u) << target.getFullPathName();
        EXPECT_EQ (dialogs->messages[0].first, "Saving failed");
        EXPECT_EQ (dialogs->messages[0].second, "The preset could not be written.");
    }
    EXPECT_EQ (blocker.getSize(), 20);
    EXPECT_TRUE (folderTarget.isDirectory());
    // Just the blocker and the directory remain, so a failed save leaves no temporary file beside
    // them.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

TEST_F (NimbelPresetButtons, CancellingDoesNothingAndOneChooserOpensAtATime)
{
    const auto before = test::stateOf (*processor);

    load (juce::File());
    save (juce::File());
    EXPECT_TRUE (dialogs->messages.empty());
    EXPECT_EQ (test::stateOf (*processor), before);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    // A second click while a chooser waits opens nothing; the first one still answers.
    const auto requestsBefore = dialogs->requests;
    actions->savePresetFile();
    actions->loadPresetFile();
    actions->savePresetFile();
    EXPECT_EQ (dialogs->requests, requestsBefore + 1);
    ASSERT_TRUE (dialogs->pending.has_value());
    // Still the save request: the load click in between didn't replace it.
    EXPECT_TRUE (dialogs->pending->forSaving);
    dialogs->answer (folder.getChildFile ("Later.nblpreset"));
    // This processor was given no noise to learn, yet its preset is as long as a learned one.
    EXPECT_EQ (folder.getChildFile ("Later.nblpreset").getSize(), 182);
}

} // namespace nimbel
