// The preset library's listing and reading: categories and presets in listing order with their
// display names, what is never listed or read, and the data a preset file hands over.
#include "PresetLibraryFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
using namespace harvelin::presets;
using namespace harvelin::presets::test;

// The fixture only computes the path of the data folder, so nothing exists there until a test adds
// a preset.
TEST_F (PresetLibraryTest, MissingDataFolderGivesOneEmptyUserCategoryAndCreatesNothing)
{
    PresetLibrary library (lumenoSettings(), data());

    const auto categories = library.getCategories();
    // An ASSERT, because the lines below index categories[0].
    ASSERT_EQ (categories.size(), 1u);
    EXPECT_TRUE (categories[0].isUser);
    EXPECT_EQ (categories[0].name, "User Presets");
    EXPECT_EQ (categories[0].folderName, "User Presets");
    EXPECT_EQ (categories[0].index, 0);
    EXPECT_TRUE (categories[0].presets.empty());
    EXPECT_EQ (library.indexOfFirstUserCategory(), 0);

    EXPECT_FALSE (library.getCurrentPreset().valid);
    EXPECT_EQ (library.getCurrentPreset().name, "missing preset");
    EXPECT_FALSE (library.getCurrentPresetHashes().has_value());

    // A failed selection by name is not without effect: the current record stays invalid but takes
    // on the requested name, replacing "missing preset".
    EXPECT_FALSE (library.selectPresetByName ("General", "Default"));
    EXPECT_FALSE (library.getCurrentPreset().valid);
    EXPECT_EQ (library.getCurrentPreset().name, "Default");

    EXPECT_FALSE (library.hasNextPreset());
    EXPECT_FALSE (library.hasPreviousPreset());
    // With nothing to step to, the caller gets an invalid record named "error" with an empty path,
    // so valid has to be checked before the path is used.
    const auto next = library.nextPreset();
    EXPECT_FALSE (next.valid);
    EXPECT_EQ (next.name, "error");
    EXPECT_TRUE (next.path.isEmpty());
    EXPECT_FALSE (library.loadCategory (0));
    EXPECT_FALSE (library.readPresetData (0, 0).has_value());

    // Checked last, after listing, selecting, stepping and reading, so a folder created by one of
    // those calls would show. It looks at the parent folder, which would have to be created first.
    EXPECT_FALSE (temp.folder.getChildFile ("Harvelin").exists());
}

// Appending a child name to an empty path can yield "/User Presets" at the root of the file
// system. The save must fail rather than write there, while listing still offers the one empty
// user category.
TEST_F (PresetLibraryTest, AnEmptyDataFolderPathListsAndWritesNothing)
{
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
    addPreset (factory ("2_Drums"), "03_.lumenopreset");
    // Differs from its neighbours only in the product code, so the header check is what keeps it
    // out.
    writeBytes (factory ("2_Drums").getChildFile ("04_Foreign.lumenopreset"), makeFile (sarvoCode, payload (1)));
    // The reverse case: the content is a valid Lumeno file, but the extension is wrong.
    writeBytes (factory ("2_Drums").getChildFile ("05_Notes.txt"), makeFile (lumenoCode, payload (1)));
    factory ("2_Drums").getChildFile ("06_Folder.lumenopreset").createDirectory();
    addPreset (factory ("07_Drums.Old"), "01_Old Kick.lumenopreset");
    addPreset (factory ("Extras"), "01_X.lumenopreset");
    addPreset (user(), "Vol.2.lumenopreset");
    addPreset (user(), "My_Kick.lumenopreset");
    // A leading dot does not hide a preset; this one is listed as "hidden".
    addPreset (user(), ".hidden.lumenopreset");

    PresetLibrary library (lumenoSettings(), data());

    // "07_" < "10_" < "2_" < "E": no numeric order, letter case ignored; the user category last.
    EXPECT_EQ (categoryNamesOf (library),
               (std::vector<juce::String> { "Drums", "Bass", "Drums", "Unknown name", "User Presets" }));

    // Factory names lose everything up to the underscore, so "03_" becomes an empty name, and a
    // name without an underscore becomes "Unknown name". In the category "07_Drums.Old" the part
    // from the dot on goes too, which gives two categories called "Drums"; only folderName tells
    // them apart.
    const auto categories = library.getCategories();
    ASSERT_EQ (categories.size(), 5u);
    EXPECT_EQ (categories[0].folderName, "07_Drums.Old");
    EXPECT_EQ (categories[2].folderName, "2_Drums");

    // The refused file, the other extension and the folder use up no index.
    EXPECT_EQ (namesOf (categories[2].presets),
               (std::vector<juce::String> { "Kick", "Snare", "", "Tom", "Unknown name" }));
    // User names keep their underscore and lose only the dots: "Vol.2" becomes "Vol2".
    EXPECT_EQ (namesOf (categories[4].presets), (std::vector<juce::String> { "hidden", "My_Kick", "Vol2" }));

    // The stored indices must match the positions in the lists, because calls such as
    // getPresetName and readPresetData address presets by these numbers.
    for (size_t c = 0; c < categories.size(); ++c)
    {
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

    // The path keeps the real file name with its number prefix, although the display name is just
    // "Tom".
    EXPECT_EQ (juce::File (categories[2].presets[3].path).getFileName(), "10_Tom.lumenopreset");
    EXPECT_EQ (library.getPresetName (2, 1), "Snare");
    // The category holds five presets, so 5 is the first index past the end. The empty result
    // looks the same as the display name of "03_.lumenopreset", so an empty name does not prove
    // that a preset is missing; presetExists answers that.
    EXPECT_EQ (library.getPresetName (2, 5), "");
    EXPECT_EQ (library.getPresetName (-1, 0), "");
    EXPECT_TRUE (library.presetExists (4, 2));
    EXPECT_FALSE (library.presetExists (4, 3));
    EXPECT_FALSE (library.presetExists (5, 0));
    EXPECT_EQ (library.indexOfFirstUserCategory(), 4);
    // The search ignores letter case and stays within the given category: "Snare" is not found in
    // category 0, and a category index past the end gives an invalid record.
    EXPECT_EQ (library.findPresetInCategory ("snare", 2).presetIndex, 1);
    EXPECT_FALSE (library.findPresetInCategory ("Snare", 0).valid);
    EXPECT_FALSE (library.findPresetInCategory ("Snare", 9).valid);
}

TEST_F (PresetLibraryTest, FilesAbove64KiBAreNotListedAndNotRead)
{
    addPreset (user(), "Small.lumenopreset");
    // The file has 70016 bytes against a limit of 65536. Its header is correct for that size, so
    // the size alone keeps it off the list.
    writeBytes (user().getChildFile ("Huge.lumenopreset"), makeFile (lumenoCode, makePayload (70000)));

    PresetLibrary library (lumenoSettings(), data());
    EXPECT_EQ (namesOf (library.getPresets (0)), (std::vector<juce::String> { "Small" }));

    // A listed file that grows past the limit afterwards is refused when it is read.
    writeBytes (user().getChildFile ("Small.lumenopreset"), makeFile (lumenoCode, makePayload (70000)));
    EXPECT_FALSE (library.readPresetFile (0, 0).has_value());
    EXPECT_FALSE (library.readPresetData (0, 0).has_value());
}

TEST_F (PresetLibraryTest, NamedPipesAndDevicesUnderPresetNamesAreNeitherOpenedNorListed)
{
    addPreset (user(), "Real.lumenopreset");
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so the
    // file type has to be checked before the file is opened.
    ASSERT_EQ (::mkfifo (user().getChildFile ("Pipe.lumenopreset").getFullPathName().toRawUTF8(), 0600), 0);
    // The link leads to a device whose data never ends, so the check has to consider the link's
    // target and not just its name.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (user().getChildFile ("Zero.lumenopreset"), false));

    PresetLibrary library (lumenoSettings(), data());  // would block on the pipe if opened
    EXPECT_EQ (namesOf (library.getPresets (0)), (std::vector<juce::String> { "Real" }));
}

TEST_F (PresetLibraryTest, ReadPresetDataRemovesTheHeaderAndReadPresetFileKeepsIt)
{
    addPreset (factory ("01_General"), "01_Default.lumenopreset", 9);
    PresetLibrary library (lumenoSettings(), data());

    const auto file = library.readPresetFile (0, 0);
    ASSERT_TRUE (file.has_value());
    // The whole file comes back, 97 bytes with the header; readPresetData below returns the 81
    // bytes behind it.
    EXPECT_EQ (toBytes (*file), makeFile (lumenoCode, payload (9)));

    const auto state = library.readPresetData (0, 0);
    ASSERT_TRUE (state.has_value());
    EXPECT_EQ (toBytes (*state), payload (9));

    // Category 0 has a single preset, so index 1 is past its end. Category 1 is the user category,
    // which is listed even without a folder but has no preset to read.
    EXPECT_FALSE (library.readPresetData (0, 1).has_value());
    EXPECT_FALSE (library.readPresetData (1, 0).has_value());
}
} // namespace
