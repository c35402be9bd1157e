// The preset browser in Quillon's editor: the bar on the cassette's label, the panel it opens,
// applying, saving and restoring presets, and the factory presets as the editor embeds them and
// the build installs them.

#include "QuillonEditorTestSupport.h"

#include <PresetFileFormat.h>
#include <quillon_artwork.h>
#include <widgets-callback/EmbeddedResources.h>

namespace quillon::test
{
namespace
{
namespace kit = harvelin::callback_widgets;
namespace presets = harvelin::presets;

// Presses and releases at one point, given in the component's own coordinates, so the pair counts
// as a click with no drag in between.
void click (juce::Component& c)
{
    const auto centre = c.getLocalBounds().toFloat().getCentre();
    ts::pressAt (c, centre);
    ts::releaseAt (c, centre);
}

/** The darkest grey level of the bar's text drawn over white. */
int darkestInk (presets::PMRevealButton& bar)
{
    // The ink is black with some alpha, so over white the lowest red value belongs to a pixel that
    // a glyph covers fully; antialiased edges come out lighter. With nothing drawn the result
    // stays at 255.
    const auto image = ts::paintOnly (bar, juce::Colours::white);
    int darkest = 255;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            darkest = juce::jmin (darkest, (int) image.getPixelAt (x, y).getRed());
    return darkest;
}

/** The category index of "Factory Presets". */
int factoryCategory (presets::PresetLibrary& library)
{
    const auto categories = library.getCategories();
    for (size_t i = 0; i < categories.size(); ++i)
        if (categories[i].name == "Factory Presets")
            return (int) i;
    // -1 is no valid index, so a caller that goes on to list or read presets has to check for it
    // first.
    return -1;
}

// Copies raw bytes into floats with memcpy, because an embedded resource is a char array that need
// not be aligned for float. Trailing bytes short of a whole float are dropped; 64 bytes give 16
// values.
std::vector<float> floatsOf (const void* data, size_t size)
{
    std::vector<float> values (size / 4);
    std::memcpy (values.data(), data, values.size() * 4);
    return values;
}

TEST_F (EditorFixture, TheBarShowsTheCurrentPresetInTheValidOrTheInvalidColour)
{
    auto& bar = editor->getPresetController().view.bar;
    EXPECT_EQ (bar.getPreset().name, "QUILLON");
    EXPECT_TRUE (bar.getPreset().valid);
    // Black at 0.8 over white is 51 at the glyphs' cores; at 0.5 it is 128.
    EXPECT_NEAR (darkestInk (bar), 51, 12);

    // A host state whose hashes name no preset leaves the current preset unsaved.
    juce::MemoryBlock state;
    // Builds a host state by hand: the preset-mode state first, then the two hashes as 8 more
    // bytes.
    processor.writeState (state, true);
    const juce::int32 hashes[2] = { 1, 2 };
    state.append (hashes, sizeof (hashes));
    processor.setStateInformation (state.getData(), (int) state.getSize());
    // The editor hears of a restore by message, so the bar is checked only after the queue has
    // run.
    processor.dispatchPendingMessages();
    EXPECT_FALSE (bar.getPreset().valid);
    // The two accepted ranges, 39 to 63 and 116 to 140, do not meet, so this cannot pass with the
    // valid colour.
    EXPECT_NEAR (darkestInk (bar), 128, 12);
}

TEST_F (EditorFixture, AClickOnTheBarOpensThePanelWithThePlateOverTheWholeEditor)
{
    auto& view = editor->getPresetController().view;
    click (view.bar);
    EXPECT_TRUE (view.isOpen());
    EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (100, 3, 370, 270));
    // The plate is a child of the editor, not of the panel: it has to reach beyond the panel's 370
    // x 270 to take clicks anywhere else in the window.
    EXPECT_EQ (view.backgroundPlate.getParentComponent(), editor.get());
    EXPECT_EQ (view.backgroundPlate.getBounds(), editor->getLocalBounds());
    EXPECT_EQ (view.getDisplayedCategory(), factoryCategory (processor.getPresetLibrary()));
    EXPECT_EQ (view.presetList.getNumItems(), 7);

    click (view.backgroundPlate);
    EXPECT_FALSE (view.isOpen());
}

TEST_F (EditorFixture, ARowClickAppliesThePresetAndTheFrontControlsShowItAfterOneTick)
{
    auto& view = editor->getPresetController().view;
    click (view.bar);
    const auto& preset = factoryPresets[2]; // "High Fidelity"
    // The list shows the presets in the order of factoryPresets, so index 2 must name the same
    // preset in both.
    auto* row = view.presetList.getItem (2);
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->getName(), "High Fidelity");
    click (*row);

    // The state is a run of floats in parameter order, so values[i] is what parameter i must hold.
    const auto state = makeFactoryPresetState (preset);
    const auto values = floatsOf (state.getData(), state.getSize());
    for (int i = 0; i < numParameters; ++i)
        EXPECT_FLOAT_EQ (value (i), values[(size_t) i]) << i;
    EXPECT_EQ (view.bar.getPreset().name, "High Fidelity");

    // The click has already changed the parameters and the bar; the controls take over the new
    // values in this tick.
    editor->update();
    for (auto* control : editor->getSyncedControls())
        EXPECT_FLOAT_EQ (control->getValue(), values[(size_t) control->getParameterIndex()]) << control->getParameterIndex();
}

TEST_F (EditorFixture, SaveAsWritesAFileWhosePayloadIsThePresetModeState)
{
    // Moves one front and one back-panel parameter, so the saved state carries edits from both
    // panels.
    set (inputGainIndex, 0.6f);
    set (headTiltIndex, 0.3f);
    auto& view = editor->getPresetController().view;
    click (view.bar);
    click (view.panel.saveAsButton);
    ASSERT_EQ (view.saveAs.getParentComponent(), &view);
    // The false keeps the text change silent, so the name is validated by hand before Save is
    // clicked.
    view.saveAs.textInput.setText ("Hot Chrome", false);
    view.saveAs.validateName();
    click (view.saveAs.saveButton);

    const auto file = processor.getPresetLibrary().getUserFolder().getChildFile ("Hot Chrome.qulpreset");
    ASSERT_TRUE (file.existsAsFile());
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    juce::MemoryBlock expected;
    processor.writeState (expected, true);
    // A preset file is 16 leading bytes followed by the state. The size is asserted first so that
    // the comparison below stays inside both buffers.
    ASSERT_EQ (bytes.getSize(), 16 + expected.getSize());
    EXPECT_EQ (std::memcmp (static_cast<const char*> (bytes.getData()) + 16, expected.getData(), expected.getSize()), 0);
    EXPECT_EQ (view.bar.getPreset().name, "Hot Chrome");
    // The list shows it at once, marked.
    auto* row = view.presetList.getItem (0);
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->getName(), "Hot Chrome");
    EXPECT_TRUE (row->isSelected());
}

TEST_F (EditorFixture, AHostRestoreWhileTheEditorIsOpenShowsTheRestoredPresetOnceTheMessageArrives)
{
    auto& library = processor.getPresetLibrary();
    const int category = factoryCategory (library);
    ASSERT_TRUE (library.selectPresetByName ("Factory Presets", "LAC"));
    juce::MemoryBlock lac;
    processor.getStateInformation (lac);
    ASSERT_TRUE (library.selectPresetByName ("Factory Presets", "QUILLON"));
    // Delivers what the two selections queued, so that the checks around the restore see the
    // effect of setStateInformation alone.
    processor.dispatchPendingMessages();
    auto& bar = editor->getPresetController().view.bar;
    EXPECT_EQ (bar.getPreset().name, "QUILLON");

    processor.setStateInformation (lac.getData(), (int) lac.getSize());
    EXPECT_EQ (bar.getPreset().name, "QUILLON"); // not yet: the editor hears of it asynchronously
    processor.dispatchPendingMessages();
    EXPECT_EQ (bar.getPreset().name, "LAC");
    EXPECT_EQ (editor->getPresetController().view.getDisplayedCategory(), category);
}

//==============================================================================
TEST (QuillonFactoryPresets, TheEmbeddedStatesAreThePayloadsOfTheInstalledFiles)
{
    // Declared before the processor, and so destroyed after it: the folder outlives the processor
    // that was built on it.
    FactoryDataFolder data;
    QuillonAudioProcessor processor (data.folder);
    auto& library = processor.getPresetLibrary();
    const int category = factoryCategory (library);
    ASSERT_GE (category, 0);
    const auto listed = library.getPresets (category);

    struct Row
    {
        const char* resource;
        const char* name;
    };
    // In the order the library lists them, since the loop pairs listed[i] with rows[i]. A new
    // factory preset needs its row at its listed place, not just at the end.
    const Row rows[] = {
        { "default_qul", "QUILLON" }, { "freestyle_qul", "Freestyle" }, { "high_fidelity_qul", "High Fidelity" },
        { "LAC_qul", "LAC" },         { "palmers_qul", "Palmers" },     { "portapro_qul", "Portapro" },
        { "track1_qul", "Track 1" },
    };
    // Stops here on a mismatch, because the loop indexes rows with the length of listed.
    ASSERT_EQ (listed.size(), std::size (rows));
    for (size_t i = 0; i < listed.size(); ++i)
    {
        EXPECT_EQ (listed[i].name, rows[i].name) << i;
        int size = 0;
        const char* embedded = resources::getNamedResource (rows[i].resource, size);
        ASSERT_NE (embedded, nullptr) << rows[i].resource;
        ASSERT_EQ (size, 64) << rows[i].resource;
        const auto payload = library.readPresetData (category, (int) i);
        ASSERT_TRUE (payload.has_value()) << rows[i].name;
        ASSERT_EQ (payload->getSize(), 64u);
        EXPECT_EQ (std::memcmp (payload->getData(), embedded, 64), 0) << rows[i].resource;
        // Written as a conjunction, this rejects NaN too: both comparisons are false for it.
        for (const float v : floatsOf (embedded, 64))
            EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << rows[i].resource;
    }

    // "QUILLON", the default, holds the table defaults.
    int size = 0;
    // The loop below reads one float per parameter, so numParameters must not exceed the 16 values
    // that 64 bytes hold.
    const auto defaults = floatsOf (resources::getNamedResource ("default_qul", size), 64);
    for (int i = 0; i < numParameters; ++i)
        EXPECT_FLOAT_EQ (defaults[(size_t) i], defaultNormalisedValue (i)) << i;
    EXPECT_EQ (library.getCurrentPreset().name, "QUILLON");
}
} // namespace
} // namespace quillon::test
