// Marvon's editor as a buyer first sees it: at defaults ("Small Complex Room", zoomed in), and
// after program 0 ("Bright Ambience", 49 taps at a wider zoom) with a band of taps selected and
// dragged; written to the build folder's screenshots/.

#include "MarvonAudioProcessor.h"
#include "ui/MarvonAudioProcessorEditor.h"

#include <ComponentTestEvents.h>
#include <EditorSnapshot.h>

#include <gtest/gtest.h>

namespace marvon
{
namespace
{
namespace ts = harvelin::testsupport;
using Snapshot = ts::EditorSnapshot<MarvonAudioProcessor, MarvonAudioProcessorEditor>;

TEST (MarvonEditorSnapshot, AtDefaults)
{
    Snapshot snapshot;
    ASSERT_NE (snapshot.editor, nullptr);
    snapshot.feed (ts::sineSignal (0.4f, 440.0, snapshot.sampleRate), 4800);
    snapshot.editor->update();
    const auto image = snapshot.paint();
    EXPECT_FALSE (ts::isSingleColour (image));
    EXPECT_TRUE (ts::writeScreenshot (image, "marvon-default"));
}

TEST (MarvonEditorSnapshot, BrightAmbienceWhileDraggingASelection)
{
    Snapshot snapshot;
    ASSERT_NE (snapshot.editor, nullptr);
    auto& processor = *snapshot.processor;
    auto& editor = *snapshot.editor;
    // The current program of a fresh instance is 0 (with program 5's values): choose another
    // first, as a host's program list does.
    processor.setCurrentProgram (1);
    processor.setCurrentProgram (0);
    ASSERT_EQ (processor.getProgramName (0), "Bright Ambience");
    snapshot.feed (ts::sineSignal (0.4f, 440.0, snapshot.sampleRate), 4800);
    editor.update();

    int active = 0;
    for (int k = 0; k < numTaps; ++k)
        active += DelaysView::isActive (editor.getDelaysView().getRecord (k)) ? 1 : 0;
    EXPECT_EQ (active, 49);

    // A band around the taps to the right of the centre, kept as a selection, and one of its
    // handles held by the mouse.
    auto& view = editor.getDelaysView();
    const auto bandStart = view.getLocalPoint (&editor, juce::Point<float> (720.0f, 170.0f));
    const auto bandEnd = view.getLocalPoint (&editor, juce::Point<float> (545.0f, 290.0f));
    ASSERT_LT (view.handleAt (bandStart).tap, 0);
    ts::pressAt (view, bandStart);
    ts::dragTo (view, bandEnd);
    ts::releaseAt (view, bandEnd);
    EXPECT_EQ (view.getInteraction(), DelaysView::selectionExists);
    ASSERT_FALSE (view.getSelection().empty());
    const auto& held = view.getSelection().front();
    const auto& record = view.getRecord (held.tap);
    const auto handle = held.delayHandle ? view.delayHandlePosition (record) : view.predelayHandlePosition (record);
    ts::pressAt (view, handle);
    ts::dragTo (view, handle + juce::Point<float> (4.0f, 3.0f));

    const auto image = snapshot.paint();
    EXPECT_FALSE (ts::isSingleColour (image));
    EXPECT_TRUE (ts::writeScreenshot (image, "marvon-bright-ambience"));
    ts::releaseAt (view, handle + juce::Point<float> (4.0f, 3.0f));
}
} // namespace
} // namespace marvon
