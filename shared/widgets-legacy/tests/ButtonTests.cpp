/*
 * Drives both image buttons with made-up mouse events and checks their state, the reports a
 * recording callback receives and single pixels of the painted result. Each test builds its own
 * button, and the two solid colours tell which image was drawn.
 */
#include "LegacyWidgetTestSupport.h"

#include <widgets-legacy/EPushButton.h>
#include <widgets-legacy/ESwitchButton.h>

#include <gtest/gtest.h>

namespace harvelin::legacy_widgets
{
namespace
{

using testing::mouseEvent;

// Both colours are opaque and clearly different, so one pixel compared for equality identifies the
// image.
const auto normalColour = juce::Colour (0xff204080);
const auto downColour = juce::Colour (0xffc03010);

TEST (EPushButton, SetImagesSizesToTheNormalImageKeepingItsPosition)
{
    EPushButton button;
    button.setBounds (30, 40, 1, 1);
    // The down image is deliberately larger, so sizing from the wrong image would give 22 x 12 and
    // fail.
    button.setImages (testing::solidImage (20, 10, normalColour), testing::solidImage (22, 12, downColour));
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (30, 40, 20, 10));

    // A null normal image shrinks the button to nothing even though the down image is valid, and
    // the position still holds.
    button.setImages (juce::Image(), testing::solidImage (22, 12, downColour));
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (30, 40, 0, 0));
}

TEST (EPushButton, ShowsTheDownImageOnlyWhilePressed)
{
    EPushButton button;
    button.setImages (testing::solidImage (20, 10, normalColour), testing::solidImage (20, 10, downColour));
    EXPECT_EQ (testing::paintToImage (button).getPixelAt (5, 5), normalColour);

    // Press and release are checked twice over, through isPressed() and through the painted pixel,
    // so a flag that paint ignores would be noticed.
    button.mouseDown (mouseEvent (button, { 5.0f, 5.0f }));
    EXPECT_TRUE (button.isPressed());
    EXPECT_EQ (testing::paintToImage (button).getPixelAt (5, 5), downColour);

    button.mouseUp (mouseEvent (button, { 5.0f, 5.0f }));
    EXPECT_FALSE (button.isPressed());
    EXPECT_EQ (testing::paintToImage (button).getPixelAt (5, 5), normalColour);
}

TEST (EPushButton, ReportsAClickOnlyForAReleaseInsideItsBoundsEdgesIncluded)
{
    struct Case { juce::Point<float> release; bool clicks; };
    // The button is 20 x 10 and the bounds test uses <= on both axes, so x = 20 and y = 10 still
    // click while 21 and 11 do not.
    const Case cases[] = {
        { { 10.0f, 5.0f }, true },
        { { 0.0f, 0.0f }, true },
        { { 20.0f, 10.0f }, true },    // right and bottom edge
        { { 21.0f, 5.0f }, false },    // one pixel right of it
        { { 10.0f, 11.0f }, false },   // one pixel below it
        { { -1.0f, 5.0f }, false },
    };
    for (const auto& c : cases)
    {
        // A fresh button and callback for each case keep the click counts from adding up.
        EPushButton button;
        testing::RecordingCallback callback;
        button.setCallback (&callback);
        button.setImages (testing::solidImage (20, 10, normalColour), testing::solidImage (20, 10, downColour));

        button.mouseDown (mouseEvent (button, { 10.0f, 5.0f }));
        button.mouseUp (mouseEvent (button, c.release, { 10.0f, 5.0f }));

        // Holds for the outside releases too: the pressed state ends even when no click is
        // reported.
        EXPECT_FALSE (button.isPressed());
        const auto clicks = callback.of ("click");
        EXPECT_EQ (clicks.size(), c.clicks ? 1u : 0u) << "release at " << c.release.toString();
        // EXPECT_EQ lets the test run on after a failure, so front() must be kept from an empty
        // list.
        if (! clicks.empty())
        {
            EXPECT_EQ (clicks.front().source, &button);
        }
    }
}

TEST (EPushButton, WithoutImagesOrCallbackDrawsNothingAndStaysUsable)
{
    EPushButton button;
    button.setBounds (0, 0, 10, 10);
    // The release lies inside the bounds, so it reaches the check for a null callback; the painted
    // pixel stays fully transparent because neither image is valid.
    button.mouseDown (mouseEvent (button, { 5.0f, 5.0f }));
    button.mouseUp (mouseEvent (button, { 5.0f, 5.0f }));
    EXPECT_EQ (testing::paintToImage (button).getPixelAt (5, 5).getAlpha(), 0);
}

TEST (ESwitchButton, HalfCountsAsOffSoAClickTurnsItOn)
{
    ESwitchButton button;
    testing::RecordingCallback callback;
    button.setCallback (&callback);
    button.setParameterIndex (6);
    button.setImages (testing::solidImage (12, 12, normalColour), testing::solidImage (12, 12, downColour));
    // 0.5 is the border itself: isOn() asks for more than 0.5, so the button is off and the click
    // must give 1, not 0.
    button.setValue (0.5f, false);
    EXPECT_FALSE (button.isOn());

    button.mouseDown (mouseEvent (button, { 6.0f, 6.0f }));
    EXPECT_TRUE (callback.reports.empty()) << "a press alone does nothing";
    button.mouseUp (mouseEvent (button, { 6.0f, 6.0f }));
    EXPECT_EQ (button.getValue(), 1.0f);
    // ASSERT_EQ stops the test here, so the indexing below cannot go past the end of the list.
    ASSERT_EQ (callback.reports.size(), 1u);
    EXPECT_EQ (callback.reports[0].kind, "value");
    EXPECT_EQ (callback.reports[0].parameterIndex, 6);
    EXPECT_EQ (callback.reports[0].value, 1.0f);
    EXPECT_EQ (testing::paintToImage (button).getPixelAt (3, 3), downColour);

    // No press comes before this release, which shows that the release alone toggles.
    button.mouseUp (mouseEvent (button, { 12.0f, 12.0f }));   // the edge counts as inside
    EXPECT_EQ (button.getValue(), 0.0f);
    ASSERT_EQ (callback.reports.size(), 2u);
    EXPECT_EQ (callback.reports[1].value, 0.0f);
    EXPECT_EQ (testing::paintToImage (button).getPixelAt (3, 3), normalColour);
}

TEST (ESwitchButton, AReleaseOutsideChangesNothing)
{
    ESwitchButton button;
    testing::RecordingCallback callback;
    button.setCallback (&callback);
    button.setImages (testing::solidImage (12, 12, normalColour), testing::solidImage (12, 12, downColour));
    button.setValue (1.0f, false);

    // x = 13 is one past the right edge of a 12 pixel button, so both the value and the list of
    // reports must stay as they were.
    button.mouseUp (mouseEvent (button, { 13.0f, 6.0f }, { 6.0f, 6.0f }));
    EXPECT_EQ (button.getValue(), 1.0f);
    EXPECT_TRUE (callback.reports.empty());
}

TEST (ESwitchButton, TogglesWithoutACallback)
{
    ESwitchButton button;
    button.setImages (testing::solidImage (12, 12, normalColour), juce::Image());
    // The toggle must not depend on someone listening: the value still goes from 0 to 1, which
    // selects the null on image.
    button.mouseUp (mouseEvent (button, { 6.0f, 6.0f }));
    EXPECT_EQ (button.getValue(), 1.0f);
    EXPECT_EQ (testing::paintToImage (button).getPixelAt (3, 3).getAlpha(), 0) << "a null on image draws nothing";
}

} // namespace
} // namespace harvelin::legacy_widgets
