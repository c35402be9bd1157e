#pragma once

// Ostrel's two-image switch: the legacy kit's switch (a release inside its bounds toggles it and
// reports the new value, 0 or 1) with an alt-press of its own: a press with the alt key reports
// altClicked (value 0) and the release that follows does not toggle. Setting the value it already
// shows does nothing, so the editor's timer can push values without repainting.
//
// Message thread only.

#include <widgets-legacy/ESwitchButton.h>

namespace ostrel
{
class ESwitchButton : public harvelin::legacy_widgets::ESwitchButton
{
public:
    using Base = harvelin::legacy_widgets::ESwitchButton;
    using QDUICallback = harvelin::legacy_widgets::QDUICallback;

    ESwitchButton() = default;

    void setCallback (QDUICallback* newCallback) override;
    void setValue (float newValue, bool repaintNow) override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    QDUICallback* callback = nullptr;
    bool altPressed = false; // the press was an alt-click: its release does not toggle

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ESwitchButton)
};
} // namespace ostrel
