#pragma once

#include "HVBackgroundElement.h"
#include "HVParameterComponent.h"
#include "HVSwitchButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvelin::parameter_widgets
{
/** An on/off parameter control: a switch button filling the check box, whose clicks set the
    parameter to 1 or 0 inside one change gesture. Values of 0.5 and above show as on.
    A disabled check box does not toggle. Message thread only.
*/
class HVCheckbox : public HVParameterComponent,
                   public HVBackgroundElement,
                   public HVSwitchButton::Delegate
{
public:
    HVCheckbox() = default;
    ~HVCheckbox() override = default;

    /** Binds the check box to index and delegate with the switch's three images; the switch
        starts in the state of the delegate's value (on from 0.5), while the check box's own
        value is left for the first update to set. */
    void setup (int index, HVParameterDelegate* newDelegate, juce::Image on, juce::Image off, juce::Image down);

    /** Stores a changed value; when shouldRepaint is set, the switch shows it (on from 0.5). */
    void setValue (float newValue, bool shouldRepaint) override;
    void setValueFor (int index, float newValue) override;

    void buttonClicked (HVSwitchButton* button, bool newState) override;
    void mouseEntered (HVSwitchButton* button) override;
    void mouseExited (HVSwitchButton* button) override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void resized() override;

    HVSwitchButton& getSwitchButton() noexcept { return button; }

protected:
    HVSwitchButton button;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVCheckbox)
};
} // namespace harvelin::parameter_widgets
