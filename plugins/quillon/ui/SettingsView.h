#pragma once

// Quillon's back panel, shown over the whole window while open: the four EQ faders, the
// crossbleed knob, the two noise knobs (gain and white / pink), the head-tilt control, the back
// button, the service label and logos, the section headings and band texts, its own value
// read-out and the version.
//
// Message thread only.

#include "ui/EQSlider.h"
#include "ui/TapeHeadSlider.h"

#include <widgets-callback/HVChangeView.h>
#include <widgets-callback/HVImageKnob.h>
#include <widgets-callback/HVKnob.h>

#include <array>
#include <functional>

namespace quillon
{
class SettingsView : public juce::Component
{
public:
    using EComponent = harvelin::callback_widgets::EComponent;
    static constexpr float bandFrequencies[4] { 60.0f, 400.0f, 2000.0f, 7500.0f };

    SettingsView();

    /** Binds the controls to their parameters and the callback, loads the images and sets the
        version text. */
    void setup (harvelin::callback_widgets::HVUICallback* callback, const juce::String& version);

    /** Pulls every control's value from the callback (a changed one repaints). */
    void updateControls();

    /** The controls, in parameter order 8..15. */
    std::array<EComponent*, 8> getControls() noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override;

    std::array<EQSlider, 4> eqSliders;
    harvelin::callback_widgets::HVImageKnob crossbleedKnob;
    harvelin::callback_widgets::HVKnob noiseGainKnob;
    harvelin::callback_widgets::HVKnob noiseTypeKnob;
    TapeHeadSlider tapeHead;
    juce::ImageButton backButton;
    juce::Image noiseOverlay, iosLogo, harvelLogo, caution;
    harvelin::callback_widgets::HVChangeView valueView;
    juce::Label versionLabel;
    std::function<void()> onFlip;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsView)
};

/** The flip image on a button: fully opaque at rest, half while hovered or held. */
void setFlipImages (juce::ImageButton& button, const juce::Image& flip);
} // namespace quillon
