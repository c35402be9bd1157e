#pragma once

// What Quillon's editor tests share: a processor on a temporary data folder that holds the
// factory presets, its editor, a host's view of the parameter changes and gestures, and a play
// head whose transport the test starts and stops.

#include "QuillonAudioProcessor.h"
#include "QuillonFactoryPresets.h"
#include "ui/QuillonAudioProcessorEditor.h"

#include <ComponentTestEvents.h>
#include <EditorSnapshot.h>
#include <HostRecorder.h>
#include <UniqueTemporaryFolder.h>

#include <gtest/gtest.h>

#include <memory>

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

using HostRecorder = ts::HostRecorder;
} // namespace quillon::test
