/*
 * Exercises the preset browser's widgets one at a time, with no PresetManagerView around them, and
 * then the embedded images and typefaces. A test builds a widget, gives it a recorder as its
 * delegate where it needs one, sends press and release events straight to a component's handlers
 * and compares what the recorder kept. Looks are tested by painting the component into an image
 * and counting or reading pixels. Recorders are declared before the widgets that call them, so
 * that they are destroyed after them.
 */
#include "BrowserTestSupport.h"
#include "PMList.h"
#include "PMModalDialogue.h"
#include "PMPanel.h"
#include "PMRevealButton.h"
#include "PMSaveAs.h"
#include "PMScrollableList.h"
#include "PresetBrowserArtwork.h"

#include <gtest/gtest.h>

#include <cmath>

namespace harvelin::presets::test
{
namespace
{
    // Any two of these differ by 255 in two channels, so even the wide tolerances used for
    // antialiased text cannot take one for another.
    const juce::Colour red { 0xffff0000u }, green { 0xff00ff00u }, blue { 0xff0000ffu };

    // Keeps the sender as well as the count, so a test can tell which button reported and that it
    // did so once.
    struct ButtonRecorder : PMSimpleButton::Delegate
    {
        void simpleButtonClicked (PMSimpleButton* button) override { clicked.push_back (button); }
        std::vector<PMSimpleButton*> clicked;
    };

    // The three actions share one array, so comparing it checks their order as well as their
    // number.
    struct BarRecorder : PMRevealButton::Delegate
    {
        void revealButtonClicked() override { calls.add ("reveal"); }
        void nextPresetClicked() override { calls.add ("next"); }
        void previousPresetClicked() override { calls.add ("previous"); }
        bool canGoToNextPreset() override { return canNext; }
        bool canGoToPreviousPreset() override { return canPrevious; }
        juce::StringArray calls;
        // The answers the bar gets when it decides which arrows to enable. A test sets them before
        // calling setPreset.
        bool canNext = false, canPrevious = false;
    };

    // Stores pairs of list id and item index, with selections and deletions apart, so a test can
    // prove that one did not also cause the other.
    struct ListRecorder : PMList::Delegate
    {
        void listItemSelected (int listId, int index) override { selected.push_back ({ listId, index }); }
        void listItemDeleteClicked (int listId, int index) override { deleted.push_back ({ listId, index }); }
        std::vector<std::pair<int, int>> selected, deleted;
    };

    struct PanelRecorder : PMPanel::Delegate
    {
        void saveAsClicked() override { calls.add ("saveAs"); }
        void saveClicked() override { calls.add ("save"); }
        void importClicked() override { calls.add ("import"); }
        void exportClicked() override { calls.add ("export"); }
        juce::StringArray calls;
    };

    // Plays the part of the preset library for the overlay: a test fills existing with the names
    // that count as taken, then reads back what was confirmed.
    struct SaveAsRecorder : PMSaveAs::Delegate
    {
        bool presetNameExists (int categoryIndex, const juce::String& name) override
        {
            // Noted so that a test can check that the overlay asks about the category it was
            // opened for.
            asked.push_back (categoryIndex);
            return existing.contains (name); // letter case counts
        }
        void saveAsCancelled() override { ++cancelled; }
        void saveAsConfirmed (int categoryIndex, const juce::String& name, juce::MemoryBlock& state) override
        {
            confirmedCategory = categoryIndex;
            confirmedNames.add (name);
            // Copies the bytes, because the overlay lets go of its state once the save is
            // confirmed and the test compares it afterwards.
            confirmedState = state;
        }
        juce::StringArray existing;
        std::vector<int> asked;
        int cancelled = 0;
        // No real category, so a confirmation that never arrived cannot pass for one in category
        // 0.
        int confirmedCategory = -1;
        juce::StringArray confirmedNames;
        juce::MemoryBlock confirmedState;
    };

    // Stores result, category and preset of a call together, in the order of the arguments, so
    // that one comparison checks the whole report.
    struct DialogueRecorder : PMModalDialogue::Delegate
    {
        void dialogueDismissed (int result, int categoryIndex, int presetIndex) override
        {
            calls.push_back ({ result, categoryIndex, presetIndex });
        }
        std::vector<std::array<int, 3>> calls;
    };

    // The position defaults to 0, 0 for the tests in which only name, validity and ownership
    // matter.
    PresetInfo makePreset (const juce::String& name, bool valid, bool isUser, int category = 0, int preset = 0)
    {
        PresetInfo info;
        info.valid = valid;
        info.name = name;
        info.isUser = isUser;
        info.categoryIndex = category;
        info.presetIndex = preset;
        return info;
    }

    juce::MemoryBlock bytes (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;
        for (auto v : values)
        {
            // The values are ints so that callers can write plain numbers; each one is narrowed to
            // a single byte before it is appended.
            const auto c = static_cast<char> (v);
            block.append (&c, 1);
        }
        return block;
    }
} // namespace

//==============================================================================
TEST (PMSimpleButton, ReportsAClickOnlyForAReleaseInsideAnEnabledButton)
{
    ButtonRecorder recorder;
    PMSimpleButton button;
    button.setImages (solidImage (red), solidImage (green), solidImage (blue), &recorder, {});
    button.setBounds (0, 0, 40, 20);

    // The last half unit inside a 40 by 20 button. Rounded to whole units this point would become
    // 40, 20 and fall outside, so the hit test has to use the exact position.
    clickAt (button, { 39.5f, 19.5f });
    ASSERT_EQ (recorder.clicked.size(), 1u);
    EXPECT_EQ (recorder.clicked[0], &button);
    EXPECT_FALSE (button.isPressed());

    struct Case { juce::Point<float> release; };
    // One release past each side. The right and bottom edges are exclusive: x = 40 and y = 20
    // already count as outside. -0.5 would round to 0 and seem inside, so this side also needs the
    // unrounded position.
    for (const auto release : { juce::Point<float> (40.0f, 10.0f), juce::Point<float> (10.0f, 20.0f),
                                juce::Point<float> (-0.5f, 10.0f), juce::Point<float> (10.0f, -1.0f) })
    {
        pressAt (button, { 10.0f, 10.0f });
        EXPECT_TRUE (button.isPressed());
        releaseAt (button, release);
        EXPECT_FALSE (button.isPressed());
    }
    // Still the one click from the start: the four releases outside added nothing.
    EXPECT_EQ (recorder.clicked.size(), 1u);

    // A disabled button ignores the press itself, so it does not look pressed either.
    button.enabled = false;
    pressAt (button, { 10.0f, 10.0f });
    EXPECT_FALSE (button.isPressed());
    releaseAt (button, { 10.0f, 10.0f });
    EXPECT_EQ (recorder.clicked.size(), 1u);
}

TEST (PMSimpleButton, PaintsTheImageOfItsStateStretchedIntoTheCentredSize)
{
    ButtonRecorder recorder;
    PMSimpleButton button;
    // The size given here is that of the drawn image, not of the button, which keeps its own
    // bounds of 40 by 20.
    button.setImages (solidImage (red), solidImage (green), solidImage (blue), &recorder, { 20.0f, 10.0f });
    button.setBounds (0, 0, 40, 20);
    const juce::Rectangle<int> target (10, 5, 20, 10); // (40 - 20) / 2, (20 - 10) / 2

    auto image = paintComponent (button);
    // The image covers 20 * 10 = 200 pixels, and the rest of the 40 * 20 = 800 must stay
    // transparent.
    EXPECT_EQ (countPixels (image, target, red), 200);
    EXPECT_EQ (countPixels (image, image.getBounds(), juce::Colours::transparentBlack), 800 - 200);

    // This point lies outside the drawn image but inside the bounds, so it shows that the whole
    // button area takes the press.
    pressAt (button, { 1.0f, 1.0f });
    image = paintComponent (button);
    EXPECT_EQ (countPixels (image, target, green), 200);

    // No release was sent after the press, so this also shows that the disabled image goes before
    // the pressed one.
    button.enabled = false;
    image = paintComponent (button);
    EXPECT_EQ (countPixels (image, target, blue), 200);

    // A zero size fills the bounds.
    PMSimpleButton whole;
    // One side of zero is enough: with a width of 20 and a height of 0 the image is still
    // stretched over all 800 pixels.
    whole.setImages (solidImage (red), solidImage (green), solidImage (blue), &recorder, { 20.0f, 0.0f });
    whole.setBounds (0, 0, 40, 20);
    EXPECT_EQ (countPixels (paintComponent (whole), { 0, 0, 40, 20 }, red), 800);
}

TEST (PMSimpleButton, WithoutAnImageDrawsItsTextOnBlack)
{
    PMSimpleButton button;
    button.text = "Go";
    button.setBounds (0, 0, 60, 24);
    // The red underneath makes gaps visible: a count of zero means that the black and the text
    // cover the whole button. Glyph edges are blended, hence the wide tolerance for white.
    auto image = paintComponent (button, red);
    EXPECT_EQ (countPixels (image, image.getBounds(), red), 0);
    EXPECT_GT (countPixels (image, image.getBounds(), juce::Colours::white, 40), 0);

    // Disabled text turns mid grey; the white count of zero proves that the colour changed and
    // that grey was not merely found at the edges of white glyphs.
    button.enabled = false;
    image = paintComponent (button);
    EXPECT_EQ (countPixels (image, image.getBounds(), juce::Colours::white, 40), 0);
    EXPECT_GT (countPixels (image, image.getBounds(), juce::Colour (0xff808080u), 20), 0);
}

//==============================================================================
namespace
{
    // An arrow has the same image in its three states, so the colour tells which arrow is drawn
    // but not its state; the tests read enabled for that.
    PresetManagerStyle arrowStyle()
    {
        PresetManagerStyle style;
        style.font = juce::Font (14.0f);
        style.fontHeight = 14.0f;
        style.textColourValid = juce::Colour (0xffffffffu);
        style.textColourInvalid = juce::Colour (0xffff0000u);
        style.previousNormal = style.previousDown = style.previousDisabled = solidImage (green);
        style.nextNormal = style.nextDown = style.nextDisabled = solidImage (blue);
        style.arrowSize = { 13.0f, 13.0f };
        style.showArrows = true;
        return style;
    }
}

TEST (PMRevealButton, StartsUnknownAndOpensTheBrowserOnAClickInside)
{
    BarRecorder recorder;
    PMRevealButton bar (recorder, arrowStyle());
    EXPECT_FALSE (bar.getPreset().valid);
    EXPECT_EQ (bar.getPreset().name, "Unknown");
    bar.setBounds (0, 0, 200, 20);

    clickCentre (bar);
    // The events go to the bar's own handlers, so it does not matter that the previous arrow lies
    // at this point. The release at y = 25 is below the 20 unit high bar, which leaves a single
    // reveal from the first click.
    pressAt (bar, { 10.0f, 10.0f });
    releaseAt (bar, { 10.0f, 25.0f }); // dragged off before release
    EXPECT_EQ (bar.getPreset().name, "Unknown");
    EXPECT_EQ (recorder.calls, juce::StringArray ("reveal"));
}

TEST (PMRevealButton, PlacesSquareArrowsAtBothEndsAndEnablesThemByTheDelegate)
{
    BarRecorder recorder;
    PMRevealButton bar (recorder, arrowStyle());
    bar.setBounds (0, 0, 200, 20);
    EXPECT_EQ (bar.previousButton.getParentComponent(), &bar);
    EXPECT_TRUE (bar.previousButton.isVisible());
    // The side of an arrow is the height of the bar, here 20, so the next arrow starts at 200 - 20
    // = 180. The 13 unit arrowSize of the style does not change these bounds.
    EXPECT_EQ (bar.previousButton.getBounds(), juce::Rectangle<int> (0, 0, 20, 20));
    EXPECT_EQ (bar.nextButton.getBounds(), juce::Rectangle<int> (180, 0, 20, 20));

    recorder.canPrevious = false;
    recorder.canNext = true;
    // Setting a preset is when the arrows take up the delegate's answers, so the flags have to be
    // set first.
    bar.setPreset (makePreset ("Kick", true, false));
    EXPECT_EQ (bar.getPreset().name, "Kick");
    EXPECT_FALSE (bar.previousButton.enabled);
    EXPECT_TRUE (bar.nextButton.enabled);

    clickCentre (bar.nextButton);
    clickCentre (bar.previousButton); // disabled: ignored
    recorder.canPrevious = true;
    // Taking a new preset asks the delegate again, after which the click that was ignored before
    // is reported.
    bar.setPreset (makePreset ("Snare", true, false));
    clickCentre (bar.previousButton);
    EXPECT_EQ (recorder.calls, juce::StringArray ({ "next", "previous" }));
}

TEST (PMRevealButton, WithoutArrowsHasNoArrowChildren)
{
    BarRecorder recorder;
    auto style = arrowStyle();
    style.showArrows = false;
    PMRevealButton bar (recorder, style);
    // With showArrows off the buttons are not added to the bar at all, rather than added and
    // hidden.
    EXPECT_EQ (bar.getNumChildComponents(), 0);
}

TEST (PMRevealButton, DrawsTheNameCentredInTheColourOfItsValidity)
{
    BarRecorder recorder;
    auto style = arrowStyle();
    style.showArrows = false;
    style.barBackground = solidImage (blue);
    PMRevealButton bar (recorder, style);
    bar.setBounds (0, 0, 300, 20);

    // Wide letters of one symmetrical shape, so that a centred name has about as many pixels on
    // either side of the middle.
    bar.setPreset (makePreset ("WWWW", true, false));
    auto image = paintComponent (bar);
    const auto white = countPixels (image, image.getBounds(), juce::Colours::white, 30);
    EXPECT_GT (white, 0);
    EXPECT_EQ (countPixels (image, image.getBounds(), red, 30), 0);
    // Centred: the glyph pixels are balanced around the middle of the bar.
    const auto leftHalf = countPixels (image, { 0, 0, 150, 20 }, juce::Colours::white, 30);
    // The halves may differ by a quarter of the total: of 400 white pixels, 150 on the left and
    // 250 on the right would just pass.
    EXPECT_NEAR (leftHalf, white - leftHalf, white / 4);
    // 100 * 20 = 2000 pixels with no tolerance, so not even the blended edge of a glyph may reach
    // the left third of the bar.
    EXPECT_EQ (countPixels (image, { 0, 0, 100, 20 }, blue, 0), 2000); // background under nothing

    bar.setPreset (makePreset ("WWWW", false, false));
    image = paintComponent (bar);
    EXPECT_GT (countPixels (image, image.getBounds(), red, 30), 0);
    EXPECT_EQ (countPixels (image, image.getBounds(), juce::Colours::white, 30), 0);
}

//==============================================================================
TEST (PMList, LaysOutRowsOf24UnitsAndMarksTheSelectedOne)
{
    ListRecorder recorder;
    PMList list (recorder, 1);
    // After the name come the index to report, whether the row gets a trash button, and whether it
    // starts selected, as the checks below show.
    list.addItem ("A", 0, false, false);
    list.addItem ("B", 1, true, true);
    list.addItem ("C", 2, true, false);
    list.setBounds (0, 0, 120, 200);

    ASSERT_EQ (list.getNumItems(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ (list.getItem (k)->getBounds(), juce::Rectangle<int> (0, 24 * k, 120, 24));

    EXPECT_FALSE (list.getItem (0)->deleteButton.isVisible());
    // The trash button takes the last 20 units of the row at full height: 120 - 20 = 100.
    EXPECT_EQ (list.getItem (1)->deleteButton.getBounds(), juce::Rectangle<int> (100, 0, 20, 24));

    const auto image = paintComponent (list);
    // The sampled area runs from x = 60 to 90, past the short name and before the trash button at
    // 100. It holds 30 * 24 = 720 pixels, of which more than 600 must have the selection colour.
    EXPECT_GT (countPixels (image, { 60, 24, 30, 24 }, juce::Colour (0xff555555u), 0), 600); // row B filled
    EXPECT_EQ (countPixels (image, { 0, 0, 120, 24 }, juce::Colour (0xff555555u), 0), 0);

    list.setSelected (2);
    EXPECT_FALSE (list.getItem (1)->isSelected());
    EXPECT_TRUE (list.getItem (2)->isSelected());
    // -1 matches no row and so clears the mark; the view relies on such a state when the current
    // preset was not chosen from the list.
    list.setSelected (-1);
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE (list.getItem (k)->isSelected());

    list.clear();
    EXPECT_EQ (list.getNumItems(), 0);
    // The rows must also leave the component tree, or old ones would still be painted and take
    // clicks.
    EXPECT_EQ (list.getNumChildComponents(), 0);
}

TEST (PMList, AClickSelectsTheRowAndReportsItsIndexButNotWhenAlreadySelected)
{
    ListRecorder recorder;
    PMList list (recorder, 0);
    // The indices 4 and 7 differ from the row positions 0 and 1 on purpose: a list that reported
    // positions would fail below.
    list.addItem ("First", 4, false, true);
    list.addItem ("Second", 7, false, false);
    list.setBounds (0, 0, 120, 48);

    clickCentre (*list.getItem (0)); // already selected: no reload
    EXPECT_TRUE (recorder.selected.empty());

    clickCentre (*list.getItem (1));
    ASSERT_EQ (recorder.selected.size(), 1u);
    EXPECT_EQ (recorder.selected[0], std::make_pair (0, 7));
    EXPECT_TRUE (list.getItem (1)->isSelected());
    EXPECT_FALSE (list.getItem (0)->isSelected());

    pressAt (*list.getItem (0), { 5.0f, 5.0f });
    // A row is 24 units high, so y = 30 is 6 units below it.
    releaseAt (*list.getItem (0), { 5.0f, 30.0f }); // released outside the row
    EXPECT_EQ (recorder.selected.size(), 1u);
}

TEST (PMList, ARowThatScrolledTwoUnitsOrMoreBetweenPressAndReleaseIsNotClicked)
{
    struct Case
    {
        int scroll;
        bool clicked;
    };
    for (const auto c : { Case { 0, true }, Case { 1, true }, Case { -1, true }, Case { 2, false },
                          Case { -2, false }, Case { 30, false } })
    {
        ListRecorder recorder;
        PMList list (recorder, 1);
        list.addItem ("Row", 3, false, false);
        // Starts at -10, as if the list had already been scrolled, so the row has to compare
        // positions and not test for zero.
        list.setBounds (0, -10, 120, 100);

        pressAt (*list.getItem (0), { 5.0f, 5.0f });
        // The local point is the same for press and release, so the moved list is the one thing
        // that can cancel the click. This keeps a drag that scrolls from also loading a preset; a
        // shift of 1 unit either way is still a click.
        list.setTopLeftPosition (0, -10 - c.scroll); // what a viewport does when dragged
        releaseAt (*list.getItem (0), { 5.0f, 5.0f });
        EXPECT_EQ (recorder.selected.size(), c.clicked ? 1u : 0u) << "scroll " << c.scroll;
        EXPECT_EQ (list.getItem (0)->isSelected(), c.clicked);
    }
}

TEST (PMList, TheTrashButtonReportsADeleteWithoutSelecting)
{
    ListRecorder recorder;
    PMList list (recorder, 1);
    list.addItem ("Mine", 5, true, false);
    list.setBounds (0, 0, 120, 24);

    // The click goes to the button inside the row. The row must stay unselected, since a selection
    // is reported to the delegate like a request to load.
    clickCentre (list.getItem (0)->deleteButton);
    ASSERT_EQ (recorder.deleted.size(), 1u);
    EXPECT_EQ (recorder.deleted[0], std::make_pair (1, 5));
    EXPECT_TRUE (recorder.selected.empty());
    EXPECT_FALSE (list.getItem (0)->isSelected());
}

TEST (PMList, AnEmptyListShowsEmptyInDarkGrey)
{
    ListRecorder recorder;
    PMList list (recorder, 1);
    list.setBounds (0, 0, 150, 60);
    const auto text = juce::Colour (0xff202020u);
    auto image = paintComponent (list, juce::Colours::white);
    EXPECT_GT (countPixels (image, { 40, 15, 70, 30 }, text, 40), 0);
    EXPECT_EQ (countPixels (image, { 0, 0, 30, 60 }, text, 40), 0); // centred, not at the left

    list.addItem ("X", 0, false, false);
    // Hiding the row removes its own text from the picture, so a dark pixel could come only from
    // the notice, which must go as soon as the list has an item.
    list.getItem (0)->setVisible (false);
    image = paintComponent (list, juce::Colours::white);
    EXPECT_EQ (countPixels (image, image.getBounds(), text, 40), 0);
}

//==============================================================================
TEST (PMScrollableList, SizesTheListToItsRowsAndKeepsOrResetsTheScrollPosition)
{
    ListRecorder recorder;
    PMList list (recorder, 1);
    PMScrollableList scroller;
    scroller.setContent (list);
    scroller.setBounds (0, 0, 100, 100);
    EXPECT_EQ (scroller.getViewedComponent(), &list);
    // The list is 8 units narrower than the view, and without rows 5 units lower, so it never
    // needs a scroll bar while empty.
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (0, 0, 92, 95)); // no rows: visible height - 5

    for (int i = 0; i < 10; ++i)
        list.addItem ("Row " + juce::String (i), i, false, false);
    // Called after the rows are added, so that the height follows their number: 10 * 24 = 240,
    // more than the visible 100, which brings up the vertical bar.
    scroller.updateContentSize (false);
    EXPECT_EQ (list.getHeight(), 240);
    EXPECT_EQ (list.getWidth(), 92);
    EXPECT_TRUE (scroller.getVerticalScrollBar().isVisible());
    EXPECT_FALSE (scroller.getHorizontalScrollBar().isVisible());
    EXPECT_EQ (scroller.getScrollBarThickness(), 4);

    // 50 is well within the range of 240 - 100 = 140, so the viewport does not clamp it. Passing
    // true keeps this position and false goes back to the top.
    scroller.setViewPosition (0, 50);
    scroller.updateContentSize (true);
    EXPECT_EQ (scroller.getViewPositionY(), 50);
    scroller.updateContentSize (false);
    EXPECT_EQ (scroller.getViewPositionY(), 0);
}

TEST (ScrollerLookAndFeel, DrawsTheTrackAndTheThumbInTheirGreys)
{
    ScrollerLookAndFeel lookAndFeel;
    juce::ScrollBar bar (true);
    juce::Image image (juce::Image::ARGB, 4, 100, true);
    {
        // The inner block ends the Graphics before the pixels are read, so that drawing into the
        // image is finished.
        juce::Graphics g (image);
        // A vertical bar 4 wide and 100 long with its thumb from 40 to 60. The thumb is drawn up
        // to 58 and the track up to 98, so y = 48 shows the thumb, 59 the track and 99 nothing.
        lookAndFeel.drawScrollbar (g, bar, 0, 0, 4, 100, true, 40, 20, false, false);
    }
    EXPECT_EQ (image.getPixelAt (2, 10), juce::Colour (0xff4e4e4eu));
    EXPECT_EQ (image.getPixelAt (2, 48), juce::Colour (0xffccccccu));
    EXPECT_EQ (image.getPixelAt (2, 59).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (2, 59), juce::Colour (0xff4e4e4eu)); // thumb ends 2 units short
    EXPECT_EQ (image.getPixelAt (2, 99).getAlpha(), 0);              // track ends 2 units short
}

//==============================================================================
TEST (PMPanel, LaysOutTheButtonsAndRoutesTheirClicks)
{
    PanelRecorder recorder;
    PMPanel panel (recorder);
    const int w = 325, h = 24;
    panel.setBounds (0, 0, w, h);
    // Save and Save as are placed from the left, Load and Export from the right. At a width of 325
    // they span 0 to 53, 61 to 133, 189 to 249 and 257 to 325, with 8 units between the buttons of
    // a pair.
    EXPECT_EQ (panel.saveButton.getBounds(), juce::Rectangle<int> (0, 0, 53, h));
    EXPECT_EQ (panel.saveAsButton.getBounds(), juce::Rectangle<int> (61, 0, 72, h));
    EXPECT_EQ (panel.exportButton.getBounds(), juce::Rectangle<int> (w - 68, 0, 68, h));
    EXPECT_EQ (panel.loadButton.getBounds(), juce::Rectangle<int> (w - 136, 0, 60, h));

    // A valid user preset is needed here, as Save is disabled otherwise and its click would not be
    // recorded.
    panel.setPreset (makePreset ("Mine", true, true));
    for (auto* button : { &panel.saveAsButton, &panel.saveButton, &panel.loadButton, &panel.exportButton })
        clickCentre (*button);
    EXPECT_EQ (recorder.calls, juce::StringArray ({ "saveAs", "save", "import", "export" }));
}

TEST (PMPanel, EnablesSaveOnlyForAValidUserPreset)
{
    PanelRecorder recorder;
    PMPanel panel (recorder);
    struct Case
    {
        bool valid, isUser, enabled;
    };
    // All four combinations: both conditions must hold, so neither a factory preset nor an unknown
    // one can be saved over.
    for (const auto c : { Case { true, true, true }, Case { false, true, false }, Case { true, false, false },
                          Case { false, false, false } })
    {
        panel.setPreset (makePreset ("P", c.valid, c.isUser));
        EXPECT_EQ (panel.saveButton.enabled, c.enabled);
    }
}

//==============================================================================
TEST (PMSaveAs, OffersSaveOrOverwriteByTheTypedName)
{
    SaveAsRecorder recorder;
    recorder.existing = { "Bright", "Warm" };
    PMSaveAs overlay (recorder);
    overlay.show (2, makePreset ("", false, false), bytes ({ 1, 2, 3 }));

    struct Case
    {
        const char* name;
        bool saveVisible, saveEnabled, overwriteVisible;
    };
    // A name needs two characters and no path parts such as a slash or "..". An exact match swaps
    // Save for Overwrite, while "bright" counts as new beside "Bright". "Warm " is refused for its
    // trailing space instead of being taken for "Warm".
    for (const auto c : { Case { "", true, false, false }, Case { "A", true, false, false },
                          Case { "Ab", true, true, false }, Case { "Bright", false, false, true },
                          Case { "bright", true, true, false }, Case { "Warm ", true, false, false },
                          Case { "a/b", true, false, false }, Case { "..", true, false, false },
                          Case { "New one", true, true, false } })
    {
        // Passing false sends no change message, so validateName is called by hand to bring the
        // buttons up to date.
        overlay.textInput.setText (juce::CharPointer_UTF8 (c.name), false);
        overlay.validateName();
        EXPECT_EQ (overlay.saveButton.isVisible(), c.saveVisible) << c.name;
        EXPECT_EQ (overlay.saveButton.enabled, c.saveEnabled) << c.name;
        EXPECT_EQ (overlay.overwriteButton.isVisible(), c.overwriteVisible) << c.name;
    }
    EXPECT_FALSE (recorder.asked.empty());
    for (auto category : recorder.asked)
        EXPECT_EQ (category, 2);
}

TEST (PMSaveAs, OpensWithTheCurrentNameAndOverwriteShowsAtOnceForAnExistingUserPreset)
{
    SaveAsRecorder recorder;
    recorder.existing = { "Mine" };
    PMSaveAs overlay (recorder);
    // No validateName follows, so show itself has to check the name it fills in.
    overlay.show (1, makePreset ("Mine", true, true, 1, 0), bytes ({ 9 }));
    EXPECT_EQ (overlay.textInput.getText(), "Mine");
    EXPECT_TRUE (overlay.overwriteButton.isVisible());
    EXPECT_FALSE (overlay.saveButton.isVisible());
    // The overlay is in no window here and cannot take the focus; opening it must work all the
    // same.
    EXPECT_FALSE (overlay.textInput.hasKeyboardFocus (false));
    EXPECT_TRUE (overlay.hasState());
}

TEST (PMSaveAs, ReturnSavesOnlyThroughAnEnabledSaveButtonAndNeverOverwrites)
{
    SaveAsRecorder recorder;
    recorder.existing = { "Mine" };
    PMSaveAs overlay (recorder);

    overlay.show (1, makePreset ("M", false, false), bytes ({ 5, 6 }));
    overlay.textEditorReturnKeyPressed (overlay.textInput); // one character: nothing
    overlay.textInput.setText ("Mine", false);
    overlay.validateName();
    // The name is taken, so Save is hidden and Return must do nothing: replacing a preset needs a
    // click on Overwrite.
    overlay.textEditorReturnKeyPressed (overlay.textInput); // would overwrite: nothing
    EXPECT_TRUE (recorder.confirmedNames.isEmpty());
    // A refused Return keeps the state, so the user can correct the name and still save the sound
    // captured when the overlay opened.
    EXPECT_TRUE (overlay.hasState());

    overlay.textInput.setText ("Mine 2", false);
    overlay.validateName();
    overlay.textEditorReturnKeyPressed (overlay.textInput);
    EXPECT_EQ (recorder.confirmedNames, juce::StringArray ("Mine 2"));
    EXPECT_EQ (recorder.confirmedCategory, 1);
    EXPECT_EQ (recorder.confirmedState, bytes ({ 5, 6 }));
    EXPECT_FALSE (overlay.hasState());
}

TEST (PMSaveAs, OverwriteConfirmsWithTheStateAndCancelOrEscapeFreesIt)
{
    SaveAsRecorder recorder;
    recorder.existing = { "Mine" };
    PMSaveAs overlay (recorder);
    // The buttons get their bounds from the overlay's layout. Without a size they would be empty,
    // and no release could land inside them.
    overlay.setBounds (0, 0, 344, 244);
    overlay.show (3, makePreset ("Mine", true, true), bytes ({ 7, 8, 9 }));
    clickCentre (overlay.overwriteButton);
    EXPECT_EQ (recorder.confirmedNames, juce::StringArray ("Mine"));
    EXPECT_EQ (recorder.confirmedCategory, 3);
    EXPECT_EQ (recorder.confirmedState, bytes ({ 7, 8, 9 }));
    EXPECT_FALSE (overlay.hasState());

    overlay.show (3, makePreset ("Other", true, true), bytes ({ 1 }));
    clickCentre (overlay.cancelButton);
    EXPECT_EQ (recorder.cancelled, 1);
    EXPECT_FALSE (overlay.hasState());

    // Cancelling dropped the state, so the overlay is opened anew before Escape is tried.
    overlay.show (3, makePreset ("Other", true, true), bytes ({ 1 }));
    overlay.textEditorEscapeKeyPressed (overlay.textInput);
    EXPECT_EQ (recorder.cancelled, 2);
    EXPECT_FALSE (overlay.hasState());
    EXPECT_EQ (recorder.confirmedNames.size(), 1);
}

TEST (PMSaveAs, LaysOutTheFieldAndButtonsAroundTheCentre)
{
    SaveAsRecorder recorder;
    PMSaveAs overlay (recorder);
    const int w = 346, h = 245; // no half units for the rounded field position
    overlay.setBounds (0, 0, w, h);
    // With these sizes x = 173 - 100 = 73 and y = 122.5 - 9.6 = 112.9. The field is rounded to y =
    // 113, while the buttons cut 112.9 + 29 = 141.9 down to 141, hence lround for one and plain
    // casts for the others.
    const double x = w / 2.0 - 100.0, y = h / 2.0 - 9.6;
    EXPECT_EQ (overlay.textInput.getBounds(),
               juce::Rectangle<int> ((int) std::lround (x), (int) std::lround (y), 200, 24));
    const juce::Rectangle<int> saveArea ((int) (x + 144), (int) (y + 29), 56, 24);
    EXPECT_EQ (overlay.saveButton.getBounds(), saveArea);
    EXPECT_EQ (overlay.overwriteButton.getBounds(), saveArea);
    EXPECT_EQ (overlay.cancelButton.getBounds(), juce::Rectangle<int> ((int) (x + 88), (int) (y + 29), 48, 24));

    // With the children hidden, the pixels below show what the overlay paints itself: the dimming,
    // the box and the backing of the text field.
    overlay.textInput.setVisible (false);
    overlay.saveButton.setVisible (false);
    overlay.overwriteButton.setVisible (false);
    overlay.cancelButton.setVisible (false);
    const auto image = paintComponent (overlay);
    EXPECT_EQ (image.getPixelAt (2, 2), juce::Colour (0xaa000000u));
    EXPECT_EQ (image.getPixelAt ((int) (w / 2.0 - 100), (int) (h / 2.0 + 45)), juce::Colour (0xff333333u));
    EXPECT_EQ (image.getPixelAt ((int) (x + 100), (int) (y + 12)), juce::Colour (0xffeeeeeeu));
}

//==============================================================================
TEST (PMModalDialogue, DeleteReportsThePairItWasShownForAndEitherButtonCloses)
{
    juce::Component parent;
    parent.setBounds (0, 0, 300, 200);
    juce::Component sibling;
    // Gives the parent another child, so that the check for the topmost position has something to
    // be above.
    parent.addAndMakeVisible (sibling);
    DialogueRecorder recorder;
    PMModalDialogue dialogue (parent, recorder);
    dialogue.setBounds (13, 13, 274, 174);

    dialogue.show ("Delete preset?", "Mine", 2, 5);
    EXPECT_EQ (dialogue.getParentComponent(), &parent);
    EXPECT_EQ (parent.getIndexOfChildComponent (&dialogue), parent.getNumChildComponents() - 1);
    EXPECT_TRUE (dialogue.isVisible());
    EXPECT_EQ (dialogue.titleLabel.getText(), "Delete preset?");
    EXPECT_EQ (dialogue.messageLabel.getText(), "Mine");

    clickCentre (dialogue.deleteButton);
    ASSERT_EQ (recorder.calls.size(), 1u);
    // Result 1 stands for delete, followed by the pair given to show; the dialogue carries it so
    // that the receiver knows which preset was meant.
    EXPECT_EQ (recorder.calls[0], (std::array<int, 3> { 1, 2, 5 }));
    EXPECT_EQ (dialogue.getParentComponent(), nullptr);

    dialogue.show ("Delete preset?", "Other", 2, 1);
    // Cancelling closes the dialogue without a report, so the count stays at one.
    clickCentre (dialogue.cancelButton);
    EXPECT_EQ (recorder.calls.size(), 1u);
    EXPECT_EQ (dialogue.getParentComponent(), nullptr);
}

TEST (PMModalDialogue, LaysOutAroundTheCentre)
{
    juce::Component parent;
    DialogueRecorder recorder;
    PMModalDialogue dialogue (parent, recorder);
    const int w = 345, h = 245;
    dialogue.setBounds (0, 0, w, h);
    // The odd sizes give halves, left = 47.5 and top = 62.5, which are cut off after adding the
    // offset: the delete button lands at 239, 148 and the cancel button at 181, 148, 10 units
    // apart.
    const double left = w / 2.0 - 125.0, top = h / 2.0 - 60.0;
    EXPECT_EQ (dialogue.deleteButton.getBounds(), juce::Rectangle<int> ((int) (left + 192), (int) (top + 86), 48, 24));
    EXPECT_EQ (dialogue.cancelButton.getBounds(), juce::Rectangle<int> ((int) (left + 134), (int) (top + 86), 48, 24));
    EXPECT_EQ (dialogue.titleLabel.getBounds(), juce::Rectangle<int> ((int) (left + 5), (int) (top + 10), 240, 20));
    EXPECT_EQ (dialogue.messageLabel.getBounds(), juce::Rectangle<int> ((int) (left + 5), (int) (top + 45), 240, 15));
}

//==============================================================================
TEST (PresetBrowserArtwork, ImagesHaveTheirDoubleDensitySizes)
{
    struct Case
    {
        ButtonImages images;
        int width, height;
    };
    using namespace PresetBrowserArtwork;
    // Widths and heights are twice those in the layout: Save as, for example, is 72 by 24 units
    // and its image 144 by 48 pixels.
    for (const auto& c : { Case { saveAsButton(), 144, 48 }, Case { saveButton(), 106, 48 },
                           Case { loadButton(), 120, 48 }, Case { exportButton(), 136, 48 },
                           Case { cancelButton(), 96, 48 }, Case { overlaySaveButton(), 112, 48 },
                           Case { overwriteButton(), 112, 48 }, Case { deleteButton(), 96, 48 },
                           Case { okButton(), 96, 48 }, Case { trashIcon(), 36, 36 } })
        for (const auto& image : { c.images.normal, c.images.down, c.images.disabled })
        {
            ASSERT_TRUE (image.isValid());
            EXPECT_EQ (image.getWidth(), c.width);
            EXPECT_EQ (image.getHeight(), c.height);
        }

    EXPECT_EQ (nameCaption().getBounds(), juce::Rectangle<int> (0, 0, 106, 14));
    for (const auto& piece : framePieces())
        EXPECT_EQ (piece.getBounds(), juce::Rectangle<int> (0, 0, 32, 32));
    // The centre piece is the panel body.
    EXPECT_EQ (framePieces()[8].getPixelAt (16, 16), juce::Colour (0xff202020u));

    EXPECT_NE (semiBoldTypeface(), nullptr);
    EXPECT_NE (regularTypeface(), nullptr);
}

TEST (PresetBrowserArtwork, TheTypefacesAreTheEmbeddedOverpassFaces)
{
    using namespace PresetBrowserArtwork;
    // Asserted, not just expected, because the lines below dereference both pointers.
    ASSERT_NE (semiBoldTypeface(), nullptr);
    ASSERT_NE (regularTypeface(), nullptr);
    // Both faces share the family name, so the style is what tells them apart. A substitute font
    // from the system would show up here under another name.
    EXPECT_EQ (semiBoldTypeface()->getName(), "Overpass");
    EXPECT_EQ (regularTypeface()->getName(), "Overpass");
    EXPECT_EQ (regularTypeface()->getStyle(), "Regular");
    EXPECT_TRUE (semiBoldTypeface()->getStyle().containsIgnoreCase ("SemiBold")) << semiBoldTypeface()->getStyle();
}

TEST (PMModalDialogue, AMessageHasOneOkButtonWhereDeleteSitsAndReportsNothing)
{
    juce::Component parent;
    parent.setBounds (0, 0, 345, 245);
    DialogueRecorder recorder;
    PMModalDialogue dialogue (parent, recorder);
    dialogue.setBounds (0, 0, 345, 245);
    dialogue.showMessage ("Could not save preset", "\"Tape\" was not saved");
    EXPECT_EQ (dialogue.getParentComponent(), &parent);
    EXPECT_TRUE (dialogue.isShowingMessage());
    EXPECT_TRUE (dialogue.okButton.isVisible());
    EXPECT_FALSE (dialogue.deleteButton.isVisible() || dialogue.cancelButton.isVisible());
    // The two buttons are never shown together, so OK can use the place of Delete.
    EXPECT_EQ (dialogue.okButton.getBounds(), dialogue.deleteButton.getBounds());
    EXPECT_EQ (dialogue.messageLabel.getText(), "\"Tape\" was not saved");
    clickCentre (dialogue.okButton);
    EXPECT_EQ (dialogue.getParentComponent(), nullptr);
    // A message concerns no category or preset, so closing it must not reach the delegate, which
    // could take the call for an answer to a delete question.
    EXPECT_TRUE (recorder.calls.empty());
}
} // namespace harvelin::presets::test
