/*
 * Fades a small text box in and out beside a control. showFor clears the text, moves the box into
 * a suitable parent, places it and starts a timer, so setText has to come after showFor. From then
 * on timerCallback raises or lowers level according to showing, derives the alpha from it and
 * stops the timer once the box is hidden and level is back at 0. Painting reads the stored text,
 * font, colours and justification and takes no part in the fade.
 */
#include "HVTooltip.h"

namespace harvelin::parameter_widgets
{
HVTooltip::HVTooltip()
{
    setAlpha (0.0f);
    setInterceptsMouseClicks (false, false);
}

void HVTooltip::paintBox (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    if (cornerRadius > 0.0f)
    {
        g.setColour (borderColour);
        // The border is the rim of this larger plate that the inner fill leaves uncovered, not a
        // stroke. With the default radius 2 and thickness 0.5 the outer radius is 2.25. The
        // default colours are translucent, so the border colour also shows through the box.
        g.fillRoundedRectangle (bounds, cornerRadius + borderThickness / 2.0f);

        // A negative thickness counts as 0, and the size is kept from going negative: a width of 4
        // with a border of 3 gives 0 instead of -2.
        const auto inset = juce::jmax (0.0f, borderThickness);
        const auto inner = juce::Rectangle<float> (bounds.getX() + inset, bounds.getY() + inset,
                                                   juce::jmax (0.0f, bounds.getWidth() - 2.0f * inset),
                                                   juce::jmax (0.0f, bounds.getHeight() - 2.0f * inset));
        g.setColour (boxColour);
        g.fillRoundedRectangle (inner, cornerRadius);
    }
    else
    {
        g.setColour (boxColour);
        g.fillRect (bounds);
        g.setColour (borderColour);
        g.drawRect (bounds, 1.0f);
    }
}

void HVTooltip::paintText (juce::Graphics& g)
{
    g.setColour (textColour);
    g.setFont (font);
    g.drawText (text, getLocalBounds().toFloat(), juce::Justification (justification), true);
}

void HVTooltip::paint (juce::Graphics& g)
{
    paintBox (g);
    paintText (g);
}

void HVTooltip::showFor (juce::Component* target, int width, int height, int placement, float gap,
                         juce::Point<float> offset, int newJustification)
{
    justification = newJustification;
    showing = true;
    text = {};

    if (target != nullptr)
    {
        if (auto* oldParent = getParentComponent())
            oldParent->removeChildComponent (this);

        // Walk up from the target to the new parent, summing the positions of the components
        // passed, so that the target's rectangle is known in the parent's coordinates.
        juce::Component* parent = nullptr;
        juce::Point<int> position;

        for (auto* c = target;;)
        {
            auto* next = c->getParentComponent();

            if (next == nullptr)
            {
                // This can happen on the first pass only, so position is still (0, 0) and the
                // tooltip becomes a child of the target itself.
                parent = c; // the target is itself top-level
                break;
            }

            if (dynamic_cast<HVTooltipParent*> (next) != nullptr)
            {
                // c is a direct child of the marker here, so its position still counts: a knob at
                // (10, 20) in a panel at (100, 50) gives (110, 70).
                position += c->getPosition();
                parent = next;
                break;
            }

            if (next->getParentComponent() == nullptr)
            {
                // The position of c is left out, because coordinates inside c start at its own
                // corner.
                parent = c; // the last component below the top-level one
                break;
            }

            position += c->getPosition();
            c = next;
        }

        parent->addAndMakeVisible (this);

        const auto sx = static_cast<float> (position.x);
        const auto sy = static_cast<float> (position.y);
        const auto tw = static_cast<float> (target->getWidth());
        const auto th = static_cast<float> (target->getHeight());
        const auto w = static_cast<float> (width);
        const auto h = static_cast<float> (height);
        const auto cx = sx + tw / 2.0f + offset.x;
        const auto cy = sy + th / 2.0f + offset.y;

        // Example: a 40 x 20 target at (100, 50), a 60 x 16 tooltip and a gap of 4 give cx 120 and
        // cy 60, so above is 60 - 4 - 10 - 16 = 30 and centreX is 90. The tooltip then ends at y
        // 46, 4 pixels over the target.
        const auto above = cy - gap - th / 2.0f - h;
        const auto below = cy + gap + th / 2.0f;
        const auto left = cx - gap - tw / 2.0f - w;
        const auto right = cx + gap + tw / 2.0f;
        const auto centreX = cx - w / 2.0f;
        const auto centreY = cy - h / 2.0f;

        float x = centreX, y = centreY;

        switch (placement)
        {
            case 0: x = centreX; y = above; break;
            case 1: x = right;   y = centreY; break;
            case 2: x = centreX; y = below; break;
            case 3: x = left;    y = centreY; break;
            case 4: x = left;    y = above; break;
            case 5: x = right;   y = above; break;
            case 6: x = left;    y = below; break;
            case 7: x = right;   y = below; break;
            default: break;
        }

        setBounds (static_cast<int> (x), static_cast<int> (y), width, height);
    }

    // level is not reset, so a tooltip shown again during its fade-out continues from the level it
    // had.
    startTimer (16);
}

void HVTooltip::setText (juce::String newText)
{
    text = std::move (newText);
    repaint();
}

void HVTooltip::timerCallback()
{
    // The timer keeps running at full level while showing is set, which is how a plain write of
    // false to showing gets noticed.
    if (showing)
        level = juce::jmin (level + fadeStep, 1.5f);
    else if (level != 0.0f)
        level = juce::jmax (level - fadeStep, 0.0f);

    const auto alpha = juce::jlimit (0.0f, 1.0f, level);

    // Compared in steps of 1/255, so ticks spent above level 1 make no setAlpha call.
    if (juce::roundToInt (alpha * 255.0f) != juce::roundToInt (getAlpha() * 255.0f))
        setAlpha (alpha);

    if (! showing && level <= 0.0f)
        stopTimer();
}
} // namespace harvelin::parameter_widgets
