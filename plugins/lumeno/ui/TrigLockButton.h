#pragma once

#include <HVSwitchButton.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumeno
{
/** The trigger lock: a lamp and its caption. The caption image (with the lamp's socket at its
    left) is part of the pre-rendered background, centred in the button; while the lock is on,
    the lit lamp is drawn over the socket in the 18 x 18 square at the button's left. A click
    toggles it and runs onClick, which the editor sets to store the new state in the processor.
    Without a lamp image the kit's placeholder plate is drawn. Message thread only.
*/
class TrigLockButton : public harvelin::parameter_widgets::HVSwitchButton
{
public:
    static constexpr float lampSize = 18.0f; // pixels

    TrigLockButton() = default;
    ~TrigLockButton() override = default;

    /** The lit lamp, the caption (into the background) and the state; not pressed. */
    void setImages (juce::Image onImage, juce::Image labelImage, bool state);

    /** The square the lit lamp is drawn in. */
    juce::Rectangle<float> getLampBox() const;

    /** The lit lamp while on, nothing while off (the caption is in the background, drawn by the
        kit's element drawing: centred in the canvas bounds at its own size). */
    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrigLockButton)
};
} // namespace lumeno
