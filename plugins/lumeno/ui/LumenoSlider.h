#pragma once

#include <HVSlider.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumeno
{
/** Lumeno's fader: a cap as wide as the control sliding over a track that is drawn once into the
    pre-rendered background.

    The cap image (double density, drawn at half its pixel size from x 0) carries the grip in its
    middle, 9 pixels below its top edge; an optional shadow image is drawn under it in the same
    box. Only a 52 x 52 square centred on the grip takes the mouse, so that the wide cap does not
    cover its neighbours. A dimmed fader (a control that has no effect, such as the stereo width
    of a mono output) draws its cap, shadow and track at 0.6 opacity; it still takes the mouse.
    Message thread only.
*/
class LumenoSlider : public harvelin::parameter_widgets::HVSlider
{
public:
    static constexpr float gripBelowCapTop = 9.0f; // pixels from the cap's top to the grip's centre
    static constexpr float hitSize = 52.0f;        // the side of the square that takes the mouse
    static constexpr float dimmedOpacity = 0.6f;

    LumenoSlider() = default;
    ~LumenoSlider() override = default;

    /** Binds the fader to index and delegate; the cap is drawn at half its pixel size, the track
        goes into the background. Without a cap image the kit's placeholder is drawn with a cap
        of 30 x 22 pixels. */
    void setup (int index, juce::Image cap, juce::Image track,
                harvelin::parameter_widgets::HVParameterDelegate* delegate);

    void setDimmed (bool shouldBeDimmed);
    bool isDimmed() const noexcept { return dimmed; }

    /** The image drawn under the cap, in the cap's box. */
    void setCapShadow (juce::Image shadow);
    const juce::Image& getCapShadow() const noexcept { return capShadow; }

    /** The cap's box at the current value: x 0, y = (1 - value) x (height - cap height). */
    juce::Rectangle<float> getLumenoCapBounds() const;

    /** The square that takes the mouse at the current value. */
    juce::Rectangle<float> getHitSquare() const;

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;

    /** The track, horizontally centred in the canvas bounds with its top at the element's
        origin, at its stored size (dimmed when the fader is). */
    void drawElementImage (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> offset) override;

private:
    bool dimmed = false;
    juce::Image capShadow;
    float opacityWhenDimmed = dimmedOpacity;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumenoSlider)
};
} // namespace lumeno
