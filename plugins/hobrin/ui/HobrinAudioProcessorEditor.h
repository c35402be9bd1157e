#pragma once

// Hobrin's window: the input spectrum behind the four bands "A" to "D" with the three crossover
// handles and their read-outs, eight group buttons that choose the instance's row in the pool, a
// zoom toggle (scale 1 or 1.5), the product icon and the maker's logo, which opens the product's
// web page. 400 x 120 at zoom 1, 600 x 170 at zoom 1.5.
//
// A 16 ms timer shows the processor: the spectrum (through the processor's lock-free hand-over),
// the crossovers, the band switches, the group and the zoom. Every change the user makes reaches
// the host inside a gesture: a handle's drag opens one for its crossover, a neighbour the drag
// pushes along gets its own, and a band click or a group change that copies crossovers in is
// bracketed by the editor itself.
//
// Group members share their crossovers. While the host plays, the processors pass a change on at
// the changing instance's next block; while it is stopped no block runs, so the editor passes
// each crossover change, the user's or the host's, to the other members of its group itself
// (set value only, no host notification on them). The timer never writes the instance's own
// crossovers: a value the strip cannot show (below its first handle position, or out of order)
// stays as the host set it.
//
// Message thread only. The group's members are read through the pool's locked copy and used at
// once; nothing here takes a lock an audio thread waits on.

#include "ui/HobrinButtonLookAndFeel.h"
#include "ui/HobrinMultiSlider.h"
#include "ui/HobrinValueBar.h"
#include "ui/MSToggleImageButton.h"

#include <widgets-callback/EmbeddedResources.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>

namespace hobrin
{
class HobrinAudioProcessor;

class HobrinAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   private juce::Timer,
                                   public HobrinMultiSlider::Listener,
                                   public juce::Button::Listener
{
public:
    static constexpr int timerIntervalMs = 16;
    static constexpr int numGroupButtons = 8;
    static constexpr float zoomedIn = 1.5f;
    static constexpr juce::uint32 bandColours[4] = { 0xffd0011bu, 0xff7ed321u, 0xff4990e2u, 0xfffe8712u };

    /** Where the editor takes its resources and the display scale from. The defaults are
        Hobrin's embedded table (registered with the widget kit) and the main display; tests
        give their own. */
    struct Environment
    {
        harvelin::callback_widgets::ResourceLookup resources = &harvelin::callback_widgets::getNamedResource;
        std::function<float()> displayScale = &harvelin::callback_widgets::getDisplayScale;
    };

    explicit HobrinAudioProcessorEditor (HobrinAudioProcessor& processor);
    HobrinAudioProcessorEditor (HobrinAudioProcessor& processor, Environment environment);
    ~HobrinAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Scales the window and its type by z (1 or 1.5). */
    void setEditorZoom (float z);

    /** One tick of the timer: spectrum, crossovers, bands, group buttons, images, zoom. */
    void update();

    // HobrinMultiSlider::Listener
    void valueChanged (MultiSlider* slider, int index) override;
    void dragStarted (MultiSlider* slider, int index) override;
    void dragEnded (MultiSlider* slider, int index) override;
    void bandToggled (HobrinMultiSlider* slider, int band) override;

    // juce::Button::Listener
    void buttonClicked (juce::Button* button) override;

    //==============================================================================
    // For tests and the screenshots.
    HobrinMultiSlider& getMultiSlider() noexcept { return multiSlider; }
    HobrinValueBar& getValueBar() noexcept { return valueBar; }
    juce::ToggleButton& getGroupButton (int index) noexcept { return groupButtons[(size_t) index]; }
    juce::ImageButton& getLogoButton() noexcept { return logoButton; }
    juce::ImageComponent& getIconImage() noexcept { return iconImage; }
    MSToggleImageButton& getZoomButton() noexcept { return zoomButton; }
    float getZoom() const noexcept { return zoom; }
    /** The editor's typeface; null when the embedded one is missing or unusable. */
    juce::Typeface::Ptr getTypeface() const { return typeface; }

private:
    void timerCallback() override { update(); }

    juce::AudioProcessorParameter& parameter (int index) const;
    juce::Image image (const char* baseName) const;
    void loadImages();
    void showGroup (int group);

    /** Sets a parameter with host notification: inside the gesture that is open on it, else
        inside one of its own. */
    void setNotifyingHost (int index, float value);
    void beginGesture (int index);
    void endGesture (int index);
    /** Sets crossover `index` to value on the other members of the group whose value differs
        (set value only) and tells the pool. */
    void passCrossoverToGroup (int index, float value);

    HobrinAudioProcessor& processor;
    Environment environment;
    juce::Typeface::Ptr typeface;

    HobrinButtonLookAndFeel buttonLookAndFeel; // outlives the buttons that draw with it
    HobrinMultiSlider multiSlider;
    HobrinValueBar valueBar;
    std::array<juce::ToggleButton, numGroupButtons> groupButtons;
    juce::ImageButton logoButton;
    juce::ImageComponent iconImage;
    MSToggleImageButton zoomButton;
    juce::ColourGradient backgroundGradient;

    float zoom = 1.0f;
    float displayScale = 1.0f;
    /** The crossover values the strip last took from the parameters: a value the strip limits
        is taken (and passed on) once, not every tick. */
    std::array<float, 3> shownCrossovers {};
    /** Open gestures per parameter, and whether a drag is going on (the handle dragged and the
        neighbours it pushed keep theirs open until it ends). */
    std::array<int, 7> openGestures {};
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HobrinAudioProcessorEditor)
};
} // namespace hobrin
