#pragma once

// Quillon's window, 667 x 300 and not resizable: the cassette with its turning reels and the
// current preset's name on its label, two needle meters, three image knobs, three drawn knobs and
// two three-position switches on the front; a flip button turns the deck over to the back panel
// (EQ, crossbleed, noise and head tilt). The editor embeds the preset browser and is its data
// provider.
//
// Controls report to the editor (HVUICallback), which sets the processor's parameters with host
// notification inside change gestures. It counts the open gestures per parameter and passes only
// the outermost begin and end to the host; a change that arrives with none open (a wheel step, a
// knob's double-click reset) goes out as a gesture of its own. A 16 ms timer turns the reels
// while the host plays, reads the engine's output peaks (relaxed atomics, no lock), shows every
// parameter's value in its control and fades the value read-outs.
//
// Message thread only.

#include "QuillonParameters.h"
#include "ui/QuillonView.h"
#include "ui/SettingsView.h"
#include "ui/VUMeterView.h"

#include <PresetManagerController.h>
#include <widgets-callback/EmbeddedResources.h>
#include <widgets-callback/HVChangeView.h>
#include <widgets-callback/HVImageKnob.h>
#include <widgets-callback/HVKnob.h>
#include <widgets-callback/HVUICallback.h>
#include <widgets-callback/ThreeSwitch.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

namespace quillon
{
class QuillonAudioProcessor;

class QuillonAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public harvelin::presets::PresetManagerController::PresetDataProvider,
                                    public harvelin::callback_widgets::HVUICallback,
                                    private juce::Timer,
                                    public juce::ChangeListener
{
public:
    using EComponent = harvelin::callback_widgets::EComponent;
    using ResourceLookup = harvelin::callback_widgets::ResourceLookup;

    static constexpr int editorWidth = 667, editorHeight = 300;
    static constexpr int timerIntervalMs = 16;
    static constexpr float dimmedNoiseAlpha = 0.6f;

    /** The editor of processor, its images and fonts found through Quillon's resource table.
        lookup: another table (tests pass one that finds nothing); null finds nothing.
        dialogues: the preset browser's import and export file dialogues (the framework's when
        none are given). */
    explicit QuillonAudioProcessorEditor (QuillonAudioProcessor& processor);
    QuillonAudioProcessorEditor (QuillonAudioProcessor& processor, ResourceLookup lookup,
                                 std::unique_ptr<harvelin::presets::PresetFileDialogues> dialogues = nullptr);
    ~QuillonAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;

    // PresetDataProvider
    juce::MemoryBlock getPresetState() override;
    void setPresetState (const void* data, int size) override;
    juce::Component& getPresetManagerParent() override { return *this; }
    juce::Component& getPresetManagerOverlayParent() override { return *this; }

    // HVUICallback
    void valueChanged (EComponent* source, int parameterIndex, float newValue) override;
    void mousePressed (EComponent* source, int parameterIndex, juce::Point<float> centre) override;
    void mouseReleased (EComponent* source, int parameterIndex) override;
    juce::String getParameterLabel (int parameterIndex) override;
    float getDefaultValue (int parameterIndex) override;
    float getValue (int parameterIndex) override;
    void beginGesture (EComponent* source, int parameterIndex) override;
    void endGesture (EComponent* source, int parameterIndex) override;

    // ChangeListener: the processor read a state.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** One tick of the editor's timer. */
    void update();

    /** Turns the deck over to the back panel, and back. */
    void openSettings();
    void closeSettings();
    bool isShowingSettings() const noexcept { return showingSettings; }

    /** The read-out's text for a parameter at a value in its unit. */
    static juce::String valueText (int parameterIndex, float unitValue);
    /** The read-out's bounds over a control with the given bounds. */
    static juce::Rectangle<int> readOutBounds (int parameterIndex, juce::Rectangle<int> controlBounds);

    //==============================================================================
    // For tests and the screenshots.
    EComponent* getControlFor (int parameterIndex) noexcept;
    const std::vector<EComponent*>& getSyncedControls() const noexcept { return syncedControls; }
    QuillonView& getTapeView() noexcept { return tapeView; }
    VUMeterView& getMeter (int channel) noexcept { return channel == 0 ? leftMeter : rightMeter; }
    SettingsView& getSettingsView() noexcept { return settingsView; }
    harvelin::callback_widgets::HVChangeView& getValueView() noexcept { return valueView; }
    harvelin::callback_widgets::ThreeSwitch& getTapeSwitch() noexcept { return tapeSwitch; }
    harvelin::callback_widgets::ThreeSwitch& getNoiseSwitch() noexcept { return noiseSwitch; }
    juce::ImageButton& getFlipButton() noexcept { return flipButton; }
    harvelin::presets::PresetManagerController& getPresetController() noexcept { return presetController; }
    /** The read-out of the panel a parameter belongs to: the front for 0..7, the back for 8..15. */
    harvelin::callback_widgets::HVChangeView& readOutFor (int parameterIndex) noexcept;

private:
    void timerCallback() override { update(); }
    static bool isParameterIndex (int index) noexcept { return index >= 0 && index < numParameters; }
    juce::RangedAudioParameter& parameter (int index) const;
    void addControl (EComponent& control, int parameterIndex);
    void showValueText (int parameterIndex);

    harvelin::callback_widgets::HVChangeView valueView;
    harvelin::callback_widgets::HVImageKnob tapeQualityKnob, headQualityKnob, motorQualityKnob;
    harvelin::callback_widgets::HVKnob mixKnob, inputGainKnob, outputGainKnob;
    harvelin::callback_widgets::ThreeSwitch tapeSwitch, noiseSwitch;
    QuillonView tapeView;
    VUMeterView leftMeter, rightMeter;
    QuillonAudioProcessor& processor;
    SettingsView settingsView;
    juce::ImageButton flipButton;
    bool showingSettings = false;
    harvelin::presets::PresetManagerController presetController;
    std::vector<EComponent*> syncedControls;
    /** Open gestures per parameter: the host sees the first begin and the last end. */
    std::array<int, numParameters> openGestures {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuillonAudioProcessorEditor)
};
} // namespace quillon
