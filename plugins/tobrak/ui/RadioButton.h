#pragma once

// One button of a radio group: three images (default, active, hover) drawn into the button's
// bounds less a vertical margin, half above and half below. A click released inside an
// unselected button tells its delegate (the group) which button it was; the group then selects
// it. The whole bounds take the mouse.

#include "ui/TobrakImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tobrak
{

/** Told by a RadioButton when the user clicks it while it is not selected. */
class RadioButtonDelegate
{
public:
    virtual ~RadioButtonDelegate() = default;
    virtual void buttonClicked (int buttonIndex) = 0;
};

class RadioButton : public juce::Component
{
public:
    RadioButton() = default;

    /** Loads the three images, stores the index, delegate (not owned) and margin (pixels), and
        clears the selected and pressed flags. */
    void setup (const char* defaultImageName, const char* activeImageName, const char* hoverImageName,
                int newIndex, RadioButtonDelegate* newDelegate, float newMargin, ImageLoader loader = &loadImage);

    void setSelected (bool shouldBeSelected) noexcept { selected = shouldBeSelected; }
    bool isSelected() const noexcept { return selected; }
    bool isHovered() const noexcept { return hover; }
    bool isPressed() const noexcept { return pressed; }
    int getIndex() const noexcept { return index; }
    float getMargin() const noexcept { return margin; }

    /** Kept for the group's layout: the button's width and the height of its image (pixels). */
    float width = 0.0f;
    float imageHeight = 0.0f;

    /** Where the images are drawn: x 0, y margin / 2, the full width, the height less margin. */
    juce::Rectangle<float> getImageArea() const;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    juce::Image defaultImage, activeImage, hoverImage;
    int index = 0;
    RadioButtonDelegate* delegate = nullptr; // the group; not owned
    bool selected = false;
    bool hover = false;
    bool pressed = false;
    float margin = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadioButton)
};

} // namespace tobrak
