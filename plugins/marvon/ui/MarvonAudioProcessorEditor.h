#pragma once

// Marvon's window, 850 x 596 and not resizable: the tap map over the upper part, the edit-mode
// chooser at its top right, and below them the three-band curve, the mix knob, the map's zoom
// slider, the four sliders that shape a random pattern with its render button, and the help and
// about buttons, over the background image.
//
// Every change goes to the processor's parameters with host notification inside change
// gestures (a press opens one per parameter at its first change and the release closes them; a
// change that comes with no gesture open is bracketed by one of its own), never to the engine:
// the processor hands the engine what changed at its next block, the same road as host
// automation. So the editor never takes the callback lock, and a busy audio thread never holds
// it up. The tap map draws records the processor computes from the parameters with the engine's
// own quantisation, so it follows a drag at once whether audio runs or not.
//
// A 40 ms timer shows what a host or a program change did: the knob, the curve, the zoom (slider
// and map) and the taps, each repainted only when what it shows changed.
//
// Message thread only.

#include "MarvonParameters.h"
#include "ui/DelaysView.h"
#include "ui/EditModeChooserView.h"
#include "ui/RandomPattern.h"

#include <RandomGenerator.h>
#include <widgets-legacy/EEQ.h>
#include <widgets-legacy/EKnob.h>
#include <widgets-legacy/EPushButton.h>
#include <widgets-legacy/ESlider.h>
#include <widgets-legacy/ParameterGestures.h>
#include <widgets-legacy/QDUICallback.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <vector>

namespace marvon
{
class MarvonAudioProcessor;

class MarvonAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public DelaysViewCallback,
                                   public EditModeChooserCallback,
                                   private juce::Timer,
                                   public harvelin::legacy_widgets::QDUICallback
{
public:
    using EComponent = harvelin::legacy_widgets::EComponent;
    using EEQ = harvelin::legacy_widgets::EEQ;
    using EKnob = harvelin::legacy_widgets::EKnob;
    using EPushButton = harvelin::legacy_widgets::EPushButton;
    using ESlider = harvelin::legacy_widgets::ESlider;
    using RandomGenerator = harvelin::platform::RandomGenerator;

    static constexpr int editorWidth = 850, editorHeight = 596;
    static constexpr int timerIntervalMs = 40;
    /** The tap map's bounds: it reaches above the window, so that its y = 0 (the bottom edge,
        20 pixels below O) lies at the window's y 381. */
    static juce::Rectangle<int> delaysViewBounds() noexcept { return { 20, -39, 810, 420 }; }

    /** The map's zoom for a value of "UI Zoom": 1.4 to 11.4. */
    static float zoomFor (float parameterValue) noexcept { return parameterValue * 10.0f + 1.4f; }

    explicit MarvonAudioProcessorEditor (MarvonAudioProcessor& processor);
    ~MarvonAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;

    /** One tick of the timer: every control and the map show the parameters' current values. */
    void update();

    /** The random pattern of the four pattern sliders, set tap by tap. */
    void renderRandomPattern();

    // QDUICallback
    void valueChanged (EComponent* source, int parameterIndex, float value) override;
    void buttonClicked (EComponent* source) override;
    void beginGesture (EComponent* source, int parameterIndex) override;
    void endGesture (EComponent* source, int parameterIndex) override;

    // DelaysViewCallback
    void panChanged (float pan, int tap) override;
    void predelayChanged (float seconds, int tap) override;
    void delayTimeChanged (float seconds, int tap) override;
    void feedbackChanged (float feedback, int tap) override;
    void highCutGainChanged (float gain, int tap) override;
    void activeChanged (float active, int tap) override;
    void predelayGainChanged (float gain, int tap) override;
    void handleDragStarted() override;
    void handleDragEnded() override;

    // EditModeChooserCallback
    void editModeChanged (int mode) override;

    //==============================================================================
    // For tests and the screenshots.
    DelaysView& getDelaysView() noexcept { return delaysView; }
    EditModeChooserView& getEditModeChooser() noexcept { return chooser; }
    ESlider& getZoomSlider() noexcept { return zoomSlider; }
    EEQ& getEqualiser() noexcept { return equaliser; }
    EKnob& getMixKnob() noexcept { return mixKnob; }
    /** Feedback, spread, base pre-delay, tap count. */
    ESlider& getPatternSlider (int index) noexcept { return patternSliders[(size_t) index]; }
    EPushButton& getRenderButton() noexcept { return renderButton; }
    EPushButton& getAboutButton() noexcept { return aboutButton; }
    EPushButton& getHelpButton() noexcept { return helpButton; }
    /** The control that shows global parameter index (0..6). */
    EComponent* getControlFor (int parameterIndex) const noexcept;
    RandomGenerator& getRandomGenerator() noexcept { return random; }

private:
    void timerCallback() override { update(); }
    juce::AudioProcessorParameter& parameter (int index) const;
    /** Sets a parameter, limited to 0..1 (a value that is not a number changes nothing), inside
        its open gesture or one of its own. */
    void setParameter (int index, float value);
    /** A change the map reports: held in the drag's gesture during a handle drag; then the map
        gets the tap's new record. */
    void setTapParameter (int tap, int field, float value);
    void applyZoom (float parameterValue);
    void showTaps();
    PatternShape patternShape();

    MarvonAudioProcessor& processor;
    harvelin::legacy_widgets::ParameterGestures gestures;
    juce::Image background;
    DelaysView delaysView;
    EditModeChooserView chooser;
    ESlider zoomSlider;
    EEQ equaliser;
    EKnob mixKnob;
    std::array<ESlider, 4> patternSliders;
    EPushButton renderButton, aboutButton, helpButton;
    std::array<EComponent*, numGlobalParameters> controls {};
    std::array<TapDisplayRecord, numTaps> records {};
    // The parameters a handle drag opened a gesture on, closed at its release.
    bool draggingHandles = false;
    std::vector<int> dragGestures;
    RandomGenerator random;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MarvonAudioProcessorEditor)
};
} // namespace marvon
