#pragma once

#include "HVBackgroundElement.h"
#include "HVDragControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvelin::parameter_widgets
{
/** A linear slider: a cap image moving along the control, over an optional track image, bound
    to one parameter.

    Vertical sliders put value 1 at the top, horizontal ones at the right. Dragging moves the
    value by the pixels moved over the length (at least 60 pixels; a tenth with Alt); the wheel
    moves it by 0.2 per wheel unit (0.02 with Alt); a double-click sets the delegate's default.
    Every change is reported through the delegate, drags and double-clicks inside a change
    gesture. A disabled slider ignores the mouse and the wheel. Without a cap image it paints a
    vector placeholder. Its label and static image go into the pre-rendered background.
    Message thread only.
*/
class HVSlider : public HVDragControl,
                 public HVBackgroundElement
{
public:
    HVSlider();
    ~HVSlider() override = default;

    /** Binds the slider to index and delegate, vertical, with the cap image drawn at
        capWidth x capHeight pixels. A valid track image is drawn along the slider,
        trackThickness (truncated to whole pixels) across. The sixth argument is not used. */
    void setup (int index, HVParameterDelegate* newDelegate, juce::Image cap, int capWidth, int capHeight,
                int ignored, juce::Image track, float trackThickness);

    /** The placeholder without a cap image: a 2-pixel track and a rounded cap. */
    virtual void paintWithoutImage (juce::Graphics& g);

    void setHorizontal (bool shouldBeHorizontal) { horizontal = shouldBeHorizontal; repaint(); }
    bool isHorizontal() const noexcept { return horizontal; }
    void setCapSize (float width, float height) { capWidth = width; capHeight = height; repaint(); }
    float getCapWidth() const noexcept { return capWidth; }
    float getCapHeight() const noexcept { return capHeight; }
    const juce::Image& getCapImage() const noexcept { return capImage; }
    bool hasTrack() const noexcept { return trackFlag; }
    const juce::Image& getTrackImage() const noexcept { return trackImage; }
    float getTrackThickness() const noexcept { return trackThickness; }

    /** The cap's box in local coordinates at the current value. */
    juce::Rectangle<float> getCapBounds() const;

    void paint (juce::Graphics& g) override;
    void mouseDrag (const juce::MouseEvent& e) override;

protected:
    juce::Image capImage;
    bool horizontal = false;
    float capHeight = 0.0f, capWidth = 0.0f; // pixels
    bool trackFlag = false;
    juce::Image trackImage;
    float trackThickness = 0.0f;             // whole pixels

private:

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVSlider)
};
} // namespace harvelin::parameter_widgets
