// Saves and deletes that fail part-way or at the start keep every file and the current preset.
#include "PresetLibraryFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace
{
using namespace harvelin::presets;
using namespace harvelin::presets::test;

//==============================================================================
// Failures. A read-only folder stops writes only where permissions are enforced for the
// process (not for root, as in CI); the other stand-ins fail the same steps for every user:
// a regular file where the user folder should be, a file-size limit that cuts a write short as
// a full disk does, and a non-empty folder in place of a preset file for a failed delete.

bool permissionsStopWritesIn (const juce::File& folder)
{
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

    ASSERT_TRUE (user().setReadOnly (true, false));
    if (! permissionsStopWritesIn (user()))
    {
        user().setReadOnly (false, false);
        GTEST_SKIP() << "this process writes into read-only folders (root); the stand-in tests below cover it";
    }

    auto state = toBlock (payload (60));
    EXPECT_FALSE (library.savePresetAs (state, "Kick", 0));
    auto other = toBlock (payload (60));
    EXPECT_FALSE (library.savePresetAs (other, "Snare", 0));
    EXPECT_FALSE (library.deletePreset (0, 0));

    user().setReadOnly (false, false);
    EXPECT_EQ (readBytes (user().getChildFile ("Kick.lumenopreset")), makeFile (lumenoCode, payload (1)));
    EXPECT_EQ (user().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    expectSameRecord (library.getCurrentPreset(), before);
}

TEST_F (PresetLibraryTest, SaveFailsWhereARegularFileTakesTheUserFolderName)
{
    addPreset (factory ("01_General"), "01_Default.lumenopreset");
    writeBytes (user(), { 'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'l', 'd', 'e', 'r' });

    PresetLibrary library (lumenoSettings(), data());
    ASSERT_TRUE (library.selectPreset (0, 0));
    const auto before = library.getCurrentPreset();
    const auto filesBefore = snapshotOf (temp.folder);

    auto state = toBlock (payload (4));
    EXPECT_FALSE (library.savePresetAs (state, "Kick", 1));

    EXPECT_EQ (snapshotOf (temp.folder), filesBefore);
    expectSameRecord (library.getCurrentPreset(), before);
}

// Lowers the process's file-size limit (RLIMIT_FSIZE) for its lifetime: writes beyond it fail
// part-way, as they do on a full disk. The signal the kernel sends for it is ignored meanwhile.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &previous);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit lowered = previous;
        lowered.rlim_cur = bytes;
        active = setrlimit (RLIMIT_FSIZE, &lowered) == 0;
    }

    ~ScopedFileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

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
    const auto filesBefore = snapshotOf (temp.folder);

    {
        ScopedFileSizeLimit limit (40);  // the preset file is 97 bytes
        ASSERT_TRUE (limit.isActive());

        auto state = toBlock (payload (60));
        EXPECT_FALSE (library.savePresetAs (state, "Kick", 0));
        auto other = toBlock (payload (60));
        EXPECT_FALSE (library.savePresetAs (other, "Snare", 0));
    }

    EXPECT_EQ (snapshotOf (temp.folder), filesBefore);  // old file intact, no temporary left
    EXPECT_EQ (user().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    expectSameRecord (library.getCurrentPreset(), before);
    EXPECT_EQ (namesOf (library.getPresets (0)), (std::vector<juce::String> { "Kick" }));

    // Without the limit the same save goes through.
    auto state = toBlock (payload (60));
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

    kick.deleteFile();
    kick.createDirectory();
    kick.getChildFile ("inside").create();

    EXPECT_FALSE (library.deletePreset (0, 0));
    expectSameRecord (library.getCurrentPreset(), before);
    EXPECT_TRUE (kick.isDirectory());
    EXPECT_EQ (library.getPresets (0).size(), 2u);
}
} // namespace
