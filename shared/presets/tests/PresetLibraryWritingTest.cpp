// Saving and deleting user presets: what a save writes and selects, replacing presets listed
// under the same name, names and places a save refuses, and what a delete leaves current.
#include "PresetLibraryFixture.h"

#include <gtest/gtest.h>

namespace
{
using namespace harvelin::presets;
using namespace harvelin::presets::test;

//==============================================================================
TEST_F (PresetLibraryTest, SaveCreatesTheUserFolderWritesHeaderAndStateAndSelectsIt)
{
    // The constructor alone must leave the disk untouched, so the data folder is still missing
    // here and the save has to create it along with the user folder.
    PresetLibrary library (lumenoSettings(), data());
    EXPECT_FALSE (data().exists());

    // A named block is needed because the save changes it in place: on success it holds the
    // 16-byte header followed by the payload, the same bytes as the file.
    auto state = toBlock (payload (3));
    ASSERT_TRUE (library.savePresetAs (state, "My Kick", 0));

    const auto file = user().getChildFile ("My Kick.lumenopreset");
    EXPECT_EQ (readBytes (file), makeFile (lumenoCode, payload (3)));
    EXPECT_EQ (toBytes (state), makeFile (lumenoCode, payload (3)));  // the block gained the header
    // The first count skips hidden files and the second includes them. Both being 1 shows that the
    // preset itself is visible and that nothing hidden lies beside it.
    EXPECT_EQ (user().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 1);
    EXPECT_EQ (user().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);  // no temporary left

    const auto current = library.getCurrentPreset();
    EXPECT_TRUE (current.valid);
    EXPECT_TRUE (current.isUser);
    EXPECT_EQ (current.name, "My Kick");
    // With no factory folders the user category comes first, at index 0. In the tests that add one
    // factory category, the user category is 1.
    EXPECT_EQ (current.categoryIndex, 0);
    EXPECT_EQ (current.presetIndex, 0);
    EXPECT_EQ (juce::File (current.path), file);
}

TEST_F (PresetLibraryTest, SaveUnderTheSameNameReplacesTheFileAndKeepsOnePreset)
{
    PresetLibrary library (lumenoSettings(), data());
    auto first = toBlock (payload (1));
    ASSERT_TRUE (library.savePresetAs (first, "Kick", 0));
    // A different payload lets the read-back below tell the second save from the first.
    auto second = toBlock (payload (50));
    ASSERT_TRUE (library.savePresetAs (second, "Kick", 0));

    EXPECT_EQ (readBytes (user().getChildFile ("Kick.lumenopreset")), makeFile (lumenoCode, payload (50)));
    EXPECT_EQ (namesOf (library.getPresets (0)), (std::vector<juce::String> { "Kick" }));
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

    // Dots are dropped from the display name, so "Vol.2.lumenopreset" and "Vol2.lumenopreset" are
    // both listed as "Vol2". Typing "Vol.2" while only the second exists must therefore overwrite
    // "Vol2.lumenopreset" instead of adding a file. Letter case is ignored in the same comparison,
    // so "drums" lands in "Drums.lumenopreset".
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
        // Files left by the previous row would take part in the name matching and upset the counts
        // below.
        user().deleteRecursively();
        for (const auto* name : row.existing)
            addPreset (user(), name, 1);

        PresetLibrary library (lumenoSettings(), data());

        if (row.currentFile != nullptr)
            for (const auto& preset : library.getPresets (0))
                if (juce::File (preset.path).getFileName() == row.currentFile)
                {
                    // The preset is picked by file name because the display name is ambiguous in
                    // the rows with two files, where both are listed as "Vol2".
                    ASSERT_TRUE (library.selectPreset (0, preset.presetIndex));
                }

        const auto target = user().getChildFile (row.overwritten);
        // Asked before saving, the lookup must already name the file that the save then
        // overwrites, whichever preset is current.
        EXPECT_EQ (juce::File (library.findPresetSavedAs (row.typed, 0).path), target);

        auto state = toBlock (payload (77));
        ASSERT_TRUE (library.savePresetAs (state, row.typed, 0));

        EXPECT_EQ (readBytes (target), makeFile (lumenoCode, payload (77)));
        // This has work only in the rows with two files: the one not chosen must keep its old
        // bytes although it shares the display name.
        for (const auto* name : row.existing)
            if (juce::String (name) != row.overwritten)
            {
                EXPECT_EQ (readBytes (user().getChildFile (name)), makeFile (lumenoCode, payload (1)));
            }

        EXPECT_EQ (user().getNumberOfChildFiles (juce::File::findFilesAndDirectories),
                   static_cast<int> (row.existing.size()));
        // Files sharing a display name stay separate entries, so a row with two files still lists
        // two presets after the save.
        EXPECT_EQ (library.getPresets (0).size(), row.existing.size());
        EXPECT_TRUE (library.getCurrentPreset().valid);
        // The path is compared because the name "Vol2" would fit either file of a pair.
        EXPECT_EQ (juce::File (library.getCurrentPreset().path), target);
    }
}

TEST_F (PresetLibraryTest, SaveOfANewDottedNameSelectsTheFileItWrote)
{
    PresetLibrary library (lumenoSettings(), data());
    // No listed preset would be overwritten, so the save below has to create a new file.
    EXPECT_FALSE (library.findPresetSavedAs ("Vol.2", 0).valid);

    auto state = toBlock (payload (5));
    ASSERT_TRUE (library.savePresetAs (state, "Vol.2", 0));
    EXPECT_TRUE (user().getChildFile ("Vol.2.lumenopreset").existsAsFile());
    // The file name keeps its dot but the listed name loses it, so finding the new preset by the
    // typed "Vol.2" would not match; the selection has to follow the file written.
    EXPECT_EQ (library.getCurrentPreset().name, "Vol2");
    EXPECT_TRUE (library.getCurrentPreset().valid);
}

TEST_F (PresetLibraryTest, SaveRefusesUnsafeNamesAndWritesNothing)
{
    const auto factoryDefault = addPreset (factory ("01_General"), "01_Default.lumenopreset", 1);
    addPreset (user(), "Keep.lumenopreset", 2);

    PresetLibrary library (lumenoSettings(), data());
    // A valid selection is made first so that a refused save that altered or cleared it would
    // show. The number prefixes of the folder and file are not part of the listed names.
    ASSERT_TRUE (library.selectPresetByName ("General", "Default"));
    const auto before = library.getCurrentPreset();
    // The snapshot covers the whole temporary folder, not just the user folder, because several of
    // the names below point outside it.
    const auto filesBefore = snapshotOf (temp.folder);

    const juce::String names[] = {
        "../Factory Presets/01_General/01_Default",
        factoryDefault.getParentDirectory().getChildFile ("01_Default").getFullPathName(),
        temp.folder.getChildFile ("Elsewhere").getFullPathName(),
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
        // Category 1 is the user category here, after "General" at 0, so the refusal can only come
        // from the name.
        EXPECT_FALSE (library.savePresetAs (state, name, 1));
        EXPECT_EQ (toBytes (state), payload (9));  // no header added to a refused save
        expectSameRecord (library.getCurrentPreset(), before);
    }

    EXPECT_EQ (snapshotOf (temp.folder), filesBefore);

    // The longest accepted name has 100 characters; 101 was refused above. This save comes after
    // the snapshot comparison because it does add a file.
    auto state = toBlock (payload (9));
    EXPECT_TRUE (library.savePresetAs (state, juce::String::repeatedString ("x", 100), 1));
}

TEST_F (PresetLibraryTest, SaveRefusesFactoryCategoriesIndicesOutOfRangeAndEmptyStates)
{
    addPreset (factory ("01_General"), "01_Default.lumenopreset", 1);
    PresetLibrary library (lumenoSettings(), data());
    ASSERT_TRUE (library.selectPreset (0, 0));
    const auto before = library.getCurrentPreset();
    const auto filesBefore = snapshotOf (temp.folder);

    // Category 0 is the factory one, while -1 and 2 lie on either side of the valid range 0 to 1.
    // "Default" is an acceptable name, so the category alone causes the refusal.
    for (int category : { 0, -1, 2 })
    {
        SCOPED_TRACE (category);
        auto state = toBlock (payload (9));
        EXPECT_FALSE (library.savePresetAs (state, "Default", category));
    }

    juce::MemoryBlock empty;
    // Name and category are both valid here, which leaves the empty block as the reason to refuse.
    EXPECT_FALSE (library.savePresetAs (empty, "Empty", 1));

    EXPECT_EQ (snapshotOf (temp.folder), filesBefore);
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
    // Index 2 is "c", the last of a, b and c, so deleting an earlier preset has to shift the
    // selection.
    ASSERT_TRUE (library.selectPreset (1, 2));

    ASSERT_TRUE (library.deletePreset (1, 0));
    EXPECT_FALSE (user().getChildFile ("a.lumenopreset").exists());
    EXPECT_EQ (namesOf (library.getPresets (1)), (std::vector<juce::String> { "b", "c" }));
    EXPECT_TRUE (library.getCurrentPreset().valid);
    EXPECT_EQ (library.getCurrentPreset().name, "c");
    // Removing "a" at index 0 moves the current preset from index 2 to 1; it stays valid and is
    // still "c".
    EXPECT_EQ (library.getCurrentPreset().presetIndex, 1);

    // Index 1 is now "c" itself. Deleting the current preset clears its valid flag but keeps its
    // name, and no neighbour is selected instead.
    ASSERT_TRUE (library.deletePreset (1, 1));
    EXPECT_FALSE (library.getCurrentPreset().valid);
    EXPECT_EQ (library.getCurrentPreset().name, "c");

    // A valid selection is restored so that the refused deletes below can be seen to leave it
    // alone.
    ASSERT_TRUE (library.selectPreset (0, 0));
    EXPECT_FALSE (library.deletePreset (0, 0));  // factory presets are never deleted
    EXPECT_TRUE (factoryFile.existsAsFile());
    // Only "b" remains, at index 0, so preset 1 is out of range; the next two calls use categories
    // outside 0 to 1.
    EXPECT_FALSE (library.deletePreset (1, 1));
    EXPECT_FALSE (library.deletePreset (2, 0));
    EXPECT_FALSE (library.deletePreset (-1, 0));
    EXPECT_TRUE (library.getCurrentPreset().valid);
    EXPECT_EQ (namesOf (library.getPresets (1)), (std::vector<juce::String> { "b" }));
}
} // namespace
