#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvelin::parameter_widgets
{
/** A marker: the nearest ancestor of this type becomes the parent of a shown tooltip. */
class HVTooltipParent
{
public:
    virtual ~HVTooltipParent() = default;
};

/** A fading text box placed next to a control, for instance the value read-out while a
    control is dragged.

    showFor places it beside its target and fades it in, 0.1 per 16 ms tick, up to a level of
    1.5; once an editor clears showing it fades out again. The level's headroom above 1 keeps
    it fully visible for 5 ticks after it stops being shown. It never takes mouse clicks.
    Message thread only.
*/
class HVTooltip : public juce::Component,
                  private juce::Timer
{
public:
    HVTooltip();
    ~HVTooltip() override = default;

    /** The box: a rounded plate with a border, or a framed rectangle with corner radius 0. */
    virtual void paintBox (juce::Graphics& g);
    /** The text with the stored justification, shortened with an ellipsis when too long. */
    virtual void paintText (juce::Graphics& g);

    /** Shows the tooltip (width x height) beside target: placement 0 above, 1 right, 2 below,
        3 left, 4 above left, 5 above right, 6 below left, 7 below right, other codes centred
        on it, gap pixels away from the target's edge, moved by offset. It becomes a child of
        the target's nearest HVTooltipParent ancestor, or else of the target's ancestor just
        below the top-level component. The text is cleared; the fade-in starts (also without a
        target). justification is a juce::Justification flag set. */
    virtual void showFor (juce::Component* target, int width, int height, int placement, float gap,
                          juce::Point<float> offset, int justification);

    void setText (juce::String newText);
    const juce::String& getText() const noexcept { return text; }

    void setTextColour (juce::Colour colour) { textColour = colour; repaint(); }
    void setBoxColour (juce::Colour colour) { boxColour = colour; repaint(); }
    void setBorderColour (juce::Colour colour) { borderColour = colour; repaint(); }
    void setFont (juce::Font newFont) { font = std::move (newFont); repaint(); }
    void setCornerRadius (float radius) { cornerRadius = radius; repaint(); }
    void setBorderThickness (float thickness) { borderThickness = thickness; repaint(); }
    void setFadeStep (float step) noexcept { fadeStep = step; }
    float getLevel() const noexcept { return level; }
    int getJustification() const noexcept { return justification; }

    void paint (juce::Graphics& g) override;

    /** One fade step; the timer calls it every 16 ms while the tooltip fades. */
    void timerCallback() override;
    using juce::Timer::isTimerRunning;

    /** Editors clear it to hide the tooltip; it then fades out. */
    bool showing = false;

protected:
    float borderThickness = 0.5f; // pixels
    juce::String text;
    juce::Colour textColour { 0xa0000000 }, boxColour { 0xd0ffffe0 }, borderColour { 0xa0000000 };
    juce::Font font;
    float level = 0.0f;    // fade level 0..1.5; the alpha is min (level, 1)
    float fadeStep = 0.1f; // level per tick
    float cornerRadius = 2.0f;
    int justification = juce::Justification::centred;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVTooltip)
};
} // namespace harvelin::parameter_widgets
