/*
 * Drives the preset controller through a real library on a temporary folder, an in-memory editor
 * and file dialogues that wait for the test to answer them. A test calls build(), clicks the view
 * or calls the controller, then looks at the payloads the provider was handed, the files on disk
 * and what the view shows. An import or export continues in its callback, so its outcome is
 * checked after the test has invoked the stored request. The request list is shared with the
 * fixture and outlives the controller, which lets a late answer be tested.
 */
#include "BrowserTestSupport.h"
#include "PresetManagerController.h"
#include "PresetTestFiles.h"

#include <gtest/gtest.h>

namespace harvelin::presets::test
{
namespace
{
    /** The editor's part: the parent component and the processor's state. */
    struct Provider : PresetManagerController::PresetDataProvider
    {
        // A JUCE component starts with an empty size, so the editor needs bounds before anything
        // can be laid over it or clicked in it.
        Provider() { editor.setBounds (0, 0, 600, 400); }

        // Built from state at each call, so an export holds whatever state contains at that
        // moment.
        juce::MemoryBlock getPresetState() override { return toBlock (state); }
        void setPresetState (const void* data, int size) override
        {
            const auto* begin = static_cast<const std::uint8_t*> (data);
            // The bytes are copied because the pointer belongs to the caller. One entry per call
            // lets a test tell "applied once" from "applied twice" or "not at all".
            applied.emplace_back (begin, begin + size);
        }
        juce::Component& getPresetManagerParent() override { return editor; }
        juce::Component& getPresetManagerOverlayParent() override { return editor; }

        juce::Component editor;
        Bytes state = makePayload (52, 90);
        std::vector<Bytes> applied;
    };

    /** Dialogues answered by the test, whenever it likes. */
    struct Dialogues : PresetFileDialogues
    {
        struct Request
        {
            bool save;
            juce::String title, pattern;
            Callback callback;
        };

        void chooseFileToOpen (const juce::String& title, const juce::String& pattern, Callback c) override
        {
            // Nothing is answered here: the callback is stored, and the test invokes it later with
            // a file, or with an empty juce::File for a cancelled dialogue.
            requests->push_back ({ false, title, pattern, std::move (c) });
        }
        void chooseFileToSave (const juce::String& title, const juce::String& pattern, Callback c) override
        {
            requests->push_back ({ true, title, pattern, std::move (c) });
        }

        // Held by shared pointer because the controller owns the dialogues. A test that keeps its
        // own copy can still reach the callbacks after both are destroyed.
        std::shared_ptr<std::vector<Request>> requests = std::make_shared<std::vector<Request>>();
    };

    class PresetManagerControllerTest : public ::testing::Test
    {
    protected:
        juce::File data() const { return folder.folder; }
        juce::File user (const juce::String& name) const
        {
            return data().getChildFile ("User Presets").getChildFile (name + ".sarvopreset");
        }
        // Takes the name with its extension, unlike user(), which appends it. Files here lie
        // beside the two preset folders and so are not part of a category.
        juce::File outside (const juce::String& name) const { return data().getChildFile ("Elsewhere").getChildFile (name); }

        /** Sarvo's presets: 0 General: Default, Dirty; 1 User Presets: Mine. */
        void build()
        {
            // The numbers in front order the files and do not show in the names:
            // "01_General/01_Default" becomes category "General", preset "Default". The payload
            // seeds 1, 2 and 3 tell the three presets apart once they are applied.
            writeBytes (data().getChildFile ("Factory Presets/01_General/01_Default.sarvopreset"),
                        makeFile (sarvoCode, makePayload (52, 1)));
            writeBytes (data().getChildFile ("Factory Presets/01_General/02_Dirty.sarvopreset"),
                        makeFile (sarvoCode, makePayload (52, 2)));
            writeBytes (user ("Mine"), makeFile (sarvoCode, makePayload (52, 3)));
            // An export into a folder that does not exist fails, so the target folder is made
            // beforehand.
            data().getChildFile ("Elsewhere").createDirectory();

            library = std::make_unique<PresetLibrary> (sarvoSettings(), data());
            // The selection is made before the controller exists, so that it starts with a valid
            // current preset.
            library->selectPresetByName ("General", "Default");
            auto d = std::make_unique<Dialogues>();
            // The list has to be fetched before d is moved into the controller, as d is null
            // afterwards.
            requests = d->requests;
            controller = std::make_unique<PresetManagerController> (*library, provider, PresetManagerStyle(), std::move (d));
            // The bar is placed in the editor by its host, apart from the view, and has its own
            // bounds.
            provider.editor.addAndMakeVisible (controller->view.bar);
            controller->view.bar.setBounds (10, 10, 200, 20);
            controller->view.setBounds (20, 20, 370, 310);
            controller->showCurrentCategory();
        }

        PresetManagerView& view() { return controller->view; }

        void openPanel() { clickCentre (view().bar); }

        TemporaryFolder folder;
        Provider provider;
        std::unique_ptr<PresetLibrary> library;
        std::shared_ptr<std::vector<Dialogues::Request>> requests;
        // Declared last and therefore destroyed first, while the library and the provider it was
        // given by reference are still alive.
        std::unique_ptr<PresetManagerController> controller;
    };
} // namespace

TEST_F (PresetManagerControllerTest, ARowClickAppliesThePresetsPayloadAndSelectsIt)
{
    build();
    EXPECT_EQ (view().getDisplayedCategory(), 0);
    clickCentre (*view().presetList.getItem (1));
    ASSERT_EQ (provider.applied.size(), 1u);
    EXPECT_EQ (provider.applied[0], makePayload (52, 2)); // header removed
    EXPECT_EQ (library->getCurrentPreset().name, "Dirty");
    EXPECT_EQ (view().bar.getPreset().name, "Dirty");

    // Category 0 has two presets, so index 5 is past its end, and -1 is no category. Both are
    // refused before anything reaches the provider, whose count stays at 1.
    EXPECT_FALSE (controller->loadPreset (0, 5));
    EXPECT_FALSE (controller->loadPreset (-1, 0));
    EXPECT_EQ (provider.applied.size(), 1u);
}

TEST_F (PresetManagerControllerTest, ImportingARawStateAppliesItAndNamesItAfterTheFile)
{
    build();
    openPanel();
    clickCentre (view().panel.loadButton);
    ASSERT_EQ (requests->size(), 1u);
    EXPECT_FALSE ((*requests)[0].save);
    EXPECT_EQ ((*requests)[0].title, "Import Preset");
    EXPECT_EQ ((*requests)[0].pattern, "*.sarvopreset");
    EXPECT_TRUE (view().isOpen()); // while the dialogue is up

    // The file is a bare 52-byte state without a header, and it is accepted at that length. The
    // name loses its extension and the remaining dot: "Live.Set.sarvopreset" is shown as
    // "LiveSet".
    const auto file = writeBytes (outside ("Live.Set.sarvopreset"), makePayload (52, 7));
    (*requests)[0].callback (file);
    ASSERT_EQ (provider.applied.size(), 1u);
    EXPECT_EQ (provider.applied[0], makePayload (52, 7));
    EXPECT_EQ (view().bar.getPreset().name, "LiveSet");
    // An imported state has no place in the library, so it counts as not valid, cannot be saved
    // over and marks no row.
    EXPECT_FALSE (view().bar.getPreset().valid);
    EXPECT_FALSE (view().panel.saveButton.enabled);
    for (int i = 0; i < view().presetList.getNumItems(); ++i)
        EXPECT_FALSE (view().presetList.getItem (i)->isSelected());
    EXPECT_FALSE (view().isOpen());
}

TEST_F (PresetManagerControllerTest, ImportingAnotherProductsFileAppliesNothingAndClosesThePanel)
{
    build();
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    // The first case has the payload length Sarvo accepts, so it is the product code in the header
    // that rules it out. The second is one byte short of a raw state, and the third has no bytes.
    for (const auto& c : { Case { "Lumeno.sarvopreset", makeFile (lumenoCode, makePayload (52)) },
                           Case { "Short.sarvopreset", makePayload (51) },
                           Case { "Empty.sarvopreset", Bytes {} } })
    {
        // Each refused import closes the panel, so it is opened again for the next case.
        openPanel();
        controller->importPreset();
        // Requests pile up over the loop; the newest is the one just asked for.
        requests->back().callback (writeBytes (outside (c.name), c.bytes));
        EXPECT_TRUE (provider.applied.empty()) << c.name;
        EXPECT_EQ (view().bar.getPreset().name, "Default") << c.name;
        EXPECT_TRUE (view().bar.getPreset().valid) << c.name;
        EXPECT_FALSE (view().isOpen()) << c.name;
    }
}

TEST_F (PresetManagerControllerTest, CancellingTheImportLeavesThePanelOpen)
{
    build();
    openPanel();
    controller->importPreset();
    // An empty juce::File stands for a cancelled dialogue. Unlike a refused file, it leaves the
    // panel open.
    requests->back().callback (juce::File());
    EXPECT_TRUE (view().isOpen());
    EXPECT_TRUE (provider.applied.empty());
}

TEST_F (PresetManagerControllerTest, ExportWritesHeaderAndStateReplacingAnExistingFile)
{
    build();
    openPanel();
    // The target already holds ten other bytes. The exact comparison below fails if the export
    // appends to them or leaves some behind.
    const auto target = writeBytes (outside ("Out.sarvopreset"), makePayload (10));

    clickCentre (view().panel.exportButton);
    ASSERT_EQ (requests->size(), 1u);
    EXPECT_TRUE ((*requests)[0].save);
    EXPECT_EQ ((*requests)[0].title, "Export Preset");
    EXPECT_EQ ((*requests)[0].pattern, "*.sarvopreset");
    (*requests)[0].callback (target);
    EXPECT_EQ (readBytes (target), makeFile (sarvoCode, provider.state));
    EXPECT_TRUE (view().isOpen());

    // A name typed without extension gets the product's.
    controller->exportPreset();
    requests->back().callback (outside ("Bare"));
    EXPECT_FALSE (outside ("Bare").exists());
    EXPECT_EQ (readBytes (outside ("Bare.sarvopreset")), makeFile (sarvoCode, provider.state));

    // Cancelled: nothing written.
    const auto before = data().getChildFile ("Elsewhere").getNumberOfChildFiles (juce::File::findFiles);
    controller->exportPreset();
    requests->back().callback (juce::File());
    EXPECT_EQ (data().getChildFile ("Elsewhere").getNumberOfChildFiles (juce::File::findFiles), before);
}

TEST_F (PresetManagerControllerTest, ADialogueAnsweredAfterTheControllerIsGoneDoesNothing)
{
    build();
    controller->importPreset();
    controller->exportPreset();
    // Destroys the controller between question and answer. The callbacks live on in the shared
    // list, so they must notice by themselves that their controller is gone.
    controller.reset();
    (*requests)[0].callback (writeBytes (outside ("Late.sarvopreset"), makePayload (52)));
    (*requests)[1].callback (outside ("Late2.sarvopreset"));
    // The late import file has an acceptable length, so an empty list here means the answer was
    // ignored, not that the file was refused.
    EXPECT_TRUE (provider.applied.empty());
    EXPECT_FALSE (outside ("Late2.sarvopreset").exists());
}

TEST_F (PresetManagerControllerTest, DeletingAUserPresetRemovesItsFileAndReshowsTheCategory)
{
    build();
    view().showCategory (1);
    controller->deletePreset (1, 0);
    EXPECT_FALSE (user ("Mine").exists());
    // "Mine" was the one user preset, so the category is shown again with no rows.
    EXPECT_EQ (view().presetList.getNumItems(), 0);

    controller->deletePreset (0, 0); // factory: refused
    EXPECT_TRUE (data().getChildFile ("Factory Presets/01_General/01_Default.sarvopreset").exists());
}

TEST_F (PresetManagerControllerTest, AReloadMessageListsNewUserFilesAndAPresetTextIsApplied)
{
    build();
    writeBytes (user ("Added"), makeFile (sarvoCode, makePayload (52, 4)));
    // The message "r" makes the library scan again and the view move from category 0 to the user
    // category. "Added" sorts before "Mine" and takes row 0.
    controller->presetChangeReceived ("r");
    EXPECT_EQ (view().getDisplayedCategory(), 1);
    ASSERT_EQ (view().presetList.getNumItems(), 2);
    EXPECT_EQ (view().presetList.getItem (0)->getName(), "Added");

    const auto file = makeFile (sarvoCode, makePayload (52, 11));
    // Any other text is read as a whole preset file in Base64, header included; the payload
    // arrives without the header. The count of 1 also shows that the reload applied nothing.
    controller->presetChangeReceived (juce::Base64::toBase64 (file.data(), file.size()));
    ASSERT_EQ (provider.applied.size(), 1u);
    EXPECT_EQ (provider.applied[0], makePayload (52, 11));
    EXPECT_EQ (view().bar.getPreset().name, "** Imported **");
    EXPECT_FALSE (view().bar.getPreset().valid);

    const auto foreign = makeFile (lumenoCode, makePayload (52));
    // Three texts that must be ignored: one that does not decode, an empty one, and one that
    // decodes to a file with another product's code.
    for (const auto& message : { juce::String ("not base64 at all!"), juce::String(),
                                 juce::Base64::toBase64 (foreign.data(), foreign.size()) })
        controller->presetChangeReceived (message);
    EXPECT_EQ (provider.applied.size(), 1u);
}

TEST_F (PresetManagerControllerTest, ShowCurrentCategoryFollowsTheLibrary)
{
    build();
    // The library is changed behind the controller's back; the view follows when
    // showCurrentCategory() is called.
    library->selectPreset (1, 0);
    controller->showCurrentCategory();
    EXPECT_EQ (view().getDisplayedCategory(), 1);
    EXPECT_EQ (view().bar.getPreset().name, "Mine");
    EXPECT_TRUE (view().panel.saveButton.enabled);
}
} // namespace harvelin::presets::test

namespace harvelin::presets::test
{
TEST (PresetManagerControllerDefaults, BuildsWithTheFrameworksDialoguesAndAnEmptyLibrary)
{
    Provider provider;
    // An empty juce::File gives the library no folder to scan. The user category is listed all the
    // same, and the current preset is a placeholder name.
    PresetLibrary library (lumenoSettings(), juce::File());
    PresetManagerController controller (library, provider, PresetManagerStyle());
    controller.showCurrentCategory();
    EXPECT_EQ (controller.view.categoryList.getNumItems(), 1); // the user category
    EXPECT_EQ (controller.view.presetList.getNumItems(), 0);
    EXPECT_EQ (controller.view.bar.getPreset().name, "missing preset");
}
} // namespace harvelin::presets::test

namespace harvelin::presets::test
{
TEST_F (PresetManagerControllerTest, AFailedExportTellsTheMusicianAndLeavesTheOldFile)
{
    build();
    openPanel();
    const auto old = writeBytes (outside ("Kept.sarvopreset"), makePayload (10));
    // A folder that carries a preset file's name, so the path exists but cannot be written as a
    // file.
    ASSERT_TRUE (outside ("Taken.sarvopreset").createDirectory());

    struct Case
    {
        const char* what;
        juce::File target;
    };
    const Case cases[] = {
        { "a folder that does not exist", data().getChildFile ("Nowhere/Out.sarvopreset") },
        { "a name taken by a folder", outside ("Taken.sarvopreset") },
    };
    for (const auto& c : cases)
    {
        controller->exportPreset();
        requests->back().callback (c.target);
        EXPECT_EQ (view().dialogue.getParentComponent(), &view()) << c.what;
        EXPECT_TRUE (view().dialogue.isShowingMessage()) << c.what;
        EXPECT_EQ (view().dialogue.titleLabel.getText(), PresetManagerView::exportFailedTitle) << c.what;
        EXPECT_TRUE (view().dialogue.okButton.isVisible() && ! view().dialogue.deleteButton.isVisible()) << c.what;
        // OK takes the dialogue out of the view, so the next case has to bring it back for its own
        // checks to pass.
        clickCentre (view().dialogue.okButton);
        EXPECT_EQ (view().dialogue.getParentComponent(), nullptr) << c.what;
    }
    // A failed export must not create the folders on the way to its target.
    EXPECT_FALSE (data().getChildFile ("Nowhere").exists());
    EXPECT_TRUE (outside ("Taken.sarvopreset").isDirectory());
    EXPECT_EQ (readBytes (old), makePayload (10));
    EXPECT_TRUE (view().isOpen());

    // A delete confirmation after a message has its two buttons again.
    view().showCategory (1);
    clickCentre (view().presetList.getItem (0)->deleteButton);
    EXPECT_FALSE (view().dialogue.isShowingMessage());
    EXPECT_TRUE (view().dialogue.deleteButton.isVisible() && view().dialogue.cancelButton.isVisible());
}

TEST_F (PresetManagerControllerTest, ADamagedPresetIsRefusedAndTheBarSaysSoWhileThePresetThatPlaysStays)
{
    build();
    // A file of the category that is no preset of this product: damaged on disk after the scan.
    writeBytes (data().getChildFile ("Factory Presets/01_General/02_Dirty.sarvopreset"), makePayload (7));
    openPanel();
    // The library still lists "Dirty" from its scan, so the row can be clicked, and the seven
    // bytes are refused when the file is read.
    clickCentre (*view().presetList.getItem (1));
    EXPECT_TRUE (provider.applied.empty());
    EXPECT_EQ (library->getCurrentPreset().name, "Default");
    EXPECT_EQ (view().bar.getPreset().name, "Default");
    // The notice is kept apart from the preset: getPreset() still names the one that plays while
    // the bar draws the refusal.
    EXPECT_EQ (view().bar.getNotice(), PresetManagerView::refusedPresetNotice ("Dirty"));
    EXPECT_TRUE (view().presetList.getItem (0)->isSelected());
    EXPECT_FALSE (view().presetList.getItem (1)->isSelected());

    // The notice is drawn in the invalid colour; the next preset shown ends it.
    PresetManagerStyle style;
    const auto image = paintComponent (view().bar, juce::Colours::black);
    // No pixel in the valid colour means the preset's name is not drawn beside the notice.
    EXPECT_EQ (countPixels (image, image.getBounds(), style.textColourValid, 10), 0);
    EXPECT_GT (countPixels (image, image.getBounds(), style.textColourInvalid, 10), 0);
    clickCentre (*view().presetList.getItem (0));
    view().showCategory (2 - 1);
    // Returns from the user category to the library's current preset. Showing a preset is what
    // clears the notice.
    controller->showCurrentCategory();
    EXPECT_TRUE (view().bar.getNotice().isEmpty());
    EXPECT_EQ (view().bar.getPreset().name, "Default");
}
} // namespace harvelin::presets::test
