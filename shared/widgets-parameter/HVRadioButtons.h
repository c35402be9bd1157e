#pragma once

#include "HVParameterComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace harvelin::parameter_widgets
{
/** A row of image radio buttons for one stepped parameter: the selected button is the one
    whose index the value maps to (valueToIndex), and a click on a button sets the value that
    maps to it, inside one change gesture.

    Value-to-index modes with n buttons: 0, the nearest of n evenly spaced values from 0 to 1
    (nearest integer to (n - 1) x v); 1, n equal ranges (nearest integer to v x n, at most
    n - 1); 2, the integer part of (n - 1) x v. Other modes count as mode 0. A disabled group
    ignores clicks. Message thread only.
*/
class HVRadioButtons : public HVParameterComponent
{
public:
    /** One button: images for off, hover and on (any may be null: a vector dot and the caption
        are drawn instead), its index in the row, its size and the gap after it. */
    class Button : public juce::Component
    {
    public:
        Button (HVRadioButtons& owner, int index, juce::String caption, float width, float height, int spacing);

        void paint (juce::Graphics& g) override;
        void mouseEnter (const juce::MouseEvent& e) override;
        void mouseExit (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;

        juce::Image offImage, hoverImage, onImage;
        const int index;
        const float buttonWidth, buttonHeight; // pixels
        const int spacing;                     // pixels after the button
        const juce::String caption;

    private:
        HVRadioButtons& owner;
        bool hovered = false;
    };

    explicit HVRadioButtons (int valueToIndexMode = 0);
    ~HVRadioButtons() override;

    /** Appends a button of that size and spacing, with empty images, the next index and the
        caption, visible in the row. */
    Button& addButton (juce::String caption, float width, float height, int spacing);

    /** Takes the delegate's value (or its own value without a delegate), shows it and returns
        the selected index. */
    int refreshSelection();

    /** The button index that value maps to in the current mode, 0..n - 1; -1 without buttons. */
    int valueToIndex (float v) const;

    /** A value that selects the button at index in the current mode (0 without buttons). */
    float indexToValue (int index) const;

    int getNumButtons() const noexcept { return static_cast<int> (buttons.size()); }
    Button& getButton (int index) { return *buttons.at (static_cast<size_t> (index)); }
    int getSelectedIndex() { return valueToIndex (getValue()); }
    int getMode() const noexcept { return mode; }

    void resized() override;

private:
    void buttonClicked (int index);

    std::vector<std::unique_ptr<Button>> buttons;
    int mode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVRadioButtons)
};
} // namespace harvelin::parameter_widgets
