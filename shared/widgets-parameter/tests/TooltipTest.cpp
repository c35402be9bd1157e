// The tooltip: where showFor puts it and in which parent, its fade in and out, and its box.
#include "WidgetTestSupport.h"

#include <HVTooltip.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace harvelin::parameter_widgets;
using namespace harvelin::parameter_widgets::test;

namespace
{
// Gives the tests a parent that is both a component and an HVTooltipParent, so that showFor has
// one to find on its way up from the target.
struct TooltipParent : juce::Component, HVTooltipParent
{
};

// Calls the timer callback directly, so a fade advances by an exact number of steps without a
// message loop or any waiting.
void tick (HVTooltip& tooltip, int times)
{
    for (int i = 0; i < times; ++i)
        tooltip.timerCallback();
}
} // namespace

TEST (HVTooltip, StartsTransparentAndNeverTakesClicks)
{
    HVTooltip tooltip;
    EXPECT_EQ (tooltip.getAlpha(), 0.0f);
    // Both flags start true, so the checks below pass only if the call really writes false into
    // them.
    bool self = true, children = true;
    tooltip.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    EXPECT_FALSE (tooltip.showing);
}

TEST (HVTooltip, PlacementPutsItBesideTheTarget)
{
    // A 20 x 20 target at (100, 50), gap 4, tooltip 80 x 24.
    const double sx = 100, sy = 50, tw = 20, th = 20, gap = 4, w = 80, h = 24;

    struct Case
    {
        // 0 to 3 put the tooltip above, right, below and left; 4 to 7 are the corners. Other
        // values, here 8 and -1, centre it on the target.
        int placement;
        double offsetX, offsetY;
    };

    // The last two cases have fractional offsets, to pin down the rounding. For { 2, 3.7, -2.2 }
    // the centre is (113.7, 57.8), so x = 113.7 - 40 = 73.7 and y = 57.8 + 4 + 10 = 71.8, which
    // must give (73, 71) and not (74, 72).
    const Case cases[] = { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 }, { 4, 0, 0 }, { 5, 0, 0 },
                           { 6, 0, 0 }, { 7, 0, 0 }, { 8, 0, 0 }, { -1, 0, 0 }, { 2, 3.7, -2.2 }, { 1, -1.5, 0.6 } };

    for (const auto& c : cases)
    {
        TooltipParent parent;
        parent.setBounds (0, 0, 400, 300);
        juce::Component target;
        target.setBounds (100, 50, 20, 20);
        parent.addAndMakeVisible (target);
        HVTooltip tooltip;

        tooltip.showFor (&target, 80, 24, c.placement, 4.0f,
                         { static_cast<float> (c.offsetX), static_cast<float> (c.offsetY) }, 36);

        // The offset moves the target's centre before the gap and sizes are applied, so it shifts
        // each placement by the same amount.
        const auto cx = sx + tw / 2 + c.offsetX, cy = sy + th / 2 + c.offsetY;
        const auto above = cy - gap - th / 2 - h, below = cy + gap + th / 2;
        const auto left = cx - gap - tw / 2 - w, right = cx + gap + tw / 2;
        // Starts centred on both axes; placements 0 to 3 then replace one coordinate and the
        // corners replace both.
        double x = cx - w / 2, y = cy - h / 2;

        switch (c.placement)
        {
            case 0: y = above; break;
            case 1: x = right; break;
            case 2: y = below; break;
            case 3: x = left; break;
            case 4: x = left; y = above; break;
            case 5: x = right; y = above; break;
            case 6: x = left; y = below; break;
            case 7: x = right; y = below; break;
            default: break;
        }

        // The fraction is cut off once, at the very end. Cutting the centre or the offset earlier
        // could land a pixel away.
        EXPECT_EQ (tooltip.getBounds(), juce::Rectangle<int> (static_cast<int> (x), static_cast<int> (y), 80, 24)) << c.placement;
        EXPECT_EQ (tooltip.getParentComponent(), &parent);
        EXPECT_TRUE (tooltip.isVisible());
        EXPECT_TRUE (tooltip.showing);
        EXPECT_EQ (tooltip.getJustification(), 36);
        EXPECT_TRUE (tooltip.isTimerRunning());
    }

    // The case the design names: below, no offset.
    TooltipParent parent;
    juce::Component target;
    target.setBounds (100, 50, 20, 20);
    parent.addAndMakeVisible (target);
    HVTooltip tooltip;
    tooltip.showFor (&target, 80, 24, 2, 4.0f, {}, 36);
    // Written out by hand as a check on the formulas above: x = 110 - 40, y = 60 + 4 + 10.
    EXPECT_EQ (tooltip.getPosition(), juce::Point<int> (70, 74));
}

TEST (HVTooltip, JoinsTheNearestTooltipParentOrTheComponentBelowTheTopLevel)
{
    juce::Component window; // top level
    TooltipParent editor;
    juce::Component content, group, target;
    window.addAndMakeVisible (editor);
    editor.addAndMakeVisible (content);
    content.addAndMakeVisible (group);
    group.addAndMakeVisible (target);
    // The editor's own (5, 5) must not show up in the result, because a child's position is
    // relative to its parent.
    editor.setBounds (5, 5, 400, 300);
    content.setBounds (10, 20, 300, 200);
    group.setBounds (30, 40, 100, 100);
    target.setBounds (7, 9, 20, 10);

    HVTooltip tooltip;
    tooltip.showFor (&target, 40, 10, 8, 0.0f, {}, 36);
    EXPECT_EQ (tooltip.getParentComponent(), &editor);
    // Centred on the target in the editor's coordinates: (10 + 30 + 7 + 10 - 20, 20 + 40 + 9 + 5 - 5).
    EXPECT_EQ (tooltip.getPosition(), juce::Point<int> (37, 69));

    // Without a tooltip parent, the last component below the top level: here the content.
    juce::Component root, plainContent, plainTarget;
    root.addAndMakeVisible (plainContent);
    plainContent.addAndMakeVisible (plainTarget);
    plainContent.setBounds (50, 50, 300, 200);
    plainTarget.setBounds (10, 10, 20, 20);
    // Set before showFor to show that showFor clears the text: a caller has to set the new text
    // after it, as done below.
    tooltip.setText ("kept?");
    tooltip.showFor (&plainTarget, 40, 10, 8, 0.0f, {}, 36);
    EXPECT_EQ (tooltip.getParentComponent(), &plainContent);
    EXPECT_EQ (editor.getIndexOfChildComponent (&tooltip), -1); // moved, not copied
    // The target's centre in the content is (20, 20), less half of 40 x 10; the content's own (50,
    // 50) does not count.
    EXPECT_EQ (tooltip.getPosition(), juce::Point<int> (0, 15));
    EXPECT_TRUE (tooltip.getText().isEmpty());

    tooltip.setText ("0.5 dB");
    EXPECT_EQ (tooltip.getText(), "0.5 dB");
}

// The fade runs on a level that moves 0.1 per tick and may rise to 1.5, while the alpha stops at
// 1. That surplus of 0.5 is what keeps the tooltip opaque for five ticks after hiding.
TEST (HVTooltip, FadesInThenStaysOpaqueForFiveTicksAfterHidingAndFadesOut)
{
    HVTooltip tooltip;
    tooltip.showFor (nullptr, 80, 20, 0, 0.0f, {}, 36); // starts the fade without a target
    EXPECT_TRUE (tooltip.isTimerRunning());

    tick (tooltip, 1);
    // A component stores its alpha in 8 bits, and 0.1 * 255 = 25.5 lies between two steps, hence
    // the tolerance of half a step.
    EXPECT_NEAR (tooltip.getAlpha(), 0.1f, 0.5f / 255.0f);
    tick (tooltip, 9);
    EXPECT_EQ (tooltip.getAlpha(), 1.0f);
    tick (tooltip, 10);
    EXPECT_FLOAT_EQ (tooltip.getLevel(), 1.5f); // held at the headroom's top
    EXPECT_EQ (tooltip.getAlpha(), 1.0f);

    // Clearing the flag changes nothing by itself; the following ticks read it and count the level
    // down, from 1.5 to 1.0 in the first five.
    tooltip.showing = false;
    tick (tooltip, 5);
    EXPECT_EQ (tooltip.getAlpha(), 1.0f);
    tick (tooltip, 1);
    EXPECT_NEAR (tooltip.getAlpha(), 0.9f, 1.0f / 255.0f);
    tick (tooltip, 9);
    EXPECT_EQ (tooltip.getAlpha(), 0.0f);

    // The alpha already reads 0 here, but it takes one more tick for the level to be exactly 0 and
    // the timer to stop.
    tick (tooltip, 1);
    EXPECT_EQ (tooltip.getLevel(), 0.0f);
    EXPECT_FALSE (tooltip.isTimerRunning());
}

TEST (HVTooltip, PaintsBorderBoxAndText)
{
    HVTooltip tooltip;
    tooltip.setBounds (0, 0, 80, 24);
    tooltip.setTextColour (juce::Colour (0xff000000));
    tooltip.setBoxColour (juce::Colour (0xff283c49));
    tooltip.setBorderColour (juce::Colour (0xffff0000));
    tooltip.setCornerRadius (0.0f);
    tooltip.setBorderThickness (3.0f);
    tooltip.setText ("Wide");

    // Radius 0: the box fills the bounds, a one-pixel frame in the border colour.
    auto image = paintOnly (tooltip);
    EXPECT_TRUE (closeTo (pixel (image, 0.0, 12.0), juce::Colours::red));
    EXPECT_TRUE (closeTo (pixel (image, 79.0, 12.0), juce::Colours::red));
    // Column 2 would lie inside a border 3 pixels thick, so finding the box colour there shows
    // that radius 0 ignores the thickness.
    EXPECT_TRUE (closeTo (pixel (image, 2.0, 12.0), juce::Colour (0xff283c49)));

    // With a radius: the border plate, then the box inset by the border thickness.
    tooltip.setCornerRadius (4.0f);
    image = paintOnly (tooltip);
    EXPECT_TRUE (closeTo (pixel (image, 1.0, 12.0), juce::Colours::red));
    EXPECT_TRUE (closeTo (pixel (image, 4.0, 12.0), juce::Colour (0xff283c49)));
    EXPECT_TRUE (closeTo (pixel (image, 0.0, 0.0), juce::Colours::white, 60)); // rounded corner

    // Some text pixels in the middle, darker than the box.
    bool dark = false;
    // Only the black text can pass: the box has a brightness of about 0.29 (73 / 255) and the red
    // border 1.
    for (int y = 4; y < 20 && ! dark; ++y)
        for (int x = 20; x < 60 && ! dark; ++x)
            dark = image.getPixelAt (x, y).getBrightness() < 0.1f;
    EXPECT_TRUE (dark);

    // A border thicker than half the box leaves no negative box.
    tooltip.setBorderThickness (50.0f);
    image = paintOnly (tooltip);
    // This pixel belongs to the box at thickness 3. An inset of 50 would make the height 24 - 100
    // = -76, so only the border plate may remain.
    EXPECT_TRUE (closeTo (pixel (image, 10.0, 12.0), juce::Colours::red));
}
