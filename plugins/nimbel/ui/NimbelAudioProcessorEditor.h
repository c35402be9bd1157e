#pragma once

// Nimbel's window, 1024 x 335 and not resizable: the envelope editor (attack, threshold,
// release), the Lookahead switch, the hold-to-learn button, five knobs (Smooth, SC HPF, Treble,
// Gain, Mix), the status line, the logos and the Load and Save buttons for preset files.
//
// Images and fonts come from the product's asset archive; without one the editor opens all the
// same, with vector stand-ins where a control would be invisible. Labels, plates and static
// images are drawn once per resize into the pre-rendered background.
//
// Controls report to the editor (HVParameterDelegate), which sets the processor's parameters with
// host notification. Every change reaches the host inside a gesture: a press opens one and its
// release closes it, a change that comes with none open is bracketed by one of its own, and the
// editor closes what is still open when it goes. A 16 ms timer moves the controls to the
// parameters' values (only what changed repaints), runs the learn button's animation and keeps
// the learn display in step with the processor. It reads the processor only through its atomics.
//
// Message thread only.

#include "NimbelParameters.h"
#include "ui/HVAtkRelThres.h"
#include "ui/HVLearnButton.h"
#include "ui/InfoView.h"
#include "ui/NBLImageView.h"
#include "ui/NimbelKnob.h"
#include "ui/NimbelPlate.h"
#include "ui/NimbelPresetFileActions.h"
#include "ui/ParamSwitchButton.h"

#include <HVBackground.h>
#include <HVParameterDelegate.h>
#include <HVResourceArchive.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

namespace nimbel
{
class NimbelAudioProcessor;

/** Where an editor takes its artwork, its clock and its file dialogs from. */
struct NimbelEditorSetup
{
    /** The asset archive (an empty File: none). */
    juce::File archiveFile;
    /** Wall-clock milliseconds since the epoch, compared with the processor's block time. */
    std::function<juce::int64()> clock;
    /** The Load and Save buttons' dialogs (null: the platform's). */
    std::unique_ptr<PresetFileDialogs> dialogs;

    /** The archive "appdata/Assets.hva" of the product's data folder, the system clock and the
        platform's dialogs. */
    static NimbelEditorSetup standard();
};

/** The knob face, back plates and label font, loaded once from the first open editor's archive
    and shared by every editor open at the same time; they go with the last editor. */
struct NimbelSharedArt
{
    juce::Image knobFace;
    std::array<juce::Image, 3> knobBacks; // NimbelKnob::BackSize order
    juce::Font labelFont;
    bool loaded = false;

    void loadOnce (harvelin::parameter_widgets::HVResourceArchive& archive);
};

class NimbelAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public harvelin::parameter_widgets::HVParameterDelegate,
                                   private juce::Timer,
                                   public harvelin::parameter_widgets::HVBackground::Delegate
{
public:
    using HVParameterComponent = harvelin::parameter_widgets::HVParameterComponent;

    static constexpr int editorWidth = 1024, editorHeight = 335;
    static constexpr int timerIntervalMs = 16;
    static constexpr float learnTicksPerSecond = 60.0f;
    /** Input counts as active while the last audio block is at most this old. */
    static constexpr juce::int64 inputTimeoutMs = 500;
    static constexpr float knobMaxAngle = 2.4033184f;
    static constexpr juce::uint32 fillColour = 0xff7f7f7f;
    static constexpr juce::uint32 labelColour = 0xffeeedeb;
    static constexpr juce::uint32 versionColour = 0xffeaeaeb;
    static constexpr float labelHeight = 22.0f; // canvas pixels

    /** The parts of the window, in the order of the layout table. */
    enum Part
    {
        envelopePlate,
        learnPlate,
        settingsPlate,
        statusPlate,
        envelopeEditorPart,
        lookaheadSwitchPart,
        learnButtonPart,
        smoothKnobPart,
        hpfKnobPart,
        trebleKnobPart,
        gainKnobPart,
        mixKnobPart,
        statusLinePart,
        productLogoPart,
        loadButtonPart,
        saveButtonPart,
        makerLogoPart,
        numParts
    };

    /** Where each part sits at the editor's own size. */
    static const std::array<juce::Rectangle<int>, numParts> layout;

    /** The knobs, in the order they are built: parameter and label. */
    struct KnobBinding
    {
        int parameterIndex;
        const char* label;
        Part part;
    };
    static const std::array<KnobBinding, 5> knobBindings;

    /** A label in the pre-rendered background. */
    struct LabelStyle
    {
        const char* text; // null: the version caption ("v" and the version)
        juce::uint32 colour;
        const char* font; // archive name
        float height;     // canvas pixels
        int placement;
        juce::Point<float> offset;
    };
    static const LabelStyle envelopeLabel, knobLabel, lookaheadLabel, learnLabel, versionLabel;

    /** The Lookahead description the status line shows in place of the table's. */
    static constexpr const char* lookaheadDescription
        = "Lookahead allows faster response to peaks, but could be undesirable for realtime critic usage.";

    /** With the standard setup (the product's archive, the system clock, native dialogs). */
    explicit NimbelAudioProcessorEditor (NimbelAudioProcessor& processor);
    NimbelAudioProcessorEditor (NimbelAudioProcessor& processor, NimbelEditorSetup setup);
    ~NimbelAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // HVParameterDelegate
    void valueChanged (HVParameterComponent* source, int parameterIndex, float value) override;
    void mouseEntered (HVParameterComponent* source, int parameterIndex) override;
    void mouseExited (HVParameterComponent* source, int parameterIndex) override;
    void beginGesture (HVParameterComponent* source, int parameterIndex) override;
    void endGesture (HVParameterComponent* source, int parameterIndex) override;
    juce::String getParameterLabel (int parameterIndex) override;
    float getDefaultValue (int parameterIndex) override;
    float getValue (int parameterIndex) override;

    // HVBackground::Delegate
    void paintBackground (juce::Graphics& g, float width, float height) override;

    /** One tick of the editor's timer (tests call it themselves). */
    void tick();

    /** Called by the processor's destructor while this editor is still open: the timer stops
        and does nothing from then on. */
    void processorDestroyed() noexcept;
    bool isProcessorGone() const noexcept { return processorGone.load(); }

    /** The status line for a parameter at a normalised value; nothing for an index outside the
        table. */
    void showParameterInfo (int index, float normalisedValue);
    /** The status line for the learn button's display state. */
    void showLearnInfo (int learnDisplayState);
    /** True while the processor's last block is at most inputTimeoutMs old. */
    bool isInputActive() const;

    void loadPresetFile();
    void savePresetFile();

    //==============================================================================
    // For tests and the screenshots.
    HVAtkRelThres& getEnvelopeEditor() noexcept { return envelopeEditor; }
    NimbelKnob& getKnob (int parameterIndex) noexcept;
    ParamSwitchButton& getLookaheadSwitch() noexcept { return lookaheadSwitch; }
    HVLearnButton& getLearnButton() noexcept { return learnButton; }
    InfoView& getStatusLine() noexcept { return statusLine; }
    juce::ImageButton& getLoadButton() noexcept { return loadButton; }
    juce::ImageButton& getSaveButton() noexcept { return saveButton; }
    LogoView& getProductLogo() noexcept { return productLogo; }
    NBLImageView& getMakerLogo() noexcept { return makerLogo; }
    NimbelPlate& getPlate (Part plate) noexcept { return plates[(size_t) plate]; }
    juce::Component& getPart (Part part) noexcept;
    harvelin::parameter_widgets::HVBackground& getBackground() noexcept { return background; }
    const NimbelSharedArt& getSharedArt() const noexcept { return *sharedArt; }
    NimbelPresetFileActions& getPresetFileActions() noexcept { return presetFileActions; }
    bool getInputActiveFlag() const noexcept { return inputActive; }
    /** Gestures the editor holds open on a parameter. */
    int getOpenGestures (int parameterIndex) const noexcept;

private:
    void timerCallback() override { tick(); }
    juce::AudioProcessorParameter& parameter (int index) const;
    static bool isTableIndex (int index) noexcept { return index >= 0 && index < numParameters; }
    void setUpKnob (NimbelKnob& knob, const KnobBinding& binding);
    void followProcessorLearnState();
    juce::Font archiveFont (const char* name);

    NimbelAudioProcessor& processor;
    harvelin::parameter_widgets::HVResourceArchive archive;
    juce::SharedResourcePointer<NimbelSharedArt> sharedArt;
    std::function<juce::int64()> clock;

    HVAtkRelThres envelopeEditor;
    NimbelKnob smoothKnob, trebleKnob;
    NimbelKnobSCHPF hpfKnob;
    NimbelKnob gainKnob, mixKnob;
    ParamSwitchButton lookaheadSwitch;
    HVLearnButton learnButton { learnTicksPerSecond };
    InfoView statusLine;
    std::array<NimbelPlate, 4> plates; // envelope, learn, settings, status
    LogoView productLogo;
    NBLImageView makerLogo;
    juce::ImageButton loadButton, saveButton;
    juce::Image backdropImage, dividerImage;
    harvelin::parameter_widgets::HVBackground background;
    NimbelPresetFileActions presetFileActions;

    std::atomic<bool> processorGone { false };
    bool inputActive = false;
    /** Open gestures per parameter: a parameter is in a gesture while its count is above 0. */
    std::array<int, numParameters> openGestures {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NimbelAudioProcessorEditor)
};
} // namespace nimbel
