/*
 * Tests the preset view against a real library on a temporary folder, with a delegate that stands
 * in for the controller and records its calls. A test writes its files and sets the fixture's
 * selection and style first, because build() reads them when it creates library, delegate and
 * view. Clicks then go from the view to the delegate, and the checks compare the recorded calls,
 * the library's current preset, the files and the rows shown. Files written after build() are not
 * listed until the library loads that category again and the view shows it.
 */
#include "BrowserTestSupport.h"
#include "PresetManagerView.h"
#include "PresetTestFiles.h"

#include <gtest/gtest.h>

namespace harvelin::presets::test
{
namespace
{
    /** The controller's part, done the way the controller does it, with every call recorded. */
    struct ViewDelegate : PresetManagerView::Delegate
    {
        explicit ViewDelegate (PresetLibrary& l) : library (l) {}

        bool loadPreset (int categoryIndex, int presetIndex) override
        {
            // Recorded before the outcome is known, so a refused load counts as an attempt too.
            loads.push_back ({ categoryIndex, presetIndex });
            // loadSucceeds switched off imitates a refusal without touching the file. Otherwise
            // the load succeeds if the library can read the preset. No selection is made here: the
            // tests expect the library's current preset to move after true and to stay after
            // false.
            return loadSucceeds && library.readPresetData (categoryIndex, presetIndex).has_value();
        }
        juce::MemoryBlock getCurrentState() override { return toBlock (state); }
        void importPreset() override { ++imports; }
        void exportPreset() override { ++exports; }
        void deletePreset (int categoryIndex, int presetIndex) override
        {
            deletes.push_back ({ categoryIndex, presetIndex });
            // The category is shown again after the library has deleted the preset, so the list no
            // longer contains it. A refused deletion leaves the display alone.
            if (library.deletePreset (categoryIndex, presetIndex) && view != nullptr)
                view->showCategory (categoryIndex);
        }

        PresetLibrary& library;
        // Set by build() once the view exists. The view's constructor needs the delegate, so the
        // delegate cannot be given the view when it is created.
        PresetManagerView* view = nullptr;
        bool loadSucceeds = true;
        // Seed 40 differs from the 1 that writePreset() uses by default, so a saved file can be
        // told from the one it replaces.
        Bytes state = makePayload (81, 40);
        std::vector<std::pair<int, int>> loads, deletes;
        int imports = 0, exports = 0;
    };

    class PresetManagerViewTest : public ::testing::Test
    {
    protected:
        juce::File data() const { return folder.folder; }
        // Both names carry their ordering number, such as "01_General" and "02_Punch", while the
        // extension is added here.
        juce::File factory (const juce::String& category, const juce::String& file) const
        {
            return data().getChildFile ("Factory Presets").getChildFile (category).getChildFile (file + ".lumenopreset");
        }
        juce::File user (const juce::String& name) const
        {
            return data().getChildFile ("User Presets").getChildFile (name + ".lumenopreset");
        }
        void writePreset (const juce::File& file, std::uint8_t first = 1) const
        {
            writeBytes (file, makeFile (lumenoCode, makePayload (81, first)));
        }

        /** Two factory categories and two user presets:
            0 General: Default, Punch; 1 Drums: Kick; 2 User Presets: Mine, Other. */
        void writeStandardSet() const
        {
            // The tests' index pairs rest on this set: (0, 1) is Punch, (1, 0) is Kick, (2, 0) is
            // Mine and (2, 1) is Other.
            writePreset (factory ("01_General", "01_Default"));
            writePreset (factory ("01_General", "02_Punch"));
            writePreset (factory ("02_Drums", "01_Kick"));
            writePreset (user ("Mine"));
            writePreset (user ("Other"));
        }

        /** The view in a 600 x 400 editor, at the products' 370 x 270. */
        void build()
        {
            // The library finds the presets on disk here, and the selection on the next line looks
            // among them. Files and the select fields must be in place before this call.
            library = std::make_unique<PresetLibrary> (lumenoSettings(), data());
            library->selectPresetByName (selectCategory, selectPreset);
            delegate = std::make_unique<ViewDelegate> (*library);
            editor.setBounds (0, 0, 600, 400);
            // Created after the selection, so the view starts out showing the current preset.
            view = std::make_unique<PresetManagerView> (*library, editor, *delegate, style);
            delegate->view = view.get();
            // The bar is hosted by the editor and not by the view, so it can be clicked while the
            // panel is closed.
            editor.addAndMakeVisible (view->bar);
            view->bar.setBounds (10, 10, 200, 20);
            view->setBounds (40, 40, 370, 270);
        }

        std::vector<juce::String> rowNames (const PMList& list) const
        {
            std::vector<juce::String> names;
            for (int i = 0; i < list.getNumItems(); ++i)
                names.push_back (list.getItem (i)->getName());
            return names;
        }
        // Returns the index held by the first marked row, or -1 if no row is marked.
        int selectedRow (const PMList& list) const
        {
            for (int i = 0; i < list.getNumItems(); ++i)
                if (list.getItem (i)->isSelected())
                    return list.getItem (i)->getIndex();
            return -1;
        }

        TemporaryFolder folder;
        juce::String selectCategory { "General" }, selectPreset { "Default" };
        PresetManagerStyle style;
        juce::Component editor;
        std::unique_ptr<PresetLibrary> library;
        std::unique_ptr<ViewDelegate> delegate;
        // Declared last and so destroyed first, before the delegate, library and editor it was
        // built with.
        std::unique_ptr<PresetManagerView> view;
    };

    using Names = std::vector<juce::String>;
} // namespace

TEST_F (PresetManagerViewTest, ShowsTheCurrentPresetsCategoryWithItsRowMarked)
{
    writeStandardSet();
    selectPreset = "Punch";
    build();

    EXPECT_EQ (rowNames (view->categoryList), (Names { "General", "Drums", "User Presets" }));
    EXPECT_EQ (selectedRow (view->categoryList), 0);
    EXPECT_EQ (view->getDisplayedCategory(), 0);
    EXPECT_EQ (rowNames (view->presetList), (Names { "Default", "Punch" }));
    EXPECT_EQ (selectedRow (view->presetList), 1);
    EXPECT_FALSE (view->presetList.getItem (0)->isDeletable());
    EXPECT_EQ (view->bar.getPreset().name, "Punch");
    EXPECT_FALSE (view->panel.saveButton.enabled); // factory preset
    EXPECT_FALSE (view->isOpen());
    EXPECT_EQ (view->bar.getParentComponent(), &editor);
    EXPECT_EQ (view->panel.getParentComponent(), view.get());

    view->showCategory (2);
    EXPECT_EQ (rowNames (view->presetList), (Names { "Mine", "Other" }));
    EXPECT_TRUE (view->presetList.getItem (0)->isDeletable());
    // The current preset is Punch in category 0. Looking at another category marks that category's
    // row but no preset row.
    EXPECT_EQ (selectedRow (view->presetList), -1);
    EXPECT_EQ (selectedRow (view->categoryList), 2);
}

TEST_F (PresetManagerViewTest, WithoutAValidPresetMarksTheRecordsCategoryButFillsNoList)
{
    writeStandardSet();
    selectCategory = "Nowhere";
    build();

    // The failed lookup leaves a record with category index 0. The view marks that category but
    // reports -1 as displayed, since no presets were listed yet.
    EXPECT_EQ (selectedRow (view->categoryList), 0);
    EXPECT_EQ (view->getDisplayedCategory(), -1);
    EXPECT_EQ (view->presetList.getNumItems(), 0);
    EXPECT_FALSE (view->bar.getPreset().valid);
    EXPECT_EQ (view->bar.getPreset().name, "Default"); // the requested name, shown as invalid

    view->showCategory (library->getCurrentPreset().categoryIndex); // the editor's first call
    EXPECT_EQ (rowNames (view->presetList), (Names { "Default", "Punch" }));
    // A preset called "Default" is listed and the record has the same name, yet the row stays
    // unmarked because the record is not valid.
    EXPECT_EQ (selectedRow (view->presetList), -1);
}

TEST_F (PresetManagerViewTest, TheBarOpensThePanelOverThePlateAndThePlateClosesIt)
{
    writeStandardSet();
    build();

    clickCentre (view->bar);
    ASSERT_TRUE (view->isOpen());
    EXPECT_EQ (view->backgroundPlate.getParentComponent(), &editor);
    EXPECT_EQ (view->backgroundPlate.getBounds(), editor.getLocalBounds());
    // Children later in the list are drawn on top. With three children, for instance, top is 2:
    // the view must be there and the plate directly beneath it at 1.
    const auto top = editor.getNumChildComponents() - 1;
    EXPECT_EQ (editor.getIndexOfChildComponent (view.get()), top);
    EXPECT_EQ (editor.getIndexOfChildComponent (&view->backgroundPlate), top - 1);
    EXPECT_GT (editor.getIndexOfChildComponent (&view->backgroundPlate),
               editor.getIndexOfChildComponent (&view->bar)); // the plate covers the bar
    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (40, 40, 370, 270)); // opens where the editor put it

    // Leaves a half-finished save-as open, to show that closing the panel also removes it and
    // clears its state.
    view->saveAsClicked();
    EXPECT_TRUE (view->saveAs.hasState());
    // The point lies outside both the view, which starts at 40, 40, and the bar, which starts at
    // 10, 10.
    pressAt (view->backgroundPlate, { 5.0f, 5.0f });
    EXPECT_FALSE (view->isOpen());
    EXPECT_EQ (view->backgroundPlate.getParentComponent(), nullptr);
    EXPECT_EQ (view->saveAs.getParentComponent(), nullptr);
    EXPECT_FALSE (view->saveAs.hasState());
}

TEST_F (PresetManagerViewTest, ClickingAPresetRowLoadsAndSelectsIt)
{
    writeStandardSet();
    build();

    clickCentre (*view->presetList.getItem (1));
    ASSERT_EQ (delegate->loads.size(), 1u);
    // The pair is category index first, then preset index.
    EXPECT_EQ (delegate->loads[0], std::make_pair (0, 1));
    EXPECT_EQ (library->getCurrentPreset().name, "Punch");
    EXPECT_EQ (view->bar.getPreset().name, "Punch");
    EXPECT_EQ (selectedRow (view->presetList), 1);

    clickCentre (*view->presetList.getItem (1)); // the marked row: no reload
    EXPECT_EQ (delegate->loads.size(), 1u);

    view->showCategory (2);
    clickCentre (*view->presetList.getItem (0));
    EXPECT_EQ (library->getCurrentPreset().name, "Mine");
    EXPECT_TRUE (view->panel.saveButton.enabled); // a valid user preset
}

TEST_F (PresetManagerViewTest, APresetThatCannotBeLoadedLeavesSelectionAndDisplayAndCanBeClickedAgain)
{
    writeStandardSet();
    build();
    delegate->loadSucceeds = false;

    clickCentre (*view->presetList.getItem (1));
    EXPECT_EQ (delegate->loads.size(), 1u);
    EXPECT_EQ (library->getCurrentPreset().name, "Default");
    EXPECT_EQ (view->bar.getPreset().name, "Default");
    // The mark stays on the preset that plays. If the refused row were marked, the second click
    // below would be ignored, as a marked row does not load again.
    EXPECT_EQ (selectedRow (view->presetList), 0);

    delegate->loadSucceeds = true;
    clickCentre (*view->presetList.getItem (1));
    EXPECT_EQ (delegate->loads.size(), 2u);
    EXPECT_EQ (library->getCurrentPreset().name, "Punch");
}

TEST_F (PresetManagerViewTest, ACategoryClickKeepsTheCategoryScrollAndOtherWaysScrollToTheTop)
{
    // Twelve categories overfill the scroller. The zero-padded number keeps 10 and 11 behind 9;
    // category 5 is written as "05_Cat5" and found as "Cat5".
    for (int c = 0; c < 12; ++c)
        writePreset (factory (juce::String::formatted ("%02d_Cat%d", c, c), "01_P"));
    selectCategory = "Cat0";
    selectPreset = "P";
    build();

    view->categoryScroller.setViewPosition (0, 60);
    // A viewport limits its position to its content, so this makes sure that 60 was really reached
    // before the test relies on it.
    ASSERT_EQ (view->categoryScroller.getViewPositionY(), 60);
    // Takes the path of a row click, where the list must not jump under the pointer.
    view->listItemSelected (PresetManagerView::categoryListId, 5);
    EXPECT_EQ (view->getDisplayedCategory(), 5);
    EXPECT_EQ (view->categoryScroller.getViewPositionY(), 60);
    EXPECT_EQ (selectedRow (view->categoryList), 5);

    view->showCategory (6); // as the arrows, a save or a host state do
    EXPECT_EQ (view->categoryScroller.getViewPositionY(), 0);
}

TEST_F (PresetManagerViewTest, ReShowingTheSameCategoryKeepsThePresetScroll)
{
    // Fourteen rows of 24 make 336 pixels in a scroller 179 high, so an offset of 100 is within
    // reach. There are no factory presets here, which makes the user category index 0.
    for (int p = 0; p < 14; ++p)
        writePreset (user ("Preset " + juce::String (p)));
    selectCategory = "User Presets";
    selectPreset = "Preset 0";
    build();

    view->presetScroller.setViewPosition (0, 100);
    view->showCategory (0);
    EXPECT_EQ (view->presetScroller.getViewPositionY(), 100);
    EXPECT_EQ (view->presetList.getHeight(), 14 * 24);
    EXPECT_EQ (view->presetList.getItem (13)->getBounds(), juce::Rectangle<int> (0, 13 * 24, view->presetList.getWidth(), 24));
}

TEST_F (PresetManagerViewTest, DeleteAsksFirstAndDeletesThePairItWasShownFor)
{
    writeStandardSet();
    build();
    view->showCategory (2);
    clickCentre (view->bar);

    clickCentre (view->presetList.getItem (1)->deleteButton);
    EXPECT_EQ (view->dialogue.getParentComponent(), view.get());
    EXPECT_EQ (view->dialogue.titleLabel.getText(), "Delete preset?");
    EXPECT_EQ (view->dialogue.messageLabel.getText(), "Other");
    EXPECT_TRUE (delegate->deletes.empty());
    EXPECT_TRUE (user ("Other").existsAsFile());

    // The question was asked in category 2. The display moves to category 0 before the answer, and
    // the deletion must still go to (2, 1) and not to whatever is displayed now.
    view->showCategory (0); // the lists change meanwhile
    clickCentre (view->dialogue.deleteButton);
    ASSERT_EQ (delegate->deletes.size(), 1u);
    EXPECT_EQ (delegate->deletes[0], std::make_pair (2, 1));
    EXPECT_FALSE (user ("Other").existsAsFile());
    EXPECT_TRUE (user ("Mine").existsAsFile());
    EXPECT_EQ (view->dialogue.getParentComponent(), nullptr);
    // Category 2 is on display again because the delegate shows the category it has deleted from.
    EXPECT_EQ (rowNames (view->presetList), (Names { "Mine" }));
    EXPECT_TRUE (view->isOpen());

    view->listItemDeleteClicked (PresetManagerView::categoryListId, 0); // categories: nothing
    EXPECT_EQ (view->dialogue.getParentComponent(), nullptr);
}

TEST_F (PresetManagerViewTest, SaveAsWritesAUserPresetThatBecomesCurrentAndShowsItsCategory)
{
    writeStandardSet();
    build();
    clickCentre (view->bar);

    clickCentre (view->panel.saveAsButton);
    ASSERT_EQ (view->saveAs.getParentComponent(), view.get());
    // The dialogue opens with the current preset's name filled in.
    EXPECT_EQ (view->saveAs.textInput.getText(), "Default");
    // Thirteen pixels are left free on each side: 370 - 26 = 344 and 270 - 26 = 244.
    EXPECT_EQ (view->saveAs.getBounds(), juce::Rectangle<int> (13, 13, 344, 244));

    view->saveAs.textInput.setText ("Fresh", false);
    // The text was set without a change message, so the check that enables the buttons has to be
    // run by hand.
    view->saveAs.validateName();
    ASSERT_TRUE (view->saveAs.saveButton.enabled);
    clickCentre (view->saveAs.saveButton);

    EXPECT_EQ (view->saveAs.getParentComponent(), nullptr);
    EXPECT_FALSE (view->saveAs.hasState());
    const auto written = readBytes (user ("Fresh"));
    EXPECT_EQ (written, makeFile (lumenoCode, delegate->state));
    EXPECT_EQ (view->getDisplayedCategory(), 2);
    // The new file is sorted in by name, which puts "Fresh" in row 0 ahead of "Mine".
    EXPECT_EQ (rowNames (view->presetList), (Names { "Fresh", "Mine", "Other" }));
    EXPECT_EQ (selectedRow (view->presetList), 0);
    EXPECT_EQ (view->bar.getPreset().name, "Fresh");
    EXPECT_TRUE (view->isOpen());
}

TEST_F (PresetManagerViewTest, SaveAsOffersOverwriteForEveryNameThatWouldReplaceAFile)
{
    writeStandardSet();
    build();
    view->saveAsClicked();
    const auto userCategory = library->indexOfFirstUserCategory();

    struct Case
    {
        const char* name;
        bool overwrite;
    };
    // "mine" counts as taken because names are compared without regard to case. "Default" is free:
    // it exists as a factory preset, and a save writes to the user category.
    for (const auto c : { Case { "Mine", true }, Case { "mine", true }, Case { "Mine2", false },
                          Case { "Default", false } })
    {
        view->saveAs.textInput.setText (c.name, false);
        view->saveAs.validateName();
        EXPECT_EQ (view->saveAs.overwriteButton.isVisible(), c.overwrite) << c.name;
        EXPECT_EQ (view->presetNameExists (userCategory, c.name), c.overwrite) << c.name;
    }
    EXPECT_FALSE (view->presetNameExists (0, "Default")); // factory presets are never written

    clickCentre (view->saveAs.cancelButton);
    EXPECT_EQ (view->saveAs.getParentComponent(), nullptr);
    EXPECT_FALSE (view->saveAs.hasState());
}

TEST_F (PresetManagerViewTest, SaveRewritesTheCurrentUserPreset)
{
    writeStandardSet();
    selectCategory = "User Presets";
    selectPreset = "Other";
    build();
    ASSERT_TRUE (view->panel.saveButton.enabled);

    // The state changes after the preset was selected, so the comparison shows that the file was
    // written again with the state of this moment.
    delegate->state = makePayload (81, 200);
    clickCentre (view->panel.saveButton);
    EXPECT_EQ (readBytes (user ("Other")), makeFile (lumenoCode, delegate->state));
    EXPECT_EQ (library->getCurrentPreset().name, "Other");
    EXPECT_TRUE (library->getCurrentPreset().valid);
}

TEST_F (PresetManagerViewTest, ImportAndExportGoToTheDelegate)
{
    writeStandardSet();
    build();
    clickCentre (view->panel.loadButton);
    clickCentre (view->panel.exportButton);
    EXPECT_EQ (delegate->imports, 1);
    EXPECT_EQ (delegate->exports, 1);
}

TEST_F (PresetManagerViewTest, ArrowsStepAcrossCategoriesAndLoad)
{
    writeStandardSet();
    // The style has to be changed before build(), which hands it to the view.
    style.showArrows = true;
    style.arrowSize = { 13.0f, 13.0f };
    selectPreset = "Punch";
    build();
    EXPECT_TRUE (view->bar.previousButton.enabled);
    EXPECT_TRUE (view->bar.nextButton.enabled);

    clickCentre (view->bar.nextButton);
    // Punch is the last preset of category 0, so the next step is (1, 0). The way back goes to the
    // last preset of the previous category, (0, 1).
    EXPECT_EQ (delegate->loads.back(), std::make_pair (1, 0));
    EXPECT_EQ (view->getDisplayedCategory(), 1);
    EXPECT_EQ (view->bar.getPreset().name, "Kick");
    EXPECT_EQ (selectedRow (view->presetList), 0);

    clickCentre (view->bar.previousButton);
    EXPECT_EQ (delegate->loads.back(), std::make_pair (0, 1));
    EXPECT_EQ (view->bar.getPreset().name, "Punch");

    // The steps do not wrap around: at the last preset the next arrow is disabled, at the first
    // the previous one. The selection is made in the library, so showCategory() is needed to
    // update the arrows.
    library->selectPreset (2, 1); // the last preset
    view->showCategory (2);
    EXPECT_FALSE (view->bar.nextButton.enabled);
    library->selectPreset (0, 0);
    view->showCategory (0);
    EXPECT_FALSE (view->bar.previousButton.enabled);
}

TEST_F (PresetManagerViewTest, AnArrowMoveThatCannotLoadKeepsThePresetThatPlays)
{
    writeStandardSet();
    style.showArrows = true;
    selectPreset = "Punch";
    build();
    delegate->loadSucceeds = false;

    clickCentre (view->bar.nextButton);
    // The move was tried, as the recorded pair shows, but the view stays in category 0 with Punch
    // marked.
    EXPECT_EQ (delegate->loads.back(), std::make_pair (1, 0));
    EXPECT_EQ (library->getCurrentPreset().name, "Punch");
    EXPECT_EQ (view->bar.getPreset().name, "Punch");
    EXPECT_EQ (view->getDisplayedCategory(), 0);
    EXPECT_EQ (selectedRow (view->presetList), 1);
}

TEST_F (PresetManagerViewTest, RefreshShowsTheImportedNameAndMarksNoRow)
{
    writeStandardSet();
    build();
    // The extension goes first, then the remaining dot: "Vol.2.lumenopreset" becomes "Vol2". The
    // library does not tell the view, so refreshCurrentPreset() has to follow.
    library->setImportedPresetName ("Vol.2.lumenopreset");
    view->refreshCurrentPreset();
    EXPECT_EQ (view->bar.getPreset().name, "Vol2");
    EXPECT_FALSE (view->bar.getPreset().valid);
    EXPECT_EQ (selectedRow (view->presetList), -1);
}

TEST_F (PresetManagerViewTest, LaysOutAndPaintsTheFrameHeaderAndListBackgrounds)
{
    writeStandardSet();
    build();
    const int w = 370, h = 270;
    // The two lists share 338 pixels at 40 to 60. After truncation the category scroller covers x
    // 19 to 162 and the preset scroller 171 to 347, both 179 high.
    const double listWidth = w - 32;
    EXPECT_EQ (view->panel.getBounds(), juce::Rectangle<int> (23, 20, w - 45, 24));
    EXPECT_EQ (view->categoryScroller.getBounds(),
               juce::Rectangle<int> (19, 71, (int) (listWidth * 0.4 + 8), h - 91));
    EXPECT_EQ (view->presetScroller.getBounds(),
               juce::Rectangle<int> ((int) (listWidth * 0.4 + 36), 71, (int) (listWidth * 0.6 - 26), h - 91));
    EXPECT_EQ (view->dialogue.getBounds(), juce::Rectangle<int> (13, 13, w - 26, h - 26));
    EXPECT_EQ (view->backgroundPlate.getBounds(), editor.getLocalBounds());

    // Starts fully transparent, so a pixel's alpha tells what the view itself has painted there.
    juce::Image image (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics g (image);
        view->paint (g); // the view's own drawing, without its children
    }
    EXPECT_EQ (image.getPixelAt (30, 40), juce::Colour (0xff141414u));            // header
    EXPECT_EQ (image.getPixelAt (300, 62), juce::Colour (0xff202020u));           // body
    EXPECT_EQ (image.getPixelAt (25, 150), juce::Colour (0xff2b2b2bu));           // category list
    // x is 175 here, just inside the preset list, whose left edge is at 171.
    EXPECT_EQ (image.getPixelAt ((int) (listWidth * 0.4 + 40), 150), juce::Colour (0xff2b2b2bu)); // preset list
    EXPECT_LT (image.getPixelAt (2, 135).getAlpha(), 40);                          // shadow outside the edge
    EXPECT_EQ (image.getPixelAt (11, 135), juce::Colour (52, 52, 52));             // the border
}
} // namespace harvelin::presets::test

namespace harvelin::presets::test
{
TEST_F (PresetManagerViewTest, DeleteRemovesThePresetChosenByItsFileWhenARescanMovesIt)
{
    writeStandardSet();
    build();
    view->showCategory (2);
    clickCentre (view->bar);
    clickCentre (view->presetList.getItem (1)->deleteButton); // "Other", preset 1

    // A rescan puts another preset in front of it: "Other" is preset 2 now.
    writePreset (user ("Aaa"));
    // The new file becomes known to the library here and to the rows with the next line, while the
    // delete question stays open.
    library->loadCategory (2);
    view->showCategory (2);
    ASSERT_EQ (rowNames (view->presetList), (Names { "Aaa", "Mine", "Other" }));

    clickCentre (view->dialogue.deleteButton);
    ASSERT_EQ (delegate->deletes.size(), 1u);
    // The question was asked for (2, 1), and that place now belongs to "Mine". Going by the index
    // would delete the wrong preset, so the view looks up where the file is listed now.
    EXPECT_EQ (delegate->deletes[0], std::make_pair (2, 2));
    EXPECT_FALSE (user ("Other").existsAsFile());
    EXPECT_TRUE (user ("Aaa").existsAsFile());
    EXPECT_TRUE (user ("Mine").existsAsFile());
    EXPECT_EQ (rowNames (view->presetList), (Names { "Aaa", "Mine" }));

    // A preset whose file went away meanwhile deletes nothing.
    clickCentre (view->presetList.getItem (0)->deleteButton); // "Aaa"
    user ("Aaa").deleteFile();
    // After this scan "Mine" has moved up to index 0, the place "Aaa" had when the question was
    // asked. The confirmation must not fall on it.
    library->loadCategory (2);
    clickCentre (view->dialogue.deleteButton);
    EXPECT_EQ (delegate->deletes.size(), 1u);
    EXPECT_TRUE (user ("Mine").existsAsFile());
    // The test did not call showCategory() after the scan, so the view has updated its rows on its
    // own.
    EXPECT_EQ (rowNames (view->presetList), (Names { "Mine" }));
}

TEST_F (PresetManagerViewTest, AFailedSaveTellsTheMusicianAndChangesNoFile)
{
    writeStandardSet();
    build();
    clickCentre (view->bar);
    const auto mine = readBytes (user ("Mine"));
    // A folder in the way of the file the preset would be written to.
    ASSERT_TRUE (user ("Blocked").createDirectory());

    clickCentre (view->panel.saveAsButton);
    view->saveAs.textInput.setText ("Blocked", false);
    view->saveAs.validateName();
    ASSERT_TRUE (view->saveAs.saveButton.enabled);
    clickCentre (view->saveAs.saveButton);

    // The save-as is closed even though the save failed, and the message takes its place.
    EXPECT_EQ (view->saveAs.getParentComponent(), nullptr);
    EXPECT_EQ (view->dialogue.getParentComponent(), view.get());
    EXPECT_TRUE (view->dialogue.isShowingMessage());
    EXPECT_EQ (view->dialogue.titleLabel.getText(), PresetManagerView::saveFailedTitle);
    EXPECT_TRUE (user ("Blocked").isDirectory());
    EXPECT_EQ (readBytes (user ("Mine")), mine);
    // A failed save must not become the current preset: library and bar still say "Default".
    EXPECT_EQ (library->getCurrentPreset().name, "Default");
    EXPECT_EQ (view->bar.getPreset().name, "Default");
    clickCentre (view->dialogue.okButton);
    EXPECT_EQ (view->dialogue.getParentComponent(), nullptr);
    EXPECT_TRUE (view->isOpen());
}

TEST_F (PresetManagerViewTest, AfterASaveTheListsShowThePresetWithoutReopening)
{
    writeStandardSet();
    selectCategory = "User Presets";
    selectPreset = "Mine";
    build();
    clickCentre (view->bar);

    // Save as into the user folder, while it is the category shown.
    clickCentre (view->panel.saveAsButton);
    view->saveAs.textInput.setText ("Newest", false);
    view->saveAs.validateName();
    clickCentre (view->saveAs.saveButton);
    EXPECT_EQ (rowNames (view->presetList), (Names { "Mine", "Newest", "Other" }));
    // "Newest" is sorted between "Mine" and "Other", and the mark follows the new current preset
    // to row 1.
    EXPECT_EQ (selectedRow (view->presetList), 1);

    // Save over the current one: still listed, still marked.
    clickCentre (view->panel.saveButton);
    EXPECT_EQ (rowNames (view->presetList), (Names { "Mine", "Newest", "Other" }));
    EXPECT_EQ (selectedRow (view->presetList), 1);
    EXPECT_TRUE (view->isOpen());
}
} // namespace harvelin::presets::test
