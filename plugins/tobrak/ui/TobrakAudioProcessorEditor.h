#pragma once

// Tobrak's window, 480 x 336 and not resizable: the difference spectrum (what the shaper adds to
// the low band) under a pad that sets "Range" across and "Level" up, the three-way "Bite"
// selector and the output knob on the bottom panel, the bypass button top right, and a value
// read-out that fades in over the control being changed.
//
// Controls report to the editor (HVUICallback), which sets the processor's parameters with host
// notification inside change gestures. It counts the gestures open on each parameter and passes
// only the outermost begin and end to the host, so a host never sees two nested; a change that
// comes with none open (a wheel step) goes to the host as its own begin, set and end.
//
// A 16 ms timer turns the processor's two display rings into the 50-point spectrum: each tick the
// display falls by 3 %, the newest frame of each ring (taken lock-free) becomes a magnitude
// spectrum, and each point rises by 0.15 of the way toward twice the ring's peak times the
// difference of the two spectra, each normalised to its largest bin of the 50. The timer then
// shows the current parameter values in the controls. After a state restore the processor's
// change message moves the controls at once, on the message thread.
//
// Message thread only.

#include "TobrakParameters.h"
#include "ui/HVChangeView.h"
#include "ui/HVImageKnob.h"
#include "ui/HVMultiSwitch.h"
#include "ui/HVRadioButtons.h"
#include "ui/TobrakImages.h"
#include "ui/Visuals.h"
#include "ui/XYPad.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

namespace tobrak
{
class TobrakAudioProcessor;

class TobrakAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public HVUICallback,
                                   private juce::Timer,
                                   private juce::ChangeListener
{
public:
    static constexpr int editorWidth = 480, editorHeight = 336;
    static constexpr int timerIntervalMs = 16;
    static constexpr int numDisplayValues = 50;
    static constexpr int firstDisplayBin = 2;
    static constexpr int fftOrder = 10;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr float decayPerTick = 0.97f;
    static constexpr float risePerTick = 0.15f;

    /** The editor of processor. Images come through loader (tests pass their own); the default
        loads the product's embedded images for the main display. */
    explicit TobrakAudioProcessorEditor (TobrakAudioProcessor& processor, ImageLoader loader = &loadImage);
    ~TobrakAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // HVUICallback. An index outside the parameter table sets nothing and answers 0 or "".
    void valueChanged (EComponent* source, int parameterIndex, float newValue) override;
    juce::String getParameterName (int parameterIndex) override;
    juce::String getParameterLabel (int parameterIndex) override;
    float getDefaultValue (int parameterIndex) override;
    float getValue (int parameterIndex) override;
    void beginGesture (EComponent* source, int parameterIndex) override;
    void endGesture (EComponent* source, int parameterIndex) override;

    /** Places the read-out above source and fills it: for the pad (index 0 or 2) both of its
        values in 134 x 16, 23 pixels above; for any other control its value text in 42 x 16,
        21 pixels above, centred on the control. */
    void showValue (EComponent* source, int parameterIndex);

    /** One tick of the timer: the spectrum, the controls and the read-out's fade. */
    void update();

    //==============================================================================
    // For tests and the screenshots.
    XYPad& getPad() noexcept { return pad; }
    HVRadioButtons& getBiteSelector() noexcept { return biteSelector; }
    HVImageKnob& getOutputKnob() noexcept { return outputKnob; }
    HVMultiSwitch& getBypassSwitch() noexcept { return bypassSwitch; }
    Visuals& getVisuals() noexcept { return visuals; }
    HVChangeView& getChangeView() noexcept { return changeView; }
    juce::Label& getVersionLabel() noexcept { return versionLabel; }
    const std::array<float, numDisplayValues>& getDisplayValues() const noexcept { return displayValues; }
    std::array<float, numDisplayValues>& getDisplayValues() noexcept { return displayValues; }
    /** The magnitude spectra of the last frames taken (fftSize bins each, then zeros). */
    const float* getShapedSpectrum() const noexcept { return shapedSpectrum.data(); }
    const float* getLowSpectrum() const noexcept { return lowSpectrum.data(); }

    /** The images the editor paints itself, with where it paints them at its current size. */
    struct PaintedImage
    {
        const char* name;
        juce::Image image;
        juce::Rectangle<float> area;
    };
    std::array<PaintedImage, 5> getPaintedImages() const;

private:
    void timerCallback() override { update(); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Shows the current parameter values in the four controls (only those that differ). */
    void pullControls();

    /** The difference spectrum's step: decay, newest frames, normalised difference, rise. */
    void updateSpectrum() noexcept;

    static bool isParameterIndex (int index) noexcept { return index >= 0 && index < numParameters; }
    juce::RangedAudioParameter& parameter (int index) const;

    TobrakAudioProcessor& processor;

    juce::Image shadowCanvas, logo, makerLogo, outputLabel, title;
    HVChangeView changeView;
    HVMultiSwitch bypassSwitch;
    Visuals visuals;
    XYPad pad;
    HVImageKnob outputKnob;
    juce::dsp::FFT shapedFft { fftOrder }, lowFft { fftOrder };
    std::array<float, 2 * fftSize> shapedSpectrum {}, lowSpectrum {};
    std::array<float, numDisplayValues> displayValues {};
    HVRadioButtons biteSelector;
    juce::Label versionLabel;

    /** Open gestures per parameter: a parameter is in a host gesture while its count is above 0. */
    std::array<int, numParameters> openGestures {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TobrakAudioProcessorEditor)
};
} // namespace tobrak
