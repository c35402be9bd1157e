// Selecting presets: by the hashes host states store and by names, by index, next and previous
// across categories, the current preset across reloads, and selection from the host's state
// thread while the message thread saves and deletes.
#include "PresetLibraryFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace harvelin::presets;
using namespace harvelin::presets::test;

//==============================================================================
TEST_F (PresetLibraryTest, SelectsByHashesWalkingPastACategoryWithoutThePreset)
{
    // The number prefix is cut from the display name, so both folders are listed as "Drums" and
    // share one category hash. Sorted by folder name they get index 0 and 1, and the user category
    // follows as 2.
    addPreset (factory ("01_Drums"), "01_Kick.lumenopreset");
    addPreset (factory ("02_Drums"), "01_Kick.lumenopreset");
    addPreset (factory ("02_Drums"), "02_Snare.lumenopreset");
    addPreset (user(), "Mine.lumenopreset");

    PresetLibrary library (lumenoSettings(), data());

    // Category 0 matches the category hash but holds no "Snare", so the search has to carry on to
    // category 1, where "Snare" is the second preset.
    ASSERT_TRUE (library.selectPresetByHashes (referenceHash ("Drums"), referenceHash ("Snare")));
    EXPECT_EQ (library.getCurrentPreset().categoryIndex, 1);
    EXPECT_EQ (library.getCurrentPreset().presetIndex, 1);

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
    // Here the category exists twice without the preset; in the next call the preset exists but
    // under no such category. Both halves of the pair must match.
    EXPECT_FALSE (library.selectPresetByHashes (referenceHash ("Drums"), referenceHash ("Gone")));
    EXPECT_FALSE (library.selectPresetByHashes (referenceHash ("Gone"), referenceHash ("Kick")));
    expectSameRecord (library.getCurrentPreset(), before);

    library.invalidateCurrentPreset();
    EXPECT_FALSE (library.getCurrentPreset().valid);
    EXPECT_EQ (library.getCurrentPreset().name, "Mine");
}

// A failed lookup by name, unlike one by hashes, changes the current record: it clears valid and
// takes over the requested name, while category index and path stay those of the previous
// selection. Code must check valid before it uses the path.
TEST_F (PresetLibraryTest, SelectsByExactNamesAndKeepsTheRequestedNameOnFailure)
{
    addPreset (factory ("01_Drums"), "01_Old Kick.lumenopreset");
    addPreset (factory ("02_Drums"), "01_Kick.lumenopreset");
    PresetLibrary library (lumenoSettings(), data());

    ASSERT_TRUE (library.selectPresetByName ("Drums", "Kick"));  // walks past the first "Drums"
    EXPECT_EQ (library.getCurrentPreset().categoryIndex, 1);

    ASSERT_TRUE (library.selectPresetByName ("Drums", "Old Kick"));
    const auto before = library.getCurrentPreset();

    EXPECT_FALSE (library.selectPresetByName ("drums", "Kick"));  // letter case counts
    const auto after = library.getCurrentPreset();
    EXPECT_FALSE (after.valid);
    EXPECT_EQ (after.name, "Kick");
    EXPECT_EQ (after.categoryIndex, before.categoryIndex);
    EXPECT_EQ (after.path, before.path);

    // The extension goes, then the inner dot; the underscore stays, because the number-prefix rule
    // does not apply to an imported name.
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

    // Category 1 is the user category, present but empty, so { 1, 0 } fails on the preset index;
    // category 2 does not exist.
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
    ASSERT_EQ (library.getNumCategories(), 5);
    ASSERT_TRUE (library.selectPreset (0, 0));

    EXPECT_FALSE (library.hasPreviousPreset());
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
        // Asked before the step, because stepping moves the preset the answer depends on: on the
        // second row it is true at a2 and would be false once b1 is current.
        const bool canMove = step.direction > 0 ? library.hasNextPreset() : library.hasPreviousPreset();
        const auto result = step.direction > 0 ? library.nextPreset() : library.previousPreset();

        EXPECT_EQ (result.valid, canMove);
        EXPECT_EQ (result.name, canMove ? juce::String (step.expected) : juce::String ("error"));

        EXPECT_TRUE (library.getCurrentPreset().valid);
        EXPECT_EQ (library.getCurrentPreset().name, step.expected);
        EXPECT_EQ (library.hasNextPreset(), step.hasNext);
        EXPECT_EQ (library.hasPreviousPreset(), step.hasPrevious);
    }

    // With a user preset the step from b1 goes over "04_Empty" into the user category.
    addPreset (user(), "Mine.lumenopreset");
    // Reloading lists the file just written as index 0 of category 4, so the steps below can reach
    // it.
    ASSERT_TRUE (library.loadCategory (4));
    ASSERT_TRUE (library.selectPreset (2, 0));
    EXPECT_TRUE (library.hasNextPreset());
    EXPECT_EQ (library.nextPreset().name, "Mine");
    EXPECT_EQ (library.getCurrentPreset().categoryIndex, 4);
    EXPECT_FALSE (library.hasNextPreset());
    EXPECT_EQ (library.previousPreset().name, "b1");

    library.invalidateCurrentPreset();
    // Without a valid current preset there is no position to step from, so both directions are
    // refused.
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
    // A further category exists, so the answer has to come from looking for a preset in it and not
    // from the category count.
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

    // "a" sorts ahead of "b", so after the reload index 0 belongs to "a". The current record
    // follows its file to index 1 instead of keeping the old number.
    addPreset (user(), "a.lumenopreset");
    ASSERT_TRUE (library.loadCategory (0));
    EXPECT_TRUE (library.getCurrentPreset().valid);
    EXPECT_EQ (library.getCurrentPreset().name, "b");
    EXPECT_EQ (library.getCurrentPreset().presetIndex, 1);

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

    // The reload reports failure and leaves the old list in place, so a listed preset is no proof
    // that its file still exists.
    user().deleteRecursively();
    EXPECT_FALSE (library.loadCategory (0));
    EXPECT_EQ (library.getPresets (0).size(), 1u);
    EXPECT_FALSE (library.getCurrentPreset().valid);
}

//==============================================================================
// The host's state thread selects by hashes while the message thread saves and deletes.
TEST_F (PresetLibraryTest, SelectionFromAnotherThreadWhileSavingAndDeletingStaysConsistent)
{
    addPreset (factory ("01_General"), "01_Default.lumenopreset");
    PresetLibrary library (lumenoSettings(), data());

    std::atomic<bool> stop { false };
    std::atomic<int> inconsistent { 0 };

    // The lambda uses the library and both atomics by reference, so the thread has to be joined
    // before they go out of scope.
    std::thread stateThread ([&] {
        while (! stop.load())
        {
            // "Take" is on disk only part of the time, so this call may fail and leave the
            // selection alone; "Default" is there throughout.
            library.selectPresetByHashes (referenceHash ("User Presets"), referenceHash ("Take"));
            library.selectPresetByHashes (referenceHash ("General"), referenceHash ("Default"));

            // Every record handed out is whole: one of the two presets, with its own category.
            const auto current = library.getCurrentPreset();
            if (current.valid
                && ! ((current.name == "Take" && current.isUser && current.categoryIndex == 1)
                      || (current.name == "Default" && ! current.isUser && current.categoryIndex == 0)))
                ++inconsistent;

            // The results are dropped; these calls read the shared state while the other thread
            // changes it.
            library.hasNextPreset();
            library.getCurrentPresetHashes();
        }
    });

    for (int i = 0; i < 40; ++i)
    {
        // A new block for each round, since a successful save puts the header into the block it is
        // given.
        auto state = toBlock (payload (static_cast<std::uint8_t> (i)));
        EXPECT_TRUE (library.savePresetAs (state, "Take", 1));
        // Round 0 creates the file, round 1 overwrites and then deletes it, round 2 creates it
        // again. "Take" is the sole user preset, so it is always index 0 here.
        if (i % 2 == 1)
        {
            EXPECT_TRUE (library.deletePreset (1, 0));
        }
    }

    // The loop above uses EXPECT, which carries on after a failure; an ASSERT would return before
    // this join and destroy a running std::thread, which ends the process.
    stop = true;
    stateThread.join();
    EXPECT_EQ (inconsistent.load(), 0);

    // Afterwards a valid current record names a listed preset.
    const auto current = library.getCurrentPreset();
    // Round 39 ends with a deletion, so the record is invalid if "Take" was current then and the
    // thread made no later selection.
    if (current.valid)
    {
        ASSERT_TRUE (library.presetExists (current.categoryIndex, current.presetIndex));
        EXPECT_EQ (library.getPresets (current.categoryIndex)[static_cast<size_t> (current.presetIndex)].path,
                   current.path);
    }
}
} // namespace
