#pragma once

// Sarvo's window, 700 x 300 and not resizable: the crusher's knobs and filter switches on the
// left panel with the crushed-wave screen, the master section (input, output, mix, power) on the
// right, the segment meters and the preset bar along the top, and the value read-out that fades
// in over a knob while it is held.
//
// The controls report to the editor (HVUICallback). It sets the parameters with host notification
// inside change gestures, counted per parameter: the host sees only the outermost begin and end,
// and a change that arrives with none open (a wheel step, a double-click reset after the press's
// release, a change on a linked knob) is sent as a gesture of its own. A 16 ms timer shows every
// parameter's value in its control (the linked values for the three knobs that links can tie),
// feeds the wave screen, fades the read-out and reads the output meters through the processor's
// atomics; it takes no lock.
//
// The editor also provides the preset browser with the processor's preset-mode state.
//
// Message thread only.

#include "SarvoParameters.h"
#include "ui/BitCrusherWave.h"
#include "ui/HVChangeView.h"
#include "ui/HVImageKnob.h"
#include "ui/HVSwitchImage.h"
#include "ui/Meters.h"
#include "ui/ThreeSwitch.h"

#include <PresetManagerController.h>
#include <widgets-callback/EmbeddedResources.h>
#include <widgets-callback/HVUICallback.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

namespace sarvo
{
class SarvoAudioProcessor;

class SarvoAudioProcessorEditor : public juce::AudioProcessorEditor,
                                  public harvelin::presets::PresetManagerController::PresetDataProvider,
                                  public harvelin::callback_widgets::HVUICallback,
                                  public juce::ChangeListener,
                                  public juce::Timer
{
public:
    using EComponent = harvelin::callback_widgets::EComponent;
    using PresetManagerController = harvelin::presets::PresetManagerController;

    static constexpr int editorWidth = 700, editorHeight = 300;
    static constexpr int timerIntervalMs = 16;
    /** The width of one of the three columns and the top of the two panels, as the layout and
        the background use them (the layout drops the fractions). */
    static constexpr float columnWidth = (700.0f - 44.0f) / 3.0f;
    static constexpr int panelTop = 300 - 243 - 12;

    explicit SarvoAudioProcessorEditor (SarvoAudioProcessor& processor);
    /** With the import and export file dialogues (the framework's when null) and the resource
        table the images and fonts come from (tests); the product's own otherwise. */
    SarvoAudioProcessorEditor (SarvoAudioProcessor& processor,
                               std::unique_ptr<harvelin::presets::PresetFileDialogues> dialogues,
                               harvelin::callback_widgets::ResourceLookup lookup);
    ~SarvoAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // HVUICallback
    void valueChanged (EComponent* source, int parameterIndex, float newValue) override;
    void mousePressed (EComponent* source, int parameterIndex, juce::Point<float> centre) override;
    void mouseReleased (EComponent* source, int parameterIndex) override;
    juce::String getParameterName (int parameterIndex) override;
    juce::String getParameterLabel (int parameterIndex) override;
    float getDefaultValue (int parameterIndex) override;
    float getValue (int parameterIndex) override;
    void beginGesture (EComponent* source, int parameterIndex) override;
    void endGesture (EComponent* source, int parameterIndex) override;

    // PresetManagerController::PresetDataProvider
    juce::MemoryBlock getPresetState() override;
    void setPresetState (const void* data, int size) override;
    juce::Component& getPresetManagerParent() override { return *this; }
    juce::Component& getPresetManagerOverlayParent() override { return *this; }

    // juce::ChangeListener: a state load in the processor.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** One tick of the timer: control values, wave screen, read-out fade, meters. */
    void timerCallback() override;

    /** The read-out's text for a parameter at normalised value v: the bits for the bit depth,
        the reduced rate in Hz for the sample rate (also while it is linked), else the value in
        the row's unit; "" outside 0..12. */
    static juce::String valueText (int parameterIndex, float v);

    /** Lays the controls out as on a display of that scale (above 1, mix and jitter sit one
        pixel higher). The editor starts with the main display's scale. */
    void setLayoutDisplayScale (float scale);

    //==============================================================================
    // For tests and the screenshots.
    EComponent* getControlFor (int parameterIndex) const noexcept;
    HVImageKnob* getKnobFor (int parameterIndex) const noexcept;
    HVChangeView& getReadout() noexcept { return readout; }
    BitCrusherWave& getWave() noexcept { return wave; }
    Meters& getMeters() noexcept { return meters; }
    PresetManagerController& getPresetController() noexcept { return presetController; }
    /** The gestures open on a parameter (0 outside 0..12). */
    int getOpenGestures (int parameterIndex) const noexcept;

private:
    void setUpControls();
    void updateLink (int linkParameterIndex);
    void updateAllLinks();
    juce::AudioProcessorParameter& parameter (int index) const;
    static bool isParameterIndex (int index) noexcept { return index >= 0 && index < numParameters; }

    // The thirteen controls in set-up order, pushed by the timer.
    std::array<EComponent*, numParameters> controlList {};
    juce::Image backgroundImage, masterImage, logoImage, powerImage;
    HVChangeView readout;
    HVImageKnob inputKnob, outputKnob, mixKnob;
    HVSwitchImage powerSwitch;
    HVImageKnob bitDepthKnob, saturationKnob, sampleRateKnob, jitterKnob;
    ThreeSwitch preFilterSwitch, postFilterSwitch;
    BitCrusherWave wave;
    HVSwitchImage jitterLink, saturationLink, rateLink;
    Meters meters;
    SarvoAudioProcessor& processor;
    PresetManagerController presetController;

    float layoutDisplayScale = 1.0f;
    /** Open gestures per parameter: a parameter is in a host gesture while its count is above 0. */
    std::array<int, numParameters> openGestures {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarvoAudioProcessorEditor)
};
} // namespace sarvo
