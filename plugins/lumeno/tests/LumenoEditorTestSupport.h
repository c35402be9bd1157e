#pragma once

// What the tests of Lumeno's editor share: a prepared processor on a data folder of the test's own
// with the factory presets written into it, and its editor on the asset archive the build packs
// (or none).

#include "LumenoAudioProcessor.h"
#include "LumenoFactoryPresets.h"
#include "LumenoViewTestSupport.h"
#include "ui/LumenoAudioProcessorEditor.h"

#include <HostRecorder.h>
#include <ProcessorHarness.h>
#include <UniqueTemporaryFolder.h>

#include <memory>

namespace lumeno::test
{
using Editor = LumenoAudioProcessorEditor;

struct FolderWithFactoryPresets
{
    FolderWithFactoryPresets() { EXPECT_TRUE (writeFactoryPresets (temporary.folder)); }
    harvelin::testing::TemporaryFolder temporary;
};

struct EditorRig
{
    explicit EditorRig (int outputChannels = 2, bool withArchive = true)
        : processor (std::make_unique<LumenoAudioProcessor> (presets.temporary.folder))
    {
        harvelin::testsupport::prepare (*processor, 48000.0, 512,
                                        harvelin::testsupport::mainBuses (outputChannels, outputChannels));
        editor = std::make_unique<Editor> (*processor, withArchive ? packedArchive() : juce::File());
    }
    ~EditorRig() { editor.reset(); }

    float value (int index) const { return processor->getParameterAt (index).getValue(); }
    void hostSet (int index, float v) { processor->getParameterAt (index).setValueNotifyingHost (v); }
    void tick() { editor->timerCallback(); }
    /** Delivers the processor's change messages, as the message loop does. */
    void deliverChangeMessages() { processor->dispatchPendingMessages(); }
    pw::HVParameterComponent& control (int index) { return *editor->getControlFor (index); }

    FolderWithFactoryPresets presets;
    std::unique_ptr<LumenoAudioProcessor> processor;
    std::unique_ptr<Editor> editor;
};
} // namespace lumeno::test
