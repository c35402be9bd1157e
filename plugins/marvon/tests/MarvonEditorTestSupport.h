#pragma once

// What Marvon's editor tests share: a prepared processor with its editor, taps placed by their
// values in their units, and points given in the editor's coordinates turned into the tap map's
// (which is drawn upside down).

#include "MarvonAudioProcessor.h"
#include "ui/MarvonAudioProcessorEditor.h"

#include <ComponentTestEvents.h>
#include <EditorSnapshot.h>

#include <gtest/gtest.h>

#include <memory>

namespace marvon::test
{
namespace ts = harvelin::testsupport;

/** A tap in its units: pan -1 .. 1, times in seconds. */
struct TapValues
{
    float pan = 0.0f, highCutGain = 0.8f, feedback = 0.5f, predelay = 0.1f, delay = 0.1f, active = 1.0f, predelayGain = 0.8f;
};

struct MarvonEditorFixture : ::testing::Test
{
    static constexpr double rate = 48000.0;

    MarvonEditorFixture()
    {
        processor.setRateAndBufferSizeDetails (rate, 512);
        processor.prepareToPlay (rate, 512);
        editor = std::make_unique<MarvonAudioProcessorEditor> (processor);
    }
    ~MarvonEditorFixture() override { editor.reset(); }

    float value (int index) const { return processor.getParameterAt (index).get(); }
    /** A host's change of a normalised value. */
    void set (int index, float v) { processor.getParameterAt (index).setValueNotifyingHost (v); }
    float tapValue (int tap, int field) const { return value (tapParameter (tap, field)); }

    void setTap (int tap, const TapValues& t)
    {
        const float values[] = { t.pan, t.highCutGain, t.feedback, t.predelay, t.delay, t.active, t.predelayGain };
        for (int field = 0; field < parametersPerTap; ++field)
        {
            const int index = tapParameter (tap, field);
            set (index, parameterInfo (index).range.toNormalised (values[field]));
        }
    }
    void setAllActive (float active)
    {
        for (int k = 0; k < numTaps; ++k)
            set (tapParameter (k, tapActiveParameter), active);
    }
    /** Zoom 1.4: 567 pixels per second on the 810-pixel map. */
    void zoomOut()
    {
        set (zoomParameter, 0.0f);
        editor->update();
    }

    DelaysView& view() { return editor->getDelaysView(); }
    /** A point of the editor in the map's coordinates. */
    juce::Point<float> inView (juce::Point<float> p) { return view().getLocalPoint (editor.get(), p); }
    /** A point of the map in the editor's coordinates. */
    juce::Point<float> inEditor (juce::Point<float> p) { return editor->getLocalPoint (&view(), p); }

    // Presses, drags and releases on the map, in the map's coordinates.
    void press (juce::Point<float> p) { ts::pressAt (view(), p); }
    void dragTo (juce::Point<float> p) { ts::dragTo (view(), p); }
    void release (juce::Point<float> p) { ts::releaseAt (view(), p); }
    void drag (juce::Point<float> from, juce::Point<float> to, int steps = 1)
    {
        press (from);
        for (int i = 1; i <= steps; ++i)
            dragTo (from + (to - from) * ((float) i / (float) steps));
        release (to);
    }
    void click (juce::Component& c)
    {
        const juce::Point<float> centre ((float) c.getWidth() * 0.5f, (float) c.getHeight() * 0.5f);
        ts::pressAt (c, centre);
        ts::releaseAt (c, centre);
    }

    MarvonAudioProcessor processor;
    std::unique_ptr<MarvonAudioProcessorEditor> editor;
};
} // namespace marvon::test
