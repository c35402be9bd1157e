#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvelin::presets
{
/** The browser's image button: it draws one of three images (normal, pressed, disabled) and
    reports a click (press and release inside it) to its delegate. Without a normal image it
    draws its text on black.

    `enabled` is set directly by the owner, which repaints the button; a disabled button
    ignores the mouse. This is independent of the component's own enablement.
*/
class PMSimpleButton : public juce::Component
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void simpleButtonClicked (PMSimpleButton* button) = 0;
    };

    PMSimpleButton() = default;

    /** size: the size (units) of the rectangle, centred in the bounds, into which the image is
        stretched; with a zero value the image fills the bounds. */
    void setImages (const juce::Image& normal, const juce::Image& down, const juce::Image& disabled,
                    Delegate* delegate, juce::Point<float> size);

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    juce::String text;   // shown only when there is no normal image
    bool enabled = true;

    bool isPressed() const noexcept { return pressed; }

private:
    juce::Image normalImage, downImage, disabledImage;
    juce::Point<float> size;
    Delegate* delegate = nullptr;
    bool pressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMSimpleButton)
};
} // namespace harvelin::presets
