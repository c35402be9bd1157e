#pragma once

// A row of up to ten image buttons of which one is selected: Tobrak's three-way "Bite"
// selector. Button i of n stands for the value i / n; a click on an unselected button selects it
// and reports its value as one complete gesture, and a pushed value selects the nearest button.
// The buttons sit left to right from x 0 in the order they were added.

#include "ui/RadioButton.h"
#include "ui/TobrakControl.h"

namespace tobrak
{

class HVRadioButtons : public EComponent,
                       public RadioButtonDelegate
{
public:
    static constexpr int maxButtons = 10;

    HVRadioButtons() = default;

    /** Fills the next free slot with a button of the given images (base names), width, image
        height and vertical margin (pixels), and shows it. A group that already holds ten
        buttons ignores the call. */
    void addButton (const char* defaultImage, const char* activeImage, const char* hoverImage, float width,
                    float imageHeight, float margin, ImageLoader loader = &loadImage);

    int getNumButtons() const noexcept { return numButtons; }
    RadioButton& getButton (int slot) noexcept { return buttons[juce::jlimit (0, maxButtons - 1, slot)]; }

    /** The sum of the buttons' widths; the largest image height + margin (0 with no buttons). */
    float getTotalWidth() const;
    float getMaxHeight() const;

    /** The selected button's slot, or -1. */
    int getSelectedButton() const;

    void buttonClicked (int buttonIndex) override;

    /** Stores the value and selects button round(n * value) (halves away from zero) within
        0..n-1; repaints the buttons when asked. */
    void setValue (float newValue, bool shouldRepaint) override;
    void setValueAndRepaint (float newValue) override;

    void resized() override;

private:
    void select (int buttonIndex, bool shouldRepaint);

    RadioButton buttons[maxButtons];
    int numButtons = 0; // 0..maxButtons

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVRadioButtons)
};

} // namespace tobrak
