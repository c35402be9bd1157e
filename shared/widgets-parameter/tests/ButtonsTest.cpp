// The switch button, the check box built on it and the radio buttons: clicks, the states they
// show, stepped values, disabled controls and what they paint.
#include "WidgetTestSupport.h"

#include <HVCheckbox.h>
#include <HVRadioButtons.h>
#include <HVSwitchButton.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace harvelin::parameter_widgets;
using namespace harvelin::parameter_widgets::test;

namespace
{
// Logs the calls as text in the order they arrive. When deleteOnClick is set, it also destroys the
// button from inside the button's own callback.
struct RecordingSwitchDelegate : HVSwitchButton::Delegate
{
    void buttonClicked (HVSwitchButton*, bool newState) override
    {
        calls.push_back (newState ? "clicked on" : "clicked off");
        // The call is logged first, and the delegate is not owned by the button, so its log
        // outlives the button.
        if (deleteOnClick)
            deleteOnClick->reset();
    }
    void mouseEntered (HVSwitchButton*) override { calls.push_back ("entered"); }
    void mouseExited (HVSwitchButton*) override { calls.push_back ("exited"); }

    std::vector<std::string> calls;
    std::unique_ptr<HVSwitchButton>* deleteOnClick = nullptr;
};

// The press stays at (5, 5) and just the release point varies, which lets a test press inside and
// let go outside.
void click (juce::Component& c, juce::Point<float> releasePoint = { 5.0f, 5.0f })
{
    pressAt (c, { 5.0f, 5.0f });
    releaseAt (c, releasePoint);
}

// Three clearly different opaque colours, so one pixel tells which image was drawn.
const juce::Colour onColour = juce::Colours::green, offColour = juce::Colours::red, downColour = juce::Colours::blue;
} // namespace

TEST (HVSwitchButton, ReleaseInsideOrOnTheEdgeTogglesAndTellsDelegateThenClickAction)
{
    RecordingSwitchDelegate delegate;
    HVSwitchButton button;
    button.setBounds (0, 0, 40, 20);
    button.setDelegate (&delegate);
    // The action writes into the delegate's list, so that a single list shows which of the two was
    // told first.
    button.onClick = [&] (juce::Component* source, bool state)
    {
        EXPECT_EQ (source, &button);
        delegate.calls.push_back (state ? "action on" : "action off");
    };

    pressAt (button, { 5.0f, 5.0f });
    // The pressed look comes with the press, but the state changes on release.
    EXPECT_TRUE (button.isPressed());
    releaseAt (button, { 5.0f, 5.0f });
    EXPECT_FALSE (button.isPressed());
    EXPECT_TRUE (button.getState());

    // The button is 40 x 20, so this release point equals its width and height exactly.
    click (button, { 40.0f, 20.0f }); // the far edges count as inside
    EXPECT_FALSE (button.getState());
    EXPECT_EQ (delegate.calls, (std::vector<std::string> { "clicked on", "action on", "clicked off", "action off" }));

    delegate.calls.clear();
    // One point past each of the four edges. The state is off before the loop and has to stay off,
    // and the press has to end although nothing is toggled.
    for (const auto outside : { juce::Point<float> (41.0f, 10.0f), juce::Point<float> (-1.0f, 10.0f),
                                juce::Point<float> (10.0f, 21.0f), juce::Point<float> (10.0f, -1.0f) })
    {
        click (button, outside);
        EXPECT_FALSE (button.getState());
        EXPECT_FALSE (button.isPressed());
    }
    EXPECT_TRUE (delegate.calls.empty());

    enter (button);
    leave (button);
    EXPECT_EQ (delegate.calls, (std::vector<std::string> { "entered", "exited" }));
}

TEST (HVSwitchButton, WithoutDelegateOrActionStillToggles)
{
    HVSwitchButton button;
    button.setBounds (0, 0, 20, 20);
    // Entering is included because hovering also reports to the delegate, which is null here.
    enter (button);
    click (button);
    EXPECT_TRUE (button.getState());
}

TEST (HVSwitchButton, DisabledButtonDoesNotToggle)
{
    juce::Component parent;
    HVSwitchButton button;
    button.setBounds (0, 0, 20, 20);
    parent.addAndMakeVisible (button);
    // The button's own enabled flag stays set; in JUCE a component counts as disabled as soon as
    // one of its parents is.
    parent.setEnabled (false);

    click (button);
    EXPECT_FALSE (button.getState());
    EXPECT_FALSE (button.isPressed());
}

TEST (HVSwitchButton, DelegateMayDeleteTheButtonItWasToldAbout)
{
    RecordingSwitchDelegate delegate;
    auto button = std::make_unique<HVSwitchButton>();
    button->setBounds (0, 0, 20, 20);
    button->setDelegate (&delegate);
    // A local variable outside the button, so it can still be read after the button and its
    // onClick are gone.
    bool actionRan = false;
    button->onClick = [&] (juce::Component*, bool) { actionRan = true; };
    delegate.deleteOnClick = &button;

    click (*button);
    EXPECT_EQ (button, nullptr);
    // The delegate is told before the action, so after the deletion the button must leave its
    // handler without touching its own members, onClick included.
    EXPECT_FALSE (actionRan);
}

TEST (HVSwitchButton, DrawsTheStateImageAtHalfSizeCentredAndThePressedLook)
{
    HVSwitchButton button;
    button.setBounds (0, 0, 60, 30);
    button.setImages (solidImage (onColour, 40, 20), solidImage (offColour, 40, 20), {});

    // The image covers (20, 10) to (40, 20): half its pixel size, centred.
    auto image = paintOnly (button);
    EXPECT_TRUE (closeTo (pixel (image, 30.0, 15.0), offColour));
    EXPECT_TRUE (closeTo (pixel (image, 21.0, 11.0), offColour));
    // These two points lie 2 pixels left of and above the image, where the background has to stay
    // untouched.
    EXPECT_TRUE (closeTo (pixel (image, 18.0, 15.0), juce::Colours::white));
    EXPECT_TRUE (closeTo (pixel (image, 30.0, 8.0), juce::Colours::white));

    button.setState (true);
    EXPECT_TRUE (closeTo (pixel (paintOnly (button), 30.0, 15.0), onColour));

    pressAt (button, { 5.0f, 5.0f }); // no down image: the state's image at opacity 0.8
    // The expected colour is the on image blended over white at 0.8: the red and blue channels of
    // the green become 255 * 0.2 = 51.
    EXPECT_TRUE (closeTo (pixel (paintOnly (button), 30.0, 15.0), juce::Colours::white.overlaidWith (onColour.withAlpha (0.8f))));

    // The images are exchanged while the button is still held, and the down image takes over
    // without a new press.
    button.setImages (solidImage (onColour, 40, 20), solidImage (offColour, 40, 20), solidImage (downColour, 40, 20));
    EXPECT_TRUE (closeTo (pixel (paintOnly (button), 30.0, 15.0), downColour));
    // Letting go outside ends the pressed look without toggling, so the on image returns.
    releaseAt (button, { 100.0f, 100.0f });
    EXPECT_TRUE (closeTo (pixel (paintOnly (button), 30.0, 15.0), onColour));
}

TEST (HVSwitchButton, PlaceholderWithoutBothImagesIsAPlateWithItsState)
{
    HVSwitchButton button;
    button.setBounds (0, 0, 60, 30);
    button.setImages (solidImage (onColour, 40, 20), {}, {}); // one image is not enough

    // The translucent dark plate over white comes to about 116 in each channel.
    const auto plate = juce::Colours::white.overlaidWith (juce::Colour (0xa0222222));
    auto image = paintOnly (button);
    EXPECT_TRUE (closeTo (pixel (image, 3.0, 3.0), plate));
    // The rounded corner leaves this pixel partly covered at most, hence the wide tolerance of 40.
    EXPECT_TRUE (closeTo (pixel (image, 0.0, 0.0), juce::Colours::white, 40)); // rounded corner

    // The text is light on the plate: some pixels in the middle are brighter than the plate.
    auto brightest = [] (const juce::Image& img)
    {
        // Searches the middle 40 x 20 pixels for the highest brightness, because the exact place
        // of the glyphs depends on the font.
        float b = 0.0f;
        for (int y = 5; y < 25; ++y)
            for (int x = 10; x < 50; ++x)
                b = juce::jmax (b, img.getPixelAt (x, y).getBrightness());
        return b;
    };
    EXPECT_GT (brightest (image), plate.getBrightness() + 0.2f);
}

TEST (HVCheckbox, StartsInTheDelegatesStateFromOneHalfAndLeavesItsValue)
{
    struct Case
    {
        float delegateValue;
        bool on;
    };

    // 0.5 is the first value that counts as on; 0.49 is still off.
    for (const auto& c : { Case { 0.5f, true }, Case { 0.49f, false }, Case { 1.0f, true }, Case { 0.0f, false } })
    {
        RecordingDelegate delegate;
        delegate.values[4] = c.delegateValue;
        HVCheckbox box;
        box.setBounds (0, 0, 50, 26);
        box.setup (4, &delegate, solidImage (onColour, 100, 52), solidImage (offColour, 100, 52), {});

        EXPECT_EQ (box.getSwitchButton().getState(), c.on) << c.delegateValue;
        // The switch takes its state from the delegate, but the box's own value stays 0, even in
        // the cases that start on.
        EXPECT_EQ (box.getValue(), 0.0f);
        EXPECT_EQ (box.getParameterIndex(), 4);
        EXPECT_EQ (box.getDelegate(), &delegate);
        EXPECT_EQ (box.getSwitchButton().getParentComponent(), &box);
        EXPECT_TRUE (box.getSwitchButton().isVisible());
        EXPECT_EQ (box.getSwitchButton().getBounds(), box.getLocalBounds());
        // Setting up reads from the delegate and reports nothing back, so opening an editor starts
        // no gesture.
        EXPECT_TRUE (delegate.calls.empty());
    }
}

TEST (HVCheckbox, ClickSetsOneOrZeroInsideOneGesture)
{
    RecordingDelegate delegate;
    HVCheckbox box;
    box.setBounds (0, 0, 50, 26);
    box.setup (4, &delegate, {}, {}, {});

    click (box.getSwitchButton());
    // The change has to lie between the begin and the end of the gesture, and one click makes
    // exactly one such group.
    EXPECT_EQ (delegate.calls, (std::vector<std::string> { "beginGesture 4", "valueChanged 4", "endGesture 4" }));
    EXPECT_EQ (delegate.reportedValues, (std::vector<float> { 1.0f }));
    // The middle call names the check box as its source, not the switch inside it that took the
    // click.
    EXPECT_EQ (delegate.sources[1], &box);
    EXPECT_EQ (box.getValue(), 1.0f);

    click (box.getSwitchButton());
    // The list was not cleared, so it holds the values of both clicks.
    EXPECT_EQ (delegate.reportedValues, (std::vector<float> { 1.0f, 0.0f }));
    EXPECT_EQ (box.getValue(), 0.0f);
    EXPECT_FALSE (box.getSwitchButton().getState());
}

TEST (HVCheckbox, FollowsSteppedParameterValuesAndReportsHover)
{
    RecordingDelegate delegate;
    juce::Component editor;
    HVCheckbox box;
    box.setBounds (0, 0, 50, 26);
    editor.addAndMakeVisible (box);
    box.setup (4, &delegate, {}, {}, {});

    // The expected states alternate, starting from a box that is off, so each step has to switch
    // the button. 0.75 and 0.25 show that values between the ends go to the nearer state.
    for (const auto& [value, on] : { std::pair<float, bool> { 1.0f, true }, { 0.0f, false }, { 0.75f, true }, { 0.25f, false } })
    {
        delegate.values[4] = value;
        // The update starts at the editor and reaches the box as its child.
        updateParameterComponents (editor);
        EXPECT_EQ (box.getValue(), value);
        EXPECT_EQ (box.getSwitchButton().getState(), on) << value;
    }

    // The box was set up with index 4 and is given 9 here, yet the switch turns on: the index does
    // not filter the value.
    box.setValueFor (9, 1.0f);
    EXPECT_TRUE (box.getSwitchButton().getState());
    box.setValue (0.0f, false); // stored without showing it
    EXPECT_TRUE (box.getSwitchButton().getState());
    EXPECT_EQ (box.getValue(), 0.0f);

    delegate.clear();
    enter (box.getSwitchButton()); // the switch fills the box and gets the hover
    leave (box.getSwitchButton());
    EXPECT_EQ (delegate.calls, (std::vector<std::string> { "mouseEntered 4", "mouseExited 4" }));
    // As with clicks, the hover of the inner switch is reported with the check box as the source.
    EXPECT_EQ (delegate.sources[0], &box);
}

TEST (HVCheckbox, DisabledCheckboxDoesNotToggle)
{
    RecordingDelegate delegate;
    HVCheckbox box;
    box.setBounds (0, 0, 50, 26);
    box.setup (4, &delegate, {}, {}, {});
    // Only the outer box is disabled; the switch inside inherits that as its child.
    box.setEnabled (false);

    click (box.getSwitchButton());
    EXPECT_TRUE (delegate.calls.empty());
    EXPECT_FALSE (box.getSwitchButton().getState());
}

TEST (HVCheckbox, ChildFillsTheBoxAfterResize)
{
    HVCheckbox box;
    box.setup (0, nullptr, {}, {}, {});
    box.setBounds (10, 10, 70, 30);
    // The child's bounds are in the box's own coordinates, so they start at (0, 0) and not at (10,
    // 10).
    EXPECT_EQ (box.getSwitchButton().getBounds(), juce::Rectangle<int> (0, 0, 70, 30));

    click (box.getSwitchButton()); // without a delegate the click is only stored
    EXPECT_EQ (box.getValue(), 1.0f);
}

TEST (HVRadioButtons, ValueToIndexFollowsTheMode)
{
    const int n = 4;
    HVRadioButtons none;
    // Without buttons there is no index to return, so the result is -1.
    EXPECT_EQ (none.valueToIndex (0.5f), -1);

    // 7 stands for an unknown mode, which follows the same rule as mode 0.
    for (const int mode : { 0, 1, 2, 7 })
    {
        HVRadioButtons group (mode);
        for (int i = 0; i < n; ++i)
            group.addButton ("B" + juce::String (i), 20.0f, 20.0f, 2);

        for (int step = 0; step <= 40; ++step)
        {
            const double v = step / 40.0;
            // With 4 buttons, v = 0.5 gives 2 in mode 1 (floor of 2.5), 1 in mode 2 (1.5 cut off)
            // and 2 otherwise (floor of 2.0). At v = 0.9 mode 1 reaches 4 and is limited to 3,
            // while mode 2 stays at 2: it gets to the last button only at 1.
            int expected = 0;
            if (mode == 1)
                expected = std::min (static_cast<int> (std::floor (v * n + 0.5)), n - 1);
            else if (mode == 2)
                expected = static_cast<int> ((n - 1) * v);
            else
                expected = static_cast<int> (std::floor ((n - 1) * v + 0.5));

            EXPECT_EQ (group.valueToIndex (static_cast<float> (v)), expected) << mode << " " << v;
        }

        // A value that is not a number has no defined conversion to int, so it has to be caught
        // and gives the first button; a value above 1 gives the last.
        EXPECT_EQ (group.valueToIndex (std::numeric_limits<float>::quiet_NaN()), 0);
        EXPECT_EQ (group.valueToIndex (5.0f), n - 1);
    }
}

TEST (HVRadioButtons, ButtonsStandInARowAndAClickSelectsInsideOneGesture)
{
    for (const int mode : { 0, 1, 2 })
    {
        RecordingDelegate delegate;
        HVRadioButtons group (mode);
        group.setParameterIndex (7);
        group.setDelegate (&delegate);
        group.setBounds (0, 0, 200, 30);
        group.addButton ("Low", 30.0f, 20.0f, 5);
        group.addButton ("Mid", 40.0f, 20.0f, 5);
        group.addButton ("High", 30.0f, 25.0f, 0);

        EXPECT_EQ (group.getNumButtons(), 3);
        // The last argument of addButton is the space left after that button: the second starts at
        // 30 + 5 = 35 and the third at 35 + 40 + 5 = 80. Each keeps its own height, from the top
        // of the group.
        EXPECT_EQ (group.getButton (1).getBounds(), juce::Rectangle<int> (35, 0, 40, 20));
        EXPECT_EQ (group.getButton (2).getBounds(), juce::Rectangle<int> (80, 0, 30, 25));
        EXPECT_EQ (group.getButton (2).caption, "High");
        EXPECT_EQ (group.getButton (2).index, 2);
        EXPECT_TRUE (group.getButton (2).isVisible());

        for (int i = 0; i < 3; ++i)
        {
            delegate.clear();
            auto& button = group.getButton (i);
            pressAt (button, { 3.0f, 3.0f });
            releaseAt (button, { 3.0f, 3.0f });
            EXPECT_EQ (group.getSelectedIndex(), i) << mode;
            EXPECT_EQ (delegate.calls, (std::vector<std::string> { "beginGesture 7", "valueChanged 7", "endGesture 7" }));
            ASSERT_EQ (delegate.reportedValues.size(), 1u);
            // The reported number itself is not fixed here. What counts is that it maps back to
            // the clicked button under the same mode; otherwise the next refresh would select a
            // different one.
            EXPECT_EQ (group.valueToIndex (delegate.reportedValues[0]), i) << mode;
        }

        group.setEnabled (false);
        delegate.clear();
        // A release without a press is enough, since the test is that a disabled group ignores it.
        // Button 2 is still selected from the last pass of the loop.
        releaseAt (group.getButton (0), { 3.0f, 3.0f });
        EXPECT_TRUE (delegate.calls.empty());
        EXPECT_EQ (group.getSelectedIndex(), 2);
    }
}

TEST (HVRadioButtons, RefreshSelectionTakesTheDelegatesValueOrItsOwn)
{
    HVRadioButtons group;
    for (int i = 0; i < 3; ++i)
        group.addButton ({}, 10.0f, 10.0f, 0);

    // There is no delegate yet, so the group's own value of 1 decides and selects the last of the
    // three buttons.
    group.setValue (1.0f, false);
    EXPECT_EQ (group.refreshSelection(), 2);

    RecordingDelegate delegate;
    delegate.values[2] = 0.5f;
    group.setParameterIndex (2);
    group.setDelegate (&delegate);
    // Now the delegate's 0.5 wins over the stored 1 and selects the middle button, 2 * 0.5 = 1. It
    // also replaces the group's own value, and nothing is reported back.
    EXPECT_EQ (group.refreshSelection(), 1);
    EXPECT_EQ (group.getValue(), 0.5f);
    EXPECT_TRUE (delegate.calls.empty());

    // The selected button draws its on image, the others their off image.
    group.setBounds (0, 0, 30, 10);
    // Both buttons get both images, so the colour that is drawn depends on the selection alone.
    group.getButton (1).onImage = solidImage (onColour, 4, 4);
    group.getButton (1).offImage = solidImage (offColour, 4, 4);
    group.getButton (0).offImage = solidImage (offColour, 4, 4);
    group.getButton (0).onImage = solidImage (onColour, 4, 4);
    EXPECT_TRUE (closeTo (pixel (paintOnly (group.getButton (1)), 5.0, 5.0), onColour));
    EXPECT_TRUE (closeTo (pixel (paintOnly (group.getButton (0)), 5.0, 5.0), offColour));
}
