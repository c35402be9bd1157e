#pragma once

// Ostrel's window, 853 x 600 and not resizable: five page buttons choose which envelope the
// envelope editor draws, radio groups choose the cycle length and the grid, coloured knobs and
// the delay filter pad set the parameters, and touching a knob shows the envelope of its page.
//
// Controls report to the editor (QDUICallback), which sets the processor's parameters with host
// notification inside change gestures: a press opens one and the release closes it, and a change
// that comes with no gesture open (a click, an alt-reset, a wheel step) is bracketed by one of
// its own, so a host never sees a change outside a gesture. No host notification goes out while
// the callback lock is held.
//
// The envelope editor writes its table between EnvelopeCallback::lock and unlock, which hold the
// processor's callback lock for the writes of one mouse event; the page reset holds it only for
// its fill (OstrelAudioProcessor::resetTable). A 33 ms timer repaints the envelope when its table
// changed, moves the play position (repainting only the columns whose drawing changed) and shows
// host changes of the parameters in their controls; the display buffer and the play phase are
// read without a lock. After a state restore the processor's asynchronous message brings the
// page, the grid and every control up to date.
//
// Message thread only.

#include "OstrelParameters.h"
#include "ui/DelayFilterView.h"
#include "ui/EKnob.h"
#include "ui/ERadioButtons.h"
#include "ui/EnvelopeCallback.h"
#include "ui/EnvelopeEditor.h"

#include <widgets-legacy/EPushButton.h>
#include <widgets-legacy/ParameterGestures.h>
#include <widgets-legacy/QDUICallback.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace ostrel
{
class OstrelAudioProcessor;

class OstrelAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public EnvelopeCallback,
                                   public harvelin::legacy_widgets::QDUICallback,
                                   private juce::Timer,
                                   private juce::ChangeListener
{
public:
    using EComponent = harvelin::legacy_widgets::EComponent;
    using EPushButton = harvelin::legacy_widgets::EPushButton;

    static constexpr int editorWidth = 853, editorHeight = 600;
    static constexpr int timerIntervalMs = 33;
    static constexpr int numKnobs = 8;
    /** Parameter indices of the page group and the grid group, which stand for no parameter. */
    static constexpr int pageGroupIndex = -1, gridGroupIndex = -2;
    static constexpr juce::uint32 backgroundColour = 0xff262626;

    explicit OstrelAudioProcessorEditor (OstrelAudioProcessor& processor);
    ~OstrelAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;

    // QDUICallback
    void valueChanged (EComponent* source, int parameterIndex, float value) override;
    void controlTouched (EComponent* source, int parameterIndex) override;
    void buttonClicked (EComponent* source) override;
    float getDefaultValue (int parameterIndex) override;
    void beginGesture (EComponent* source, int parameterIndex) override;
    void endGesture (EComponent* source, int parameterIndex) override;
    void altClicked (EComponent* source, int parameterIndex, float value) override;

    // EnvelopeCallback: the processor's callback lock.
    void lock (EnvelopeTable& table, EnvelopeEditor& source) override;
    void unlock (EnvelopeTable& table, EnvelopeEditor& source) override;

    /** Shows page p (0..4: volume, high-cut, low-cut, glitch, delay send) in the envelope editor,
        the page group and the title, and makes it the processor's page. */
    void showPage (int page);
    /** Shows the current page's title and rebuilds the other pages' curves behind the envelope. */
    void showEnvelopePage();

    /** One tick of the editor's timer: the envelope when its table changed, the play position,
        then the parameters' current values in their controls. */
    void update();

    /** The page a control of a parameter belongs to, -1 for none. */
    static int pageOfParameter (int parameterIndex) noexcept;

    //==============================================================================
    // For tests and the screenshots.
    int getCurrentPage() const noexcept { return currentPage; }
    EnvelopeEditor& getEnvelopeEditor() noexcept { return envelopeEditor; }
    ERadioButtons& getPageGroup() noexcept { return pageGroup; }
    ERadioButtons& getLengthGroup() noexcept { return lengthGroup; }
    ERadioButtons& getGridGroup() noexcept { return gridGroup; }
    DelayFilterView& getDelayFilterView() noexcept { return delayFilter; }
    EPushButton& getLogoButton() noexcept { return logo; }
    juce::ImageComponent& getBackground() noexcept { return background; }
    juce::ImageComponent& getTitle() noexcept { return title; }
    const juce::Image& getOtherEnvelopesImage() const noexcept { return otherEnvelopes; }
    /** The knob of a parameter, null for a parameter no knob shows. */
    EKnob* getKnob (int parameterIndex) noexcept;

private:
    void timerCallback() override { update(); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    juce::AudioProcessorParameter& parameter (int index) const;
    /** Pushes every parameter's current value into its control where it differs. */
    void showParameterValues();

    OstrelAudioProcessor& processor;
    int currentPage = 0;
    EnvelopeTable* currentTable = nullptr;
    juce::Image otherEnvelopes;

    EnvelopeEditor envelopeEditor;
    juce::ImageComponent background, title;
    ERadioButtons pageGroup, lengthGroup, gridGroup;
    std::array<EKnob, numKnobs> knobs;
    DelayFilterView delayFilter;
    EPushButton logo;

    harvelin::legacy_widgets::ParameterGestures gestures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OstrelAudioProcessorEditor)
};
} // namespace ostrel
