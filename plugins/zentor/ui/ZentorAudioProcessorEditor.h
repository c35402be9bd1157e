#pragma once

// Zentor's window: the crossover graph with its band meters, the input and output meters, eleven
// knobs and eight switches over the background image, 1024 x 620 and not resizable.
//
// Controls report to the editor (QDUICallback), which sets the processor's parameters with host
// notification inside change gestures: a press opens one and the release closes it, and a change
// that comes with no gesture open (a switch's click) is bracketed by one of its own, so a host
// never sees a change outside a gesture. A 25 ms timer reads and resets the engine's meters
// through their atomics (no lock) and shows every parameter's current value in its control.
//
// Message thread only.

#include "ZentorParameters.h"
#include "ui/EKnob.h"
#include "ui/FreqSplit.h"
#include "ui/LevelMeter.h"

#include <widgets-legacy/ESwitchButton.h>
#include <widgets-legacy/ParameterGestures.h>
#include <widgets-legacy/QDUICallback.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

namespace zentor
{
class ZentorAudioProcessor;

class ZentorAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   private juce::Timer,
                                   public harvelin::legacy_widgets::QDUICallback
{
public:
    using EComponent = harvelin::legacy_widgets::EComponent;
    using ESwitchButton = harvelin::legacy_widgets::ESwitchButton;

    static constexpr int editorWidth = 1024, editorHeight = 620;
    static constexpr int timerIntervalMs = 25;
    static constexpr float meterScale = 0.5f;
    static constexpr float heldFallPerTick = 0.05f;

    explicit ZentorAudioProcessorEditor (ZentorAudioProcessor& processor);
    ~ZentorAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;

    // QDUICallback
    void valueChanged (EComponent* source, int parameterIndex, float value) override;
    void buttonClicked (EComponent* source) override;
    float getDefaultValue (int parameterIndex) override;
    void beginGesture (EComponent* source, int parameterIndex) override;
    void endGesture (EComponent* source, int parameterIndex) override;

    /** One tick of the editor's timer: meters, then every control's value. */
    void update();

    //==============================================================================
    // For tests and the screenshots.
    EComponent* getControlFor (int parameterIndex) const noexcept;
    FreqSplit& getFreqSplit() noexcept { return freqSplit; }
    LevelMeter& getInputMeter() noexcept { return inputMeter; }
    LevelMeter& getOutputMeter() noexcept { return outputMeter; }
    /** The held meter values: band levels of low, mid, high, then their gain reductions. */
    std::array<float, 6>& getHeldMeters() noexcept { return held; }
    juce::Typeface::Ptr getTypeface() const { return typeface; }

private:
    void timerCallback() override { update(); }
    /** Parameter index (0..26) through the framework's parameter interface. */
    juce::AudioProcessorParameter& parameter (int index) const;
    void addKnob (EKnob& knob, int parameterIndex, int x, int y, int size, float textMinimum, float textMaximum);
    void addSwitch (ESwitchButton& button, int parameterIndex, int x, int y, const char* offImage, const char* onImage);

    ZentorAudioProcessor& processor;
    juce::Typeface::Ptr typeface;
    juce::Image background;
    LevelMeter inputMeter, outputMeter;
    FreqSplit freqSplit;
    std::array<EKnob, 11> knobs;
    std::array<ESwitchButton, 8> switches;
    std::array<EComponent*, numParameters> controls {};
    std::array<float, 6> held {};
    harvelin::legacy_widgets::ParameterGestures gestures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZentorAudioProcessorEditor)
};
} // namespace zentor
