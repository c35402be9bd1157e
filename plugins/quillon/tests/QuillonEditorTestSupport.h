#pragma once

// What Quillon's editor tests share: a processor on a temporary data folder that holds the
// factory presets, its editor, a host's view of the parameter changes and gestures, and a play
// head whose transport the test starts and stops.

#include "QuillonAudioProcessor.h"
#include "QuillonFactoryPresets.h"
#include "ui/QuillonAudioProcessorEditor.h"

#include <ComponentTestEvents.h>
#include <EditorSnapshot.h>
#include <UniqueTemporaryFolder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quillon::test
{
namespace ts = harvelin::testsupport;
using Editor = QuillonAudioProcessorEditor;

/** A play head whose transport plays while `playing` is set. */
struct TestPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        return info;
    }
    bool playing = false;
};

/** The product data folder with the factory presets written as the build installs them. */
struct FactoryDataFolder
{
    FactoryDataFolder() { EXPECT_TRUE (writeFactoryPresets (temporary.folder)); }
    harvelin::testing::TemporaryFolder temporary { "quillon-editor" };
    const juce::File& folder = temporary.folder;
};

struct EditorFixture : ::testing::Test
{
    EditorFixture()
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        processor.setPlayHead (&playHead);
        editor = std::make_unique<Editor> (processor);
    }
    ~EditorFixture() override
    {
        editor.reset();
        processor.setPlayHead (nullptr);
    }

    float value (int index) const { return processor.getParameterAt (index).getValue(); }
    void set (int index, float v) { processor.getParameterAt (index).setValueNotifyingHost (v); }
    /** Runs blocks of the signal (silence when none) through the processor, as a host does. */
    void feed (int numSamples, const ts::TestSignal& signal = {}) { ts::processSignal (processor, signal, numSamples, 512); }
    /** Paints the whole editor, which lays out the parts that place themselves when painted
        (the switches' segments, the knobs' centres). */
    juce::Image paint() { return ts::paintWithChildren (*editor); }

    FactoryDataFolder data;
    QuillonAudioProcessor processor { data.folder };
    TestPlayHead playHead;
    std::unique_ptr<Editor> editor;
};

/** Every change and gesture the host would see, in order. */
struct HostRecorder : juce::AudioProcessorParameter::Listener
{
    explicit HostRecorder (QuillonAudioProcessor& p) : processor (p)
    {
        for (int i = 0; i < numParameters; ++i)
            processor.getParameterAt (i).addListener (this);
    }
    ~HostRecorder() override
    {
        for (int i = 0; i < numParameters; ++i)
            processor.getParameterAt (i).removeListener (this);
    }
    void parameterValueChanged (int index, float v) override { events.push_back ({ 'v', index, v }); }
    void parameterGestureChanged (int index, bool starting) override { events.push_back ({ starting ? 'b' : 'e', index, 0.0f }); }

    /** The events as text, values left out: "b0 v0 v0 e0". */
    std::string shape() const
    {
        std::string text;
        for (const auto& e : events)
            text += (text.empty() ? "" : " ") + std::string (1, e.kind) + std::to_string (e.index);
        return text;
    }

    /** True when every change fell inside an open gesture of its parameter, no gesture nests and
        every gesture was closed. */
    bool everyChangeInsideAGesture() const
    {
        std::vector<int> open (numParameters, 0);
        for (const auto& e : events)
        {
            auto& count = open[(size_t) e.index];
            if (e.kind == 'b' && count++ > 0)
                return false;
            if (e.kind == 'e' && count-- == 0)
                return false;
            if (e.kind == 'v' && count == 0)
                return false;
        }
        return std::all_of (open.begin(), open.end(), [] (int c) { return c == 0; });
    }

    struct Event
    {
        char kind;
        int index;
        float value;
    };
    QuillonAudioProcessor& processor;
    std::vector<Event> events;
};
} // namespace quillon::test
