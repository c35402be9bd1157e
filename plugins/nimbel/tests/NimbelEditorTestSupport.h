#pragma once

// What the tests of Nimbel's editor and widgets share: the packed asset archive and a delegate that
// records what the controls report.

#include "NimbelAudioProcessor.h"

#include <ComponentTestEvents.h>
#include <EditorSnapshot.h>
#include <HostRecorder.h>
#include <HVParameterDelegate.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace nimbel::test
{
namespace ts = harvelin::testsupport;
using harvelin::parameter_widgets::HVParameterComponent;

/** The asset archive the build packs for the product. */
inline juce::File packedArchive()
{
    return juce::File (NIMBEL_TEST_ARCHIVE);
}

/** A control's delegate that records every report as text ("b1 v1 e1"), the values reported and
    the parameters entered and left; it answers getValue and getDefaultValue from its maps. */
struct RecordingDelegate : harvelin::parameter_widgets::HVParameterDelegate
{
    void valueChanged (HVParameterComponent*, int index, float value) override
    {
        add ('v', index);
        values.push_back (value);
    }
    void mouseEntered (HVParameterComponent*, int index) override { entered.push_back (index); }
    void mouseExited (HVParameterComponent*, int index) override { exited.push_back (index); }
    void beginGesture (HVParameterComponent*, int index) override { add ('b', index); }
    void endGesture (HVParameterComponent*, int index) override { add ('e', index); }
    float getDefaultValue (int index) override { return defaults.count (index) ? defaults[index] : 0.0f; }
    float getValue (int index) override { return current.count (index) ? current[index] : 0.0f; }

    void clear()
    {
        events.clear();
        values.clear();
        entered.clear();
        exited.clear();
    }

    std::string events;
    std::vector<float> values;
    std::vector<int> entered, exited;
    std::map<int, float> defaults, current;

private:
    void add (char kind, int index) { events += (events.empty() ? "" : " ") + std::string (1, kind) + std::to_string (index); }
};

using harvelin::testsupport::HostRecorder;
} // namespace nimbel::test
