#pragma once

// Lumeno's window, 1024 x 335 and not resizable, read from left to right as the signal runs:
// the input and trigger histories and the input spectrum with the trigger band on the left, the
// trigger's knobs and level sliders, the oscillator (thump) on top and the noise burst below,
// each with its envelope faders, filter curve, gain slider and level bar, and the output column
// with the preset bar, the trigger lock, the scope, the output meter and the output knob.
//
// Every image and font comes from the product's asset archive; the static artwork (the panel,
// the knob sides, fader tracks, dark LEDs and the lock's caption) is rendered once per resize,
// and again whenever the output turns mono or back, into one background canvas. The controls
// report to the editor (HVParameterDelegate), which sets the parameters with host notification:
// a press opens the parameter's gesture and its release closes it; a change that comes with
// none open (a wheel step) is a gesture of its own; a window closed mid-drag ends the gesture the
// drag holds. A value tooltip shows over the control while it is held.
//
// A 16 ms timer shows every parameter's value in its control and feeds the displays from the
// processor's atomics and its block fifo (a block is copied out under the fifo's reader lock and
// analysed after it is released); the editor takes no other lock.
//
// Message thread only.

#include "LumenoParameters.h"
#include "ui/FilterView.h"
#include "ui/LEDMeter.h"
#include "ui/LumenoHistograph.h"
#include "ui/LumenoKnob.h"
#include "ui/LumenoSlider.h"
#include "ui/LumenoSpectrum.h"
#include "ui/LumenoTriangleSlider.h"
#include "ui/MeterView.h"
#include "ui/OscilloscopeView.h"
#include "ui/SpectrumScaleLabelView.h"
#include "ui/TrigLockButton.h"

#include <HVBackground.h>
#include <HVCheckbox.h>
#include <HVParameterDelegate.h>
#include <HVResourceArchive.h>
#include <HVTooltip.h>
#include <PresetManagerController.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace lumeno
{
class LumenoAudioProcessor;

class LumenoAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public harvelin::parameter_widgets::HVParameterDelegate,
                                   public juce::Timer,
                                   public harvelin::parameter_widgets::HVBackground::Delegate,
                                   public harvelin::presets::PresetManagerController::PresetDataProvider,
                                   public juce::ChangeListener
{
public:
    using HVParameterComponent = harvelin::parameter_widgets::HVParameterComponent;
    using PresetManagerController = harvelin::presets::PresetManagerController;

    static constexpr int editorWidth = 1024, editorHeight = 335;
    static constexpr int timerIntervalMs = 16;
    static constexpr juce::uint32 panelColour = 0xffbdb76b;
    /** The words before the version in the header. */
    static constexpr const char* tagline = "TRANSIENT DRUM ENHANCER";

    /** With the asset archive of the product's data folder. */
    explicit LumenoAudioProcessorEditor (LumenoAudioProcessor& processor);
    /** With the asset archive at archiveFile (none for an empty File) and the preset browser's
        import and export dialogues (the framework's when null): for tests. */
    LumenoAudioProcessorEditor (LumenoAudioProcessor& processor, const juce::File& archiveFile,
                                std::unique_ptr<harvelin::presets::PresetFileDialogues> dialogues = nullptr);
    ~LumenoAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // HVParameterDelegate
    void valueChanged (HVParameterComponent* source, int parameterIndex, float value) override;
    void beginGesture (HVParameterComponent* source, int parameterIndex) override;
    void endGesture (HVParameterComponent* source, int parameterIndex) override;
    float getDefaultValue (int parameterIndex) override;
    float getValue (int parameterIndex) override;

    /** One tick of the timer: control values, displays, meters, the lock and the solo look. */
    void timerCallback() override;

    // HVBackground::Delegate: the preset bar's plate and the header.
    void paintBackground (juce::Graphics& g, float width, float height) override;

    // PresetManagerController::PresetDataProvider
    juce::MemoryBlock getPresetState() override;
    void setPresetState (const void* data, int size) override;
    juce::Component& getPresetManagerParent() override { return *this; }
    juce::Component& getPresetManagerOverlayParent() override { return *this; }

    // juce::ChangeListener: a state or preset load in the processor.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================
    /** Whether a control's value tooltip shows: for every continuous row, the stereo width only
        with more than one output channel. */
    bool isTooltipEnabled (int parameterIndex) const;
    /** The tooltip's width for a row, pixels (0 for an index outside the table). */
    static int getTooltipWidth (int parameterIndex);
    /** The tooltip's offset from the centre of the control it shows for. */
    juce::Point<float> getTooltipOffset (HVParameterComponent* source) const;
    /** The value text of a row at a normalised value: "" for Trig Solo, "800 Cents" for Trig
        Width, the row's unit otherwise ("400.0 Hz", "-inf dB", "5.0 ms", "45%"). */
    static juce::String getValueText (int parameterIndex, float normalisedValue);
    /** A row's current value in its unit. */
    float getRealValue (int parameterIndex) const;

    //==============================================================================
    // For tests and the screenshots.
    HVParameterComponent* getControlFor (int parameterIndex) const noexcept;
    juce::Component& getContent() noexcept { return content; }
    WidthMeter& getWidthMeter() noexcept { return widthMeter; }
    MiniMeter& getOutputMeter() noexcept { return outputMeter; }
    MeterView& getOscillatorLevelMeter() noexcept { return oscillatorLevelMeter; }
    MeterView& getNoiseLevelMeter() noexcept { return noiseLevelMeter; }
    TrigLockButton& getLockButton() noexcept { return lockButton; }
    harvelin::parameter_widgets::HVTooltip& getTooltip() noexcept { return tooltip; }
    harvelin::parameter_widgets::HVBackground& getBackground() noexcept { return background; }
    LumenoSpectrum& getSpectrum() noexcept { return spectrum; }
    LumenoHistograph& getInputHistograph() noexcept { return inputHistograph; }
    LumenoHistograph& getTriggerHistograph() noexcept { return triggerHistograph; }
    OscilloscopeView& getOscilloscope() noexcept { return oscilloscope; }
    OscFilterView& getOscillatorFilterCurve() noexcept { return oscillatorFilterCurve; }
    NoiseFilterView& getNoiseFilterCurve() noexcept { return noiseFilterCurve; }
    SpectrumScaleLabelView& getScaleView() noexcept { return scaleView; }
    PresetManagerController& getPresetController() noexcept { return *presetController; }
    LumenoSlider& getStereoWidthSlider() noexcept { return stereoWidthSlider; }
    bool isSoloLookShown() const noexcept { return soloLook; }
    /** The host gestures open on a parameter (0 outside the table). */
    int getOpenGestures (int parameterIndex) const noexcept;
    /** How often the background has been rendered. */
    int getBackgroundRenders() const noexcept { return backgroundRenders; }

private:
    void setUpControls();
    void setUpControl (HVParameterComponent& control, int index);
    void updateLevelMeter (MeterView& meter, LumenoTriangleSlider& slider);
    void updateFilterCurves();
    void updateWidthMeter();
    void setSoloLook (bool solo);
    void updateMonoState();
    void renderBackground();
    bool isMonoOutput() const;
    juce::RangedAudioParameter& parameter (int index) const;
    static bool isParameterIndex (int index) noexcept { return index >= 0 && index < numParameters; }

    LumenoAudioProcessor& processor;

    // The eighteen controls, one per parameter row.
    LumenoKnob trigFrequencyKnob, trigWidthKnob;
    LumenoTriangleSlider trigFloorSlider, trigLevelSlider;
    harvelin::parameter_widgets::HVCheckbox soloSwitch;
    LumenoSlider oscillatorAttackSlider, oscillatorReleaseSlider;
    LumenoKnob oscillatorFrequencyKnob, pitchDropKnob, oscillatorLowCutKnob;
    LumenoTriangleSlider oscillatorGainSlider;
    LumenoSlider noiseAttackSlider, noiseReleaseSlider;
    LumenoKnob noiseLowCutKnob, noiseHighCutKnob;
    LumenoSlider stereoWidthSlider;
    LumenoTriangleSlider noiseGainSlider;
    LumenoKnob outputGainKnob;

    WidthMeter widthMeter;
    MiniMeter outputMeter;
    MeterView oscillatorLevelMeter, noiseLevelMeter;
    TrigLockButton lockButton;
    harvelin::parameter_widgets::HVBackground background;
    harvelin::parameter_widgets::HVTooltip tooltip;
    std::unique_ptr<harvelin::parameter_widgets::HVResourceArchive> archive;
    LumenoSpectrum spectrum;
    LumenoHistograph inputHistograph, triggerHistograph;
    OscilloscopeView oscilloscope;
    OscFilterView oscillatorFilterCurve;
    NoiseFilterView noiseFilterCurve;
    SpectrumScaleLabelView scaleView;
    std::unique_ptr<PresetManagerController> presetController;

    /** The parent of every control and view, and of the tooltip they show. */
    struct Content : juce::Component, harvelin::parameter_widgets::HVTooltipParent
    {
    };
    Content content;
    bool soloLook = false;

    std::array<HVParameterComponent*, numParameters> controls {};
    juce::Image presetPlate;
    juce::Font headerFont;
    std::array<int, numParameters> openGestures {};
    /** Where the tooltip was put when the gesture that shows it began (level sliders move it
        back there, shifted, as they near the top). Empty while no gesture shows it. */
    std::optional<juce::Rectangle<int>> tooltipPlace;
    std::optional<bool> monoShown; // the mono state the background was last rendered for
    std::vector<float> fifoBlock;  // one block copied out of the processor's fifo
    int backgroundRenders = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumenoAudioProcessorEditor)
};
} // namespace lumeno
