/*
 * Runs a PresetLibrary against real files and checks what it lists, reads, selects, saves and
 * deletes. A test usually writes its files through the fixture, then constructs the library on
 * that folder; when files change behind the library afterwards, loadCategory brings the list up to
 * date. Expected hashes and file bytes come from helpers outside the library, so its results are
 * compared with an independent answer. Tests of refused or failed operations take the current
 * record, and often the bytes of the files, beforehand and compare them afterwards. Some failure
 * tests change folder permissions or process-wide limits and must put them back before they end.
 */
#include "PresetLibrary.h"
#include "PresetTestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <sys/stat.h>
#include <map>
#include <sys/resource.h>
#include <thread>

namespace
{
using namespace harvelin::presets;
using namespace harvelin::presets::test;

// The hash host states store, computed here from its definition over UTF-32 code points.
juce::int32 referenceHash (const juce::String& text)
{
    // Unsigned, so that overflow wraps modulo 2^32; in a signed type it would be undefined. For
    // "ab" the value is 97 after the first character and 31 * 97 + 98 = 3105 after the second. An
    // empty text gives 0.
    std::uint32_t h = 0;
    // The pointer refers to memory held by the text, so the text must outlive the loop. One step
    // covers a whole code point, whatever number of bytes it takes in UTF-8.
    const auto utf32 = text.toUTF32();
    for (auto p = utf32.getAddress(); *p != 0; ++p)
        h = 31u * h + static_cast<std::uint32_t> (*p);
    return static_cast<juce::int32> (h);
}

// Keeps the listing order, so a comparison with an expected vector checks the order and the number
// of presets along with the names.
std::vector<juce::String> namesOf (const std::vector<PresetInfo>& presets)
{
    std::vector<juce::String> names;
    for (const auto& p : presets)
        names.push_back (p.name);
    return names;
}

std::vector<juce::String> categoryNamesOf (const PresetLibrary& library)
{
    std::vector<juce::String> names;
    for (const auto& c : library.getCategories())
        names.push_back (c.name);
    return names;
}

// Every file below a folder, with its bytes, to show that a refused operation touched nothing.
std::map<juce::String, Bytes> snapshotOf (const juce::File& root)
{
    // Keyed by relative path and sorted by the map, so two snapshots compare equal whatever order
    // the directory scan returns. Folders are not entries; a comparison covers files and their
    // bytes.
    std::map<juce::String, Bytes> files;
    for (const auto& f : root.findChildFiles (juce::File::findFiles, true))
        files[f.getRelativePathFrom (root)] = readBytes (f);
    return files;
}

// Uses EXPECT, so one run reports each field that differs instead of stopping at the first.
void expectSameRecord (const PresetInfo& a, const PresetInfo& b)
{
    EXPECT_EQ (a.valid, b.valid);
    EXPECT_EQ (a.name, b.name);
    EXPECT_EQ (a.presetIndex, b.presetIndex);
    EXPECT_EQ (a.categoryIndex, b.categoryIndex);
    EXPECT_EQ (a.isUser, b.isUser);
    EXPECT_EQ (a.path, b.path);
}

// GoogleTest constructs this fixture anew for each test, so each one works in its own temporary
// folder. The path helpers build paths without touching the disk, which lets tests check that the
// library itself creates nothing.
class PresetLibraryTest : public ::testing::Test
{
protected:
    juce::File data() const { return temp.get().getChildFile ("Harvelin").getChildFile ("Lumeno"); }
    juce::File factory (const juce::String& category) const
    {
        return data().getChildFile ("Factory Presets").getChildFile (category);
    }
    juce::File user() const { return data().getChildFile ("User Presets"); }

    // The argument tells payloads apart, so a test can see which save a file's bytes came from.
    // The size is fixed at 81 bytes, and the file-size limit test relies on the resulting file
    // being longer than its limit.
    static Bytes payload (std::uint8_t first) { return makePayload (81, first); }

    static juce::File addPreset (const juce::File& folder, const juce::String& fileName, std::uint8_t first = 1)
    {
        // Puts the header with the product code in front of the payload. A file with the right
        // extension but another code is refused by the listing, so a listable preset needs both.
        return writeBytes (folder.getChildFile (fileName), makeFile (lumenoCode, payload (first)));
    }

    TemporaryFolder temp;
};

//==============================================================================
TEST_F (PresetLibraryTest, MissingDataFolderGivesOneEmptyUserCategoryAndCreatesNothing)
{
    PresetLibrary library (lumenoSettings(), data());

    const auto categories = library.getCategories();
    ASSERT_EQ (categories.size(), 1u);
    EXPECT_TRUE (categories[0].isUser);
    EXPECT_EQ (categories[0].name, "User Presets");
    EXPECT_EQ (categories[0].folderName, "User Presets");
    EXPECT_EQ (categories[0].index, 0);
    EXPECT_TRUE (categories[0].presets.empty());
    // The user category is listed even when its folder is missing, so index 0 can already be given
    // to savePresetAs, which creates the folder.
    EXPECT_EQ (library.indexOfFirstUserCategory(), 0);

    EXPECT_FALSE (library.getCurrentPreset().valid);
    // This is the name before a first selection. The failed lookup by name below replaces it with
    // the requested one, although the record stays invalid.
    EXPECT_EQ (library.getCurrentPreset().name, "missing preset");
    EXPECT_FALSE (library.getCurrentPresetHashes().has_value());

    EXPECT_FALSE (library.selectPresetByName ("General", "Default"));
    EXPECT_FALSE (library.getCurrentPreset().valid);
    EXPECT_EQ (library.getCurrentPreset().name, "Default");

    EXPECT_FALSE (library.hasNextPreset());
    EXPECT_FALSE (library.hasPreviousPreset());
    const auto next = library.nextPreset();
    EXPECT_FALSE (next.valid);
    EXPECT_EQ (next.name, "error");
    EXPECT_TRUE (next.path.isEmpty());
    EXPECT_FALSE (library.loadCategory (0));
    EXPECT_FALSE (library.readPresetData (0, 0).has_value());

    // Checked last, after the queries and the failed reload, so it covers them as well as the
    // constructor.
    EXPECT_FALSE (temp.get().getChildFile ("Harvelin").exists());
}

TEST_F (PresetLibraryTest, AnEmptyDataFolderPathListsAndWritesNothing)
{
    // A child of an empty path would resolve to a folder directly below the file system root,
    // which is why the test looks for "/User Presets" at the end.
    PresetLibrary library (lumenoSettings(), juce::File());
    EXPECT_EQ (library.getNumCategories(), 1);
    EXPECT_TRUE (library.getPresets (0).empty());

    auto state = toBlock (payload (1));
    EXPECT_FALSE (library.savePresetAs (state, "Root", 0));
    EXPECT_FALSE (juce::File ("/User Presets").exists());
}

TEST_F (PresetLibraryTest, ListsCategoriesAndPresetsInListingOrderWithDisplayNames)
{
    addPreset (factory ("10_Bass"), "01_Sub.lumenopreset");
    addPreset (factory ("2_Drums"), "02_Snare.lumenopreset");
    addPreset (factory ("2_Drums"), "01_Kick.lumenopreset");
    addPreset (factory ("2_Drums"), "10_Tom.lumenopreset");
    addPreset (factory ("2_Drums"), "Misc.lumenopreset");
    // Nothing is left after the prefix, so the display name is empty. The preset is still listed
    // and takes up an index.
    addPreset (factory ("2_Drums"), "03_.lumenopreset");
    writeBytes (factory ("2_Drums").getChildFile ("04_Foreign.lumenopreset"), makeFile (sarvoCode, payload (1)));
    writeBytes (factory ("2_Drums").getChildFile ("05_Notes.txt"), makeFile (lumenoCode, payload (1)));
    // A folder may carry the preset extension too, so the extension alone does not make a listing
    // entry.
    factory ("2_Drums").getChildFile ("06_Folder.lumenopreset").createDirectory();
    // The folder name loses ".Old" as if it were an extension and then the prefix "07_", so a
    // second category is shown as "Drums".
    addPreset (factory ("07_Drums.Old"), "01_Old Kick.lumenopreset");
    addPreset (factory ("Extras"), "01_X.lumenopreset");
    addPreset (user(), "Vol.2.lumenopreset");
    addPreset (user(), "My_Kick.lumenopreset");
    addPreset (user(), ".hidden.lumenopreset");

    PresetLibrary library (lumenoSettings(), data());

    // "07_" < "10_" < "2_" < "E": no numeric order, letter case ignored; the user category last.
    EXPECT_EQ (categoryNamesOf (library),
               (std::vector<juce::String> { "Drums", "Bass", "Drums", "Unknown name", "User Presets" }));

    const auto categories = library.getCategories();
    ASSERT_EQ (categories.size(), 5u);
    EXPECT_EQ (categories[0].folderName, "07_Drums.Old");
    EXPECT_EQ (categories[2].folderName, "2_Drums");

    // The refused file, the other extension and the folder use up no index.
    EXPECT_EQ (namesOf (categories[2].presets),
               (std::vector<juce::String> { "Kick", "Snare", "", "Tom", "Unknown name" }));
    // User files keep their underscores, as "My_Kick" shows, and lose just the dots: "Vol.2"
    // becomes "Vol2" and ".hidden" becomes "hidden". The dot also sorts ".hidden" ahead of the
    // letters.
    EXPECT_EQ (namesOf (categories[4].presets), (std::vector<juce::String> { "hidden", "My_Kick", "Vol2" }));

    for (size_t c = 0; c < categories.size(); ++c)
    {
        // An index must equal the position in its list, because callers hand these numbers back to
        // selectPreset, deletePreset and the read methods.
        EXPECT_EQ (categories[c].index, static_cast<int> (c));
        EXPECT_EQ (categories[c].isUser, c == 4);

        for (size_t p = 0; p < categories[c].presets.size(); ++p)
        {
            const auto& preset = categories[c].presets[p];
            EXPECT_TRUE (preset.valid);
            EXPECT_EQ (preset.presetIndex, static_cast<int> (p));
            EXPECT_EQ (preset.categoryIndex, static_cast<int> (c));
            EXPECT_EQ (preset.isUser, c == 4);
            EXPECT_TRUE (juce::File (preset.path).existsAsFile());
        }
    }

    // Index 3 leads to "10_Tom": files 04 and 05 and the folder 06 were passed over without
    // leaving a gap.
    EXPECT_EQ (juce::File (categories[2].presets[3].path).getFileName(), "10_Tom.lumenopreset");
    EXPECT_EQ (library.getPresetName (2, 1), "Snare");
    // An index past the end gives an empty name, the same as the valid preset "03_" at index 2.
    // presetExists is what tells the two cases apart.
    EXPECT_EQ (library.getPresetName (2, 5), "");
    EXPECT_EQ (library.getPresetName (-1, 0), "");
    EXPECT_TRUE (library.presetExists (4, 2));
    EXPECT_FALSE (library.presetExists (4, 3));
    EXPECT_FALSE (library.presetExists (5, 0));
    EXPECT_EQ (library.indexOfFirstUserCategory(), 4);
    // This lookup ignores letter case, whereas selectPresetByName does not.
    EXPECT_EQ (library.findPresetInCategory ("snare", 2).presetIndex, 1);
    // Category 0 is also shown as "Drums", but the search stays within the category it was given.
    EXPECT_FALSE (library.findPresetInCategory ("Snare", 0).valid);
    EXPECT_FALSE (library.findPresetInCategory ("Snare", 9).valid);
}

TEST_F (PresetLibraryTest, FilesAbove64KiBAreNotListedAndNotRead)
{
    addPreset (user(), "Small.lumenopreset");
    // The payload of 70000 bytes is already above 64 KiB, which is 65536 bytes, before the header
    // is added.
    writeBytes (user().getChildFile ("Huge.lumenopreset"), makeFile (lumenoCode, makePayload (70000)));

    PresetLibrary library (lumenoSettings(), data());
    EXPECT_EQ (namesOf (library.getPresets (0)), (std::vector<juce::String> { "Small" }));

    // A listed file that grows past the limit afterwards is refused when it is read.
    writeBytes (user().getChildFile ("Small.lumenopreset"), makeFile (lumenoCode, makePayload (70000)));
    // The size has to be checked again at each read, since the file may have changed since it was
    // listed. Callers must expect an empty result for a listed preset.
    EXPECT_FALSE (library.readPresetFile (0, 0).has_value());
    EXPECT_FALSE (library.readPresetData (0, 0).has_value());
}

TEST_F (PresetLibraryTest, NamedPipesAndDevicesUnderPresetNamesAreNeitherOpenedNorListed)
{
    addPreset (user(), "Real.lumenopreset");
    // Opening a pipe for reading waits until some process opens it for writing, which here never
    // happens, so the file type has to be known before the open.
    ASSERT_EQ (::mkfifo (user().getChildFile ("Pipe.lumenopreset").getFullPathName().toRawUTF8(), 0600), 0);
    // The device delivers bytes without end, so a read that stops only at the end of the file
    // would not return.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (user().getChildFile ("Zero.lumenopreset"), false));

    PresetLibrary library (lumenoSettings(), data());  // would block on the pipe if opened
    EXPECT_EQ (namesOf (library.getPresets (0)), (std::vector<juce::String> { "Real" }));
}

TEST_F (PresetLibraryTest, ReadPresetDataRemovesTheHeaderAndReadPresetFileKeepsIt)
{
    // The value 9 differs from the default payload, so the comparisons below cannot pass on the
    // bytes of some other preset.
    addPreset (factory ("01_General"), "01_Default.lumenopreset", 9);
    PresetLibrary library (lumenoSettings(), data());

    const auto file = library.readPresetFile (0, 0);
    ASSERT_TRUE (file.has_value());
    EXPECT_EQ (toBytes (*file), makeFile (lumenoCode, payload (9)));

    const auto state = library.readPresetData (0, 0);
    ASSERT_TRUE (state.has_value());
    EXPECT_EQ (toBytes (*state), payload (9));

    // The first index is one past the last preset; the second names the user category, which
    // exists but is empty. Both give an empty result.
    EXPECT_FALSE (library.readPresetData (0, 1).has_value());
    EXPECT_FALSE (library.readPresetData (1, 0).has_value());
}

//==============================================================================
TEST_F (PresetLibraryTest, SelectsByHashesWalkingPastACategoryWithoutThePreset)
{
    addPreset (factory ("01_Drums"), "01_Kick.lumenopreset");
    addPreset (factory ("02_Drums"), "01_Kick.lumenopreset");
    addPreset (factory ("02_Drums"), "02_Snare.lumenopreset");
    addPreset (user(), "Mine.lumenopreset");

    PresetLibrary library (lumenoSettings(), data());

    // The match on "Drums" in category 0 must not end the search, because that category has only
    // "Kick". The pair is found in category 1 at index 1.
    ASSERT_TRUE (library.selectPresetByHashes (referenceHash ("Drums"), referenceHash ("Snare")));
    EXPECT_EQ (library.getCurrentPreset().categoryIndex, 1);
    EXPECT_EQ (library.getCurrentPreset().presetIndex, 1);

    // These are the two values a host state keeps. Given back to selectPresetByHashes they find
    // the first preset with the same two display names, which need not be the same file when names
    // repeat.
    const auto hashes = library.getCurrentPresetHashes();
    ASSERT_TRUE (hashes.has_value());
    EXPECT_EQ (hashes->categoryNameHash, referenceHash ("Drums"));
    EXPECT_EQ (hashes->presetNameHash, referenceHash ("Snare"));

    // The first matching pair wins.
    ASSERT_TRUE (library.selectPresetByHashes (referenceHash ("Drums"), referenceHash ("Kick")));
    EXPECT_EQ (library.getCurrentPreset().categoryIndex, 0);

    ASSERT_TRUE (library.selectPresetByHashes (referenceHash ("User Presets"), referenceHash ("Mine")));
    EXPECT_EQ (library.getCurrentPreset().categoryIndex, 2);

    // Names that no longer exist leave the selection as it was.
    const auto before = library.getCurrentPreset();
    // The two calls fail on different halves of the pair: first an unknown preset in a known
    // category, then a known preset name in an unknown category.
    EXPECT_FALSE (library.selectPresetByHashes (referenceHash ("Drums"), referenceHash ("Gone")));
    EXPECT_FALSE (library.selectPresetByHashes (referenceHash ("Gone"), referenceHash ("Kick")));
    expectSameRecord (library.getCurrentPreset(), before);

    library.invalidateCurrentPreset();
    EXPECT_FALSE (library.getCurrentPreset().valid);
    EXPECT_EQ (library.getCurrentPreset().name, "Mine");
}

TEST_F (PresetLibraryTest, SelectsByExactNamesAndKeepsTheRequestedNameOnFailure)
{
    addPreset (factory ("01_Drums"), "01_Old Kick.lumenopreset");
    addPreset (factory ("02_Drums"), "01_Kick.lumenopreset");
    PresetLibrary library (lumenoSettings(), data());

    ASSERT_TRUE (library.selectPresetByName ("Drums", "Kick"));  // walks past the first "Drums"
    EXPECT_EQ (library.getCurrentPreset().categoryIndex, 1);

    ASSERT_TRUE (library.selectPresetByName ("Drums", "Old Kick"));
    const auto before = library.getCurrentPreset();

    // The failure leaves a mixed record: the name is the requested "Kick", while index and path
    // still belong to "Old Kick". Readers of the path have to look at valid first.
    EXPECT_FALSE (library.selectPresetByName ("drums", "Kick"));  // letter case counts
    const auto after = library.getCurrentPreset();
    EXPECT_FALSE (after.valid);
    EXPECT_EQ (after.name, "Kick");
    EXPECT_EQ (after.categoryIndex, before.categoryIndex);
    EXPECT_EQ (after.path, before.path);

    // An imported file has no place in the lists, so the current record just takes its name and
    // stays invalid. The extension and the inner dot are removed.
    library.setImportedPresetName ("My.Imported_File.lumenopreset");
    EXPECT_FALSE (library.getCurrentPreset().valid);
    EXPECT_EQ (library.getCurrentPreset().name, "MyImported_File");
}

TEST_F (PresetLibraryTest, SelectPresetRefusesIndicesOutOfRange)
{
    addPreset (factory ("01_A"), "01_a.lumenopreset");
    PresetLibrary library (lumenoSettings(), data());
    ASSERT_TRUE (library.selectPreset (0, 0));
    const auto before = library.getCurrentPreset();

    // The library has categories 0 and 1 here, the second being the empty user category. The pairs
    // thus cover a negative index on either side, one past the last preset, an empty category and
    // a missing category.
    const std::pair<int, int> outOfRange[] = { { -1, 0 }, { 0, -1 }, { 0, 1 }, { 1, 0 }, { 2, 0 } };
    for (const auto& [c, p] : outOfRange)
    {
        SCOPED_TRACE (juce::String (c) + ", " + juce::String (p));
        EXPECT_FALSE (library.selectPreset (c, p));
        expectSameRecord (library.getCurrentPreset(), before);
    }
}

//==============================================================================
TEST_F (PresetLibraryTest, NextAndPreviousSkipEmptyCategoriesAndStopAtTheEnds)
{
    addPreset (factory ("01_A"), "01_a1.lumenopreset");
    addPreset (factory ("01_A"), "02_a2.lumenopreset");
    factory ("02_Empty").createDirectory();
    addPreset (factory ("03_B"), "01_b1.lumenopreset");
    factory ("04_Empty").createDirectory();
    user().createDirectory();

    PresetLibrary library (lumenoSettings(), data());
    // The category indices are A 0, Empty 1, B 2, Empty 3 and the user category 4, which counts
    // although its folder is empty.
    ASSERT_EQ (library.getNumCategories(), 5);
    ASSERT_TRUE (library.selectPreset (0, 0));

    EXPECT_FALSE (library.hasPreviousPreset());
    // The refused step returns a separate record named "error"; the current preset is not replaced
    // by it.
    EXPECT_EQ (library.previousPreset().name, "error");
    EXPECT_EQ (library.getCurrentPreset().name, "a1");

    // Each step: the direction, then the preset expected, and whether further steps exist.
    struct Step
    {
        int direction;
        const char* expected;
        bool hasNext;
        bool hasPrevious;
    };

    // The rows form one walk that starts at a1, and each row begins where the one before ended, so
    // their order matters.
    const Step walk[] = {
        { +1, "a2", true, true },
        { +1, "b1", false, true },   // over "Empty"; nothing after: "Empty" and the user folder
        { +1, "b1", false, true },   // no step: current unchanged, the result is "error"
        { -1, "a2", true, true },    // back over "Empty"
        { -1, "a1", true, false },
    };

    for (const auto& step : walk)
    {
        SCOPED_TRACE (juce::String (step.direction) + " to " + step.expected);
        // Has to be read before the step below. At a2 the answer is true, but after the move to b1
        // it would be false and no longer fit the returned record.
        const bool canMove = step.direction > 0 ? library.hasNextPreset() : library.hasPreviousPreset();
        const auto result = step.direction > 0 ? library.nextPreset() : library.previousPreset();

        EXPECT_EQ (result.valid, canMove);
        EXPECT_EQ (result.name, canMove ? juce::String (step.expected) : juce::String ("error"));

        // Holds after the refused third step as well: its result is invalid, but the current
        // preset remains b1.
        EXPECT_TRUE (library.getCurrentPreset().valid);
        EXPECT_EQ (library.getCurrentPreset().name, step.expected);
        EXPECT_EQ (library.hasNextPreset(), step.hasNext);
        EXPECT_EQ (library.hasPreviousPreset(), step.hasPrevious);
    }

    // With a user preset the step from b1 goes over "04_Empty" into the user category.
    addPreset (user(), "Mine.lumenopreset");
    // The reload puts "Mine" into the list. The walk ended at a1, so b1 is selected again by its
    // indices before the next step is tried.
    ASSERT_TRUE (library.loadCategory (4));
    ASSERT_TRUE (library.selectPreset (2, 0));
    EXPECT_TRUE (library.hasNextPreset());
    EXPECT_EQ (library.nextPreset().name, "Mine");
    EXPECT_EQ (library.getCurrentPreset().categoryIndex, 4);
    EXPECT_FALSE (library.hasNextPreset());
    EXPECT_EQ (library.previousPreset().name, "b1");

    library.invalidateCurrentPreset();
    // The record still holds the indices of b1, and presets exist on both sides of it, yet an
    // invalid record allows no step.
    EXPECT_FALSE (library.hasNextPreset());
    EXPECT_FALSE (library.hasPreviousPreset());
    EXPECT_EQ (library.nextPreset().name, "error");
}

TEST_F (PresetLibraryTest, NoNextPresetAfterTheLastFactoryPresetWhenTheUserCategoryIsEmpty)
{
    addPreset (factory ("01_A"), "01_a1.lumenopreset");
    addPreset (factory ("01_A"), "02_a2.lumenopreset");
    PresetLibrary library (lumenoSettings(), data());

    ASSERT_TRUE (library.selectPreset (0, 1));
    // The user category comes after "A" but has no preset, so the existence of a next category is
    // not enough for a next preset.
    EXPECT_FALSE (library.hasNextPreset());
    EXPECT_EQ (library.nextPreset().name, "error");
    EXPECT_EQ (library.getCurrentPreset().presetIndex, 1);
    EXPECT_TRUE (library.hasPreviousPreset());
}

//==============================================================================
TEST_F (PresetLibraryTest, CurrentFollowsItsFileOnReloadAndBecomesInvalidWhenItIsGone)
{
    addPreset (user(), "b.lumenopreset");
    addPreset (user(), "c.lumenopreset");
    PresetLibrary library (lumenoSettings(), data());
    ASSERT_TRUE (library.selectPreset (0, 0));

    // The new file sorts to index 0 and pushes "b" to 1. The library finds the current preset
    // again by its file; keeping index 0 would turn the selection into "a".
    addPreset (user(), "a.lumenopreset");
    ASSERT_TRUE (library.loadCategory (0));
    EXPECT_TRUE (library.getCurrentPreset().valid);
    EXPECT_EQ (library.getCurrentPreset().name, "b");
    EXPECT_EQ (library.getCurrentPreset().presetIndex, 1);

    // Index 1 now belongs to "c", and the selection must not slide over to it. The record becomes
    // invalid and keeps the name "b".
    user().getChildFile ("b.lumenopreset").deleteFile();
    ASSERT_TRUE (library.loadCategory (0));
    EXPECT_FALSE (library.getCurrentPreset().valid);
    EXPECT_EQ (library.getCurrentPreset().name, "b");
    EXPECT_EQ (namesOf (library.getPresets (0)), (std::vector<juce::String> { "a", "c" }));
}

TEST_F (PresetLibraryTest, ReloadOfAVanishedFolderKeepsTheListButInvalidatesTheCurrentPreset)
{
    addPreset (user(), "a.lumenopreset");
    PresetLibrary library (lumenoSettings(), data());
    ASSERT_TRUE (library.selectPreset (0, 0));

    user().deleteRecursively();
    // A failed reload is not treated as an empty folder: the one old entry remains, while the
    // current preset loses its validity because its file is gone.
    EXPECT_FALSE (library.loadCategory (0));
    EXPECT_EQ (library.getPresets (0).size(), 1u);
    EXPECT_FALSE (library.getCurrentPreset().valid);
}

//==============================================================================
TEST_F (PresetLibraryTest, SaveCreatesTheUserFolderWritesHeaderAndStateAndSelectsIt)
{
    PresetLibrary library (lumenoSettings(), data());
    EXPECT_FALSE (data().exists());

    auto state = toBlock (payload (3));
    ASSERT_TRUE (library.savePresetAs (state, "My Kick", 0));

    const auto file = user().getChildFile ("My Kick.lumenopreset");
    EXPECT_EQ (readBytes (file), makeFile (lumenoCode, payload (3)));
    EXPECT_EQ (toBytes (state), makeFile (lumenoCode, payload (3)));  // the block gained the header
    // Counted once without and once with hidden entries, so a leftover temporary file would show
    // up even if its name began with a dot.
    EXPECT_EQ (user().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 1);
    EXPECT_EQ (user().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);  // no temporary left

    const auto current = library.getCurrentPreset();
    EXPECT_TRUE (current.valid);
    EXPECT_TRUE (current.isUser);
    EXPECT_EQ (current.name, "My Kick");
    EXPECT_EQ (current.categoryIndex, 0);
    EXPECT_EQ (current.presetIndex, 0);
    // Compared as a file, so the selection is tied to the file that was written and not just to
    // its name.
    EXPECT_EQ (juce::File (current.path), file);
}

TEST_F (PresetLibraryTest, SaveUnderTheSameNameReplacesTheFileAndKeepsOnePreset)
{
    PresetLibrary library (lumenoSettings(), data());
    auto first = toBlock (payload (1));
    ASSERT_TRUE (library.savePresetAs (first, "Kick", 0));
    auto second = toBlock (payload (50));
    ASSERT_TRUE (library.savePresetAs (second, "Kick", 0));

    EXPECT_EQ (readBytes (user().getChildFile ("Kick.lumenopreset")), makeFile (lumenoCode, payload (50)));
    EXPECT_EQ (namesOf (library.getPresets (0)), (std::vector<juce::String> { "Kick" }));
    // One directory entry proves that the second save replaced the file and left neither a copy
    // nor a temporary beside it.
    EXPECT_EQ (user().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    EXPECT_TRUE (library.getCurrentPreset().valid);
}

// A name with dots, or one differing only in letter case, would give a second file listed under
// a name already shown; the preset listed under that name is overwritten instead.
TEST_F (PresetLibraryTest, SaveOverwritesThePresetListedUnderTheDisplayNameTheFileWouldGet)
{
    struct Case
    {
        std::vector<const char*> existing;  // user files present before the save
        const char* currentFile;            // selected before the save, or nullptr
        const char* typed;                  // the name given to savePresetAs
        const char* overwritten;            // the file that must receive the new state
    };

    // Matching works on the display name without regard to letter case: typed "Vol.2" and the file
    // "Vol2" both come out as "Vol2". With two candidates the selected preset decides, and without
    // a selection the file whose name equals the typed one.
    const Case table[] = {
        { { "Vol.2.lumenopreset" }, "Vol.2.lumenopreset", "Vol2", "Vol.2.lumenopreset" },  // save button
        { { "Vol.2.lumenopreset" }, nullptr, "Vol2", "Vol.2.lumenopreset" },
        { { "Vol.2.lumenopreset" }, nullptr, "Vol.2", "Vol.2.lumenopreset" },
        { { "Vol2.lumenopreset" }, nullptr, "Vol.2", "Vol2.lumenopreset" },
        { { "Drums.lumenopreset" }, nullptr, "drums", "Drums.lumenopreset" },
        { { "Drums.lumenopreset" }, "Drums.lumenopreset", "DRUMS", "Drums.lumenopreset" },
        // Two files already share a name: the current one is overwritten, else the exact file.
        { { "Vol.2.lumenopreset", "Vol2.lumenopreset" }, "Vol2.lumenopreset", "Vol2", "Vol2.lumenopreset" },
        { { "Vol.2.lumenopreset", "Vol2.lumenopreset" }, "Vol.2.lumenopreset", "Vol2", "Vol.2.lumenopreset" },
        { { "Vol.2.lumenopreset", "Vol2.lumenopreset" }, nullptr, "Vol2", "Vol2.lumenopreset" },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (juce::String ("typed ") + row.typed + ", current "
                      + (row.currentFile != nullptr ? row.currentFile : "none"));
        // The rows share one temporary folder, so the files of the previous row have to go before
        // those of this row are written and a new library reads them.
        user().deleteRecursively();
        for (const auto* name : row.existing)
            addPreset (user(), name, 1);

        PresetLibrary library (lumenoSettings(), data());

        // Selects by file name, because in the rows with two files both are listed as "Vol2" and
        // the display name cannot tell them apart.
        if (row.currentFile != nullptr)
            for (const auto& preset : library.getPresets (0))
                if (juce::File (preset.path).getFileName() == row.currentFile)
                {
                    ASSERT_TRUE (library.selectPreset (0, preset.presetIndex));
                }

        const auto target = user().getChildFile (row.overwritten);
        // findPresetSavedAs has to name the same file that savePresetAs then overwrites, so it is
        // asked before the save, in the same state.
        EXPECT_EQ (juce::File (library.findPresetSavedAs (row.typed, 0).path), target);

        auto state = toBlock (payload (77));
        ASSERT_TRUE (library.savePresetAs (state, row.typed, 0));

        EXPECT_EQ (readBytes (target), makeFile (lumenoCode, payload (77)));
        // The other file with the same display name must keep its old payload, so a save that hit
        // the wrong one is noticed.
        for (const auto* name : row.existing)
            if (juce::String (name) != row.overwritten)
            {
                EXPECT_EQ (readBytes (user().getChildFile (name)), makeFile (lumenoCode, payload (1)));
            }

        EXPECT_EQ (user().getNumberOfChildFiles (juce::File::findFilesAndDirectories),
                   static_cast<int> (row.existing.size()));
        EXPECT_EQ (library.getPresets (0).size(), row.existing.size());
        EXPECT_TRUE (library.getCurrentPreset().valid);
        // The path is compared because the name "Vol2" may stand for either of two files.
        EXPECT_EQ (juce::File (library.getCurrentPreset().path), target);
    }
}

TEST_F (PresetLibraryTest, SaveOfANewDottedNameSelectsTheFileItWrote)
{
    PresetLibrary library (lumenoSettings(), data());
    EXPECT_FALSE (library.findPresetSavedAs ("Vol.2", 0).valid);

    auto state = toBlock (payload (5));
    ASSERT_TRUE (library.savePresetAs (state, "Vol.2", 0));
    EXPECT_TRUE (user().getChildFile ("Vol.2.lumenopreset").existsAsFile());
    // The file keeps the typed dot while the list shows "Vol2". Looking for the typed name "Vol.2"
    // in the list after the save would find nothing, so the selection has to go by the written
    // file.
    EXPECT_EQ (library.getCurrentPreset().name, "Vol2");
    EXPECT_TRUE (library.getCurrentPreset().valid);
}

TEST_F (PresetLibraryTest, SaveRefusesUnsafeNamesAndWritesNothing)
{
    // A real factory file, so that the first two names below, one relative and one absolute, point
    // at something that could be overwritten.
    const auto factoryDefault = addPreset (factory ("01_General"), "01_Default.lumenopreset", 1);
    addPreset (user(), "Keep.lumenopreset", 2);

    PresetLibrary library (lumenoSettings(), data());
    ASSERT_TRUE (library.selectPresetByName ("General", "Default"));
    const auto before = library.getCurrentPreset();
    // Taken from the temporary root and not from the data folder, so that a file written outside
    // the data folder, such as "Elsewhere", would be seen too.
    const auto filesBefore = snapshotOf (temp.get());

    // Covers path separators of both kinds, absolute paths, the parent folder, a leading dot, a
    // device name reserved on Windows, a colon, a control character, surrounding spaces, too great
    // a length and an empty name.
    const juce::String names[] = {
        "../Factory Presets/01_General/01_Default",
        factoryDefault.getParentDirectory().getChildFile ("01_Default").getFullPathName(),
        temp.get().getChildFile ("Elsewhere").getFullPathName(),
        "Sub/Name",
        "Sub\\Name",
        "..",
        ".hidden",
        "CON",
        "a:b",
        "new\nline",
        " padded ",
        juce::String::repeatedString ("x", 101),
        "",
    };

    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        auto state = toBlock (payload (9));
        EXPECT_FALSE (library.savePresetAs (state, name, 1));
        EXPECT_EQ (toBytes (state), payload (9));  // no header added to a refused save
        expectSameRecord (library.getCurrentPreset(), before);
    }

    EXPECT_EQ (snapshotOf (temp.get()), filesBefore);

    auto state = toBlock (payload (9));
    // 100 characters are accepted and 101 refused. This save does write a file, so it comes after
    // the snapshot comparison.
    EXPECT_TRUE (library.savePresetAs (state, juce::String::repeatedString ("x", 100), 1));
}

TEST_F (PresetLibraryTest, SaveRefusesFactoryCategoriesIndicesOutOfRangeAndEmptyStates)
{
    addPreset (factory ("01_General"), "01_Default.lumenopreset", 1);
    PresetLibrary library (lumenoSettings(), data());
    ASSERT_TRUE (library.selectPreset (0, 0));
    const auto before = library.getCurrentPreset();
    const auto filesBefore = snapshotOf (temp.get());

    // Category 0 is the factory folder, 1 the user category; -1 and 2 lie outside the list.
    for (int category : { 0, -1, 2 })
    {
        SCOPED_TRACE (category);
        auto state = toBlock (payload (9));
        EXPECT_FALSE (library.savePresetAs (state, "Default", category));
    }

    // Name and category would be accepted here, so the refusal is due to the empty block alone.
    juce::MemoryBlock empty;
    EXPECT_FALSE (library.savePresetAs (empty, "Empty", 1));

    EXPECT_EQ (snapshotOf (temp.get()), filesBefore);
    expectSameRecord (library.getCurrentPreset(), before);
}

//==============================================================================
TEST_F (PresetLibraryTest, DeleteRemovesAUserPresetAndInvalidatesTheCurrentOnlyWhenItWasDeleted)
{
    const auto factoryFile = addPreset (factory ("01_General"), "01_Default.lumenopreset");
    addPreset (user(), "a.lumenopreset");
    addPreset (user(), "b.lumenopreset");
    addPreset (user(), "c.lumenopreset");

    PresetLibrary library (lumenoSettings(), data());
    ASSERT_TRUE (library.selectPreset (1, 2));

    // With "a" gone, the current preset "c" moves from index 2 to 1 and stays valid. An index
    // remembered from before a deletion may therefore name another preset.
    ASSERT_TRUE (library.deletePreset (1, 0));
    EXPECT_FALSE (user().getChildFile ("a.lumenopreset").exists());
    EXPECT_EQ (namesOf (library.getPresets (1)), (std::vector<juce::String> { "b", "c" }));
    EXPECT_TRUE (library.getCurrentPreset().valid);
    EXPECT_EQ (library.getCurrentPreset().name, "c");
    EXPECT_EQ (library.getCurrentPreset().presetIndex, 1);

    // Index 1 is now "c", the current preset itself, so this deletion invalidates the record but
    // leaves its name.
    ASSERT_TRUE (library.deletePreset (1, 1));
    EXPECT_FALSE (library.getCurrentPreset().valid);
    EXPECT_EQ (library.getCurrentPreset().name, "c");

    ASSERT_TRUE (library.selectPreset (0, 0));
    EXPECT_FALSE (library.deletePreset (0, 0));  // factory presets are never deleted
    EXPECT_TRUE (factoryFile.existsAsFile());
    // Just "b" at index 0 is left, so index 1 is out of range, as are the categories 2 and -1
    // below.
    EXPECT_FALSE (library.deletePreset (1, 1));
    EXPECT_FALSE (library.deletePreset (2, 0));
    EXPECT_FALSE (library.deletePreset (-1, 0));
    EXPECT_TRUE (library.getCurrentPreset().valid);
    EXPECT_EQ (namesOf (library.getPresets (1)), (std::vector<juce::String> { "b" }));
}

//==============================================================================
// Failures. A read-only folder stops writes only where permissions are enforced for the
// process (not for root, as in CI); the other stand-ins fail the same steps for every user:
// a regular file where the user folder should be, a file-size limit that cuts a write short as
// a full disk does, and a non-empty folder in place of a preset file for a failed delete.

bool permissionsStopWritesIn (const juce::File& folder)
{
    // Tries a real write, because permission bits say nothing about a process that may ignore
    // them. The probe is deleted at once so that later file counts do not include it.
    const auto probe = folder.getChildFile ("probe");
    const bool created = probe.create().wasOk();
    probe.deleteFile();
    return ! created;
}

TEST_F (PresetLibraryTest, ReadOnlyUserFolderFailsSaveAndDeleteAndKeepsEverything)
{
    addPreset (user(), "Kick.lumenopreset", 1);
    PresetLibrary library (lumenoSettings(), data());
    ASSERT_TRUE (library.selectPreset (0, 0));
    const auto before = library.getCurrentPreset();

    // Only the folder itself is made read-only. On POSIX systems, creating, renaming and deleting
    // entries depend on the folder's permission and not on that of the files in it.
    ASSERT_TRUE (user().setReadOnly (true, false));
    if (! permissionsStopWritesIn (user()))
    {
        // Removing the entries of a folder needs write permission on it, so it is given back
        // before the test is left by skipping.
        user().setReadOnly (false, false);
        GTEST_SKIP() << "this process writes into read-only folders (root); the stand-in tests below cover it";
    }

    // The two saves take different routes: "Kick" would replace an existing file, "Snare" would
    // create a new one. Both must fail without leaving a trace.
    auto state = toBlock (payload (60));
    EXPECT_FALSE (library.savePresetAs (state, "Kick", 0));
    auto other = toBlock (payload (60));
    EXPECT_FALSE (library.savePresetAs (other, "Snare", 0));
    EXPECT_FALSE (library.deletePreset (0, 0));

    // Given back before the checks, which use EXPECT and do not leave the test early; the folder
    // can be cleared whatever they find.
    user().setReadOnly (false, false);
    EXPECT_EQ (readBytes (user().getChildFile ("Kick.lumenopreset")), makeFile (lumenoCode, payload (1)));
    EXPECT_EQ (user().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    expectSameRecord (library.getCurrentPreset(), before);
}

TEST_F (PresetLibraryTest, SaveFailsWhereARegularFileTakesTheUserFolderName)
{
    addPreset (factory ("01_General"), "01_Default.lumenopreset");
    // A folder cannot be created where a regular file already has the name, and this holds for
    // root too. The snapshot below also shows that this file is not removed to make room.
    writeBytes (user(), { 'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'l', 'd', 'e', 'r' });

    PresetLibrary library (lumenoSettings(), data());
    ASSERT_TRUE (library.selectPreset (0, 0));
    const auto before = library.getCurrentPreset();
    const auto filesBefore = snapshotOf (temp.get());

    auto state = toBlock (payload (4));
    EXPECT_FALSE (library.savePresetAs (state, "Kick", 1));

    EXPECT_EQ (snapshotOf (temp.get()), filesBefore);
    expectSameRecord (library.getCurrentPreset(), before);
}

// Lowers the process's file-size limit (RLIMIT_FSIZE) for its lifetime: writes beyond it fail
// part-way, as they do on a full disk. The signal the kernel sends for it is ignored meanwhile.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        // Keeps both the soft and the hard limit, so the destructor can restore exactly what was
        // there.
        getrlimit (RLIMIT_FSIZE, &previous);
        // Must come before the limit is lowered: by default this signal ends the process. When it
        // is ignored, the write call returns an error that the saving code can handle.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit lowered = previous;
        // Only the soft limit is lowered. An unprivileged process may raise that again up to the
        // hard limit, but could not undo a lowered hard limit.
        lowered.rlim_cur = bytes;
        active = setrlimit (RLIMIT_FSIZE, &lowered) == 0;
    }

    ~ScopedFileSizeLimit()
    {
        // The reverse order of the constructor: the limit is lifted first and the signal handler
        // restored after it, so the limit is never in force with the default action.
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    // Tests ask this first, because without an active limit a save would succeed and the test
    // would check nothing about cut-off writes.
    bool isActive() const noexcept { return active; }

private:
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
    bool active = false;
};

TEST_F (PresetLibraryTest, OverwriteCutShortByAFileSizeLimitKeepsTheOldFileAndTheCurrentPreset)
{
    addPreset (user(), "Kick.lumenopreset", 1);
    PresetLibrary library (lumenoSettings(), data());
    ASSERT_TRUE (library.selectPreset (0, 0));
    const auto before = library.getCurrentPreset();
    const auto filesBefore = snapshotOf (temp.get());

    {
        // The 97 bytes are the 81 of the payload and 16 of the header, so a write stops 24 bytes
        // into the payload. The limit applies to the whole process, so the block keeps its
        // lifetime short.
        ScopedFileSizeLimit limit (40);  // the preset file is 97 bytes
        ASSERT_TRUE (limit.isActive());

        auto state = toBlock (payload (60));
        EXPECT_FALSE (library.savePresetAs (state, "Kick", 0));
        auto other = toBlock (payload (60));
        EXPECT_FALSE (library.savePresetAs (other, "Snare", 0));
    }

    EXPECT_EQ (snapshotOf (temp.get()), filesBefore);  // old file intact, no temporary left
    EXPECT_EQ (user().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    expectSameRecord (library.getCurrentPreset(), before);
    EXPECT_EQ (namesOf (library.getPresets (0)), (std::vector<juce::String> { "Kick" }));

    // Without the limit the same save goes through.
    auto state = toBlock (payload (60));
    // Success here shows that the limit caused the failures above and that the destructor has
    // lifted it.
    EXPECT_TRUE (library.savePresetAs (state, "Kick", 0));
    EXPECT_EQ (readBytes (user().getChildFile ("Kick.lumenopreset")), makeFile (lumenoCode, payload (60)));
}

TEST_F (PresetLibraryTest, DeleteThatFailsOnANonEmptyFolderInPlaceOfTheFileKeepsTheCurrentPreset)
{
    const auto kick = addPreset (user(), "Kick.lumenopreset");
    addPreset (user(), "Snare.lumenopreset");
    PresetLibrary library (lumenoSettings(), data());
    ASSERT_TRUE (library.selectPreset (0, 0));
    const auto before = library.getCurrentPreset();

    // The File object is just a path, so the same variable first removes the preset and then
    // creates a folder under its name. A folder with something in it cannot be removed by a plain
    // delete, not even by root.
    kick.deleteFile();
    kick.createDirectory();
    kick.getChildFile ("inside").create();

    EXPECT_FALSE (library.deletePreset (0, 0));
    expectSameRecord (library.getCurrentPreset(), before);
    EXPECT_TRUE (kick.isDirectory());
    // The failed deletion keeps the entry in the list, so the user category still shows both
    // presets.
    EXPECT_EQ (library.getPresets (0).size(), 2u);
}

//==============================================================================
// The host's state thread selects by hashes while the message thread saves and deletes.
TEST_F (PresetLibraryTest, SelectionFromAnotherThreadWhileSavingAndDeletingStaysConsistent)
{
    addPreset (factory ("01_General"), "01_Default.lumenopreset");
    PresetLibrary library (lumenoSettings(), data());

    // Both values are shared by the two threads without a lock, hence atomic. The count is read
    // after the join, when it can no longer change.
    std::atomic<bool> stop { false };
    std::atomic<int> inconsistent { 0 };

    std::thread stateThread ([&] {
        while (! stop.load())
        {
            // Fails whenever "Take" is deleted at that moment and then leaves the selection as it
            // was. The next call finds "Default" each time, because the loop below never touches
            // it.
            library.selectPresetByHashes (referenceHash ("User Presets"), referenceHash ("Take"));
            library.selectPresetByHashes (referenceHash ("General"), referenceHash ("Default"));

            // Every record handed out is whole: one of the two presets, with its own category.
            const auto current = library.getCurrentPreset();
            // An invalid record is passed over, since deleting the current "Take" leaves its name
            // with valid cleared.
            if (current.valid
                && ! ((current.name == "Take" && current.isUser && current.categoryIndex == 1)
                      || (current.name == "Default" && ! current.isUser && current.categoryIndex == 0)))
                ++inconsistent;

            library.hasNextPreset();
            library.getCurrentPresetHashes();
        }
    });

    for (int i = 0; i < 40; ++i)
    {
        // Needed anew in each round, because a save adds the header to the block and a reused one
        // would grow.
        auto state = toBlock (payload (static_cast<std::uint8_t> (i)));
        EXPECT_TRUE (library.savePresetAs (state, "Take", 1));
        // Odd rounds delete what they have just saved, so the next save creates the file again,
        // while even rounds leave it to be overwritten. Both kinds of save thus run against the
        // selecting thread.
        if (i % 2 == 1)
        {
            EXPECT_TRUE (library.deletePreset (1, 0));
        }
    }

    stop = true;
    // The join comes before the count and the final record are read, so nothing changes the
    // selection during the checks below.
    stateThread.join();
    EXPECT_EQ (inconsistent.load(), 0);

    // Afterwards a valid current record names a listed preset.
    const auto current = library.getCurrentPreset();
    // The last round deletes "Take", so an invalid record is a proper outcome too and is not
    // checked further.
    if (current.valid)
    {
        ASSERT_TRUE (library.presetExists (current.categoryIndex, current.presetIndex));
        EXPECT_EQ (library.getPresets (current.categoryIndex)[static_cast<size_t> (current.presetIndex)].path,
                   current.path);
    }
}
} // namespace
