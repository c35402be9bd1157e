#pragma once

#include "HVBackgroundElement.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace harvelin::parameter_widgets
{
/** A two-state image button: each click (a release inside the button, edges included)
    toggles its state and reports the new one to its delegate, then to onClick.

    It draws the on or off image by state, at half the image's pixel size (the artwork is
    double density), centred in its bounds; while pressed the down image, or the state's image
    at opacity 0.8 when there is none. Without both an on and an off image it paints a vector
    placeholder. A disabled button (or one inside a disabled parent) does not toggle. Message
    thread only.
*/
class HVSwitchButton : public juce::Component,
                       public HVBackgroundElement
{
public:
    /** Told about clicks and hovering; not owned, outlives the button. */
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void buttonClicked (HVSwitchButton* button, bool newState) = 0;
        virtual void mouseEntered (HVSwitchButton* button) { juce::ignoreUnused (button); }
        virtual void mouseExited (HVSwitchButton* button) { juce::ignoreUnused (button); }
    };

    HVSwitchButton() = default;
    ~HVSwitchButton() override = default;

    /** The placeholder without images: a rounded plate with "On" or "Off". */
    virtual void paintWithoutImages (juce::Graphics& g);

    /** Called after the delegate on every toggle, with the button and its new state. */
    std::function<void (juce::Component*, bool)> onClick;

    void setState (bool newState) { state = newState; repaint(); }
    bool getState() const noexcept { return state; }
    bool isPressed() const noexcept { return pressed; }

    void setImages (juce::Image on, juce::Image off, juce::Image down)
    {
        onImage = std::move (on);
        offImage = std::move (off);
        downImage = std::move (down);
        repaint();
    }
    void setFourthImage (juce::Image image) { fourthImage = std::move (image); }
    const juce::Image& getOnImage() const noexcept { return onImage; }
    const juce::Image& getOffImage() const noexcept { return offImage; }
    const juce::Image& getDownImage() const noexcept { return downImage; }

    void setDelegate (Delegate* newDelegate) noexcept { delegate = newDelegate; }
    Delegate* getDelegate() const noexcept { return delegate; }

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    bool state = false;
    bool pressed = false;
    juce::Image onImage, offImage, fourthImage, downImage; // the fourth is held, never drawn
    Delegate* delegate = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVSwitchButton)
};
} // namespace harvelin::parameter_widgets
