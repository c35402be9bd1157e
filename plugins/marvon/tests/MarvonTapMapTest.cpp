// The tap map under the mouse (new taps, drags in each edit mode, bands, delete), the edit-mode
// chooser, the random pattern, and the records the map draws against the engine's own.

#include "MarvonEditorTestSupport.h"

#include "dsp/MarvonProcessor.h"

#include <HostRecorder.h>

#include <cmath>
#include <set>

namespace marvon::test
{
namespace
{
constexpr double halfPi = 1.5707963267948966;

/** The map at its place in the editor, with all taps off and zoom 1.4 (567 pixels per second). */
struct MarvonTapMapFixture : MarvonEditorFixture
{
    MarvonTapMapFixture()
    {
        setAllActive (0.0f);
        zoomOut();
    }
    const TapDisplayRecord& record (int tap) { return view().getRecord (tap); }
    juce::Point<float> predelayHandle (int tap) { return view().predelayHandlePosition (record (tap)); }
    juce::Point<float> delayHandle (int tap) { return view().delayHandlePosition (record (tap)); }
    void chooseMode (int mode) { click (editor->getEditModeChooser().getButton (mode)); }
    juce::Point<float> o() { return view().getOrigin(); }
};

//==============================================================================
// The edge cases of the map, as scripts of press, drag and release.

TEST_F (MarvonTapMapFixture, APressInTheInnerCircleWithAllFiftyTapsPlayingDoesNothing)
{
    setAllActive (1.0f);
    for (int k = 0; k < numTaps; ++k)
        setTap (k, { -1.0f + 2.0f * (float) k / 49.0f, 0.8f, 0.5f, 0.3f, 0.1f, 1.0f, 0.8f });
    editor->update();
    ts::HostRecorder host (processor);
    press (o() + juce::Point<float> (10.0f, 20.0f));
    EXPECT_EQ (view().getInteraction(), DelaysView::idle);
    EXPECT_NEAR (view().getNewTapMarker().getAlpha(), 0.5f, 1.0f / 255.0f);
    dragTo (o() + juce::Point<float> (10.0f, 200.0f));
    release (o() + juce::Point<float> (10.0f, 200.0f));
    EXPECT_EQ (host.shape(), "");
    EXPECT_TRUE (view().getSelection().empty());
}

TEST_F (MarvonTapMapFixture, ANewTapIsPulledOutOfTheInnerCircle)
{
    setTap (0, { 0.0f, 0.8f, 0.5f, 0.1f, 0.1f, 1.0f, 0.8f });
    editor->update();

    struct Case
    {
        const char* what;
        float releaseX, releaseY; // from O, in the map's coordinates (y up)
        bool added;
        float pan, seconds;
    };
    // t = min(0.58, (d - 60) / 567) x 0.5, at least 0.001 s; pan = angle / (pi / 2).
    const Case cases[] = {
        { "inside the circle", 20.0f, 30.0f, false, 0.0f, 0.0f },
        { "100 px straight out", 0.0f, 100.0f, true, 0.0f, (float) (40.0 / 567.0 * 0.5) },
        { "to the right, below O (y taken as 20)", 160.0f, -15.0f, true, 1.0f, (float) (100.0 / 567.0 * 0.5) },
        { "at 45 degrees left", (float) (-200.0 / std::sqrt (2.0)), (float) (200.0 / std::sqrt (2.0)), true, -0.5f, (float) (140.0 / 567.0 * 0.5) },
        { "just outside the circle: held at a millisecond", 60.0f, 1.0f, true, (float) (std::atan2 (60.0, 1.0) / halfPi), 0.001f },
        { "beyond 0.58 s", 0.0f, 399.0f, true, 0.0f, 0.29f },
    };
    for (const auto& c : cases)
    {
        set (tapParameter (1, tapActiveParameter), 0.0f);
        editor->update();
        press (o() + juce::Point<float> (0.0f, 10.0f));
        EXPECT_EQ (view().getInteraction(), DelaysView::addingTap) << c.what;
        EXPECT_EQ (view().getNewTap(), 1) << c.what;
        EXPECT_FLOAT_EQ (view().getNewTapMarker().getAlpha(), 1.0f) << c.what;
        const auto at = o() + juce::Point<float> (c.releaseX, c.releaseY);
        dragTo (at);
        release (at);
        EXPECT_NEAR (view().getNewTapMarker().getAlpha(), 0.5f, 1.0f / 255.0f) << c.what;
        EXPECT_EQ (view().getInteraction(), DelaysView::idle) << c.what;

        EXPECT_EQ (tapValue (1, tapActiveParameter) >= 0.5f, c.added) << c.what;
        if (! c.added)
            continue;
        EXPECT_NEAR (tapValue (1, tapPanParameter), (c.pan + 1.0f) * 0.5f, 1e-5f) << c.what;
        EXPECT_NEAR (tapValue (1, tapPredelayParameter), c.seconds, 1e-6f) << c.what;
        EXPECT_NEAR (tapValue (1, tapDelayTimeParameter), c.seconds, 1e-6f) << c.what;
        EXPECT_NEAR (tapValue (1, tapFeedbackParameter), 0.6f, 1e-6f) << c.what;
        EXPECT_NEAR (tapValue (1, tapHighCutGainParameter), 0.8f, 1e-6f) << c.what;
        EXPECT_NEAR (tapValue (1, tapPredelayGainParameter), 0.8f, 1e-6f) << c.what;
        EXPECT_TRUE (DelaysView::isActive (record (1))) << c.what; // shown at once
    }
    // The figure: 0.0353 s for 100 pixels out.
    EXPECT_NEAR (40.0 / 567.0 * 0.5, 0.0353, 5e-5);
}

TEST_F (MarvonTapMapFixture, ADelayHandleDraggedOutwardNeverTakesTheTapBeyondFiftyEightHundredths)
{
    // Dragged on beyond the map's edge, as a hand does.
    setTap (0, { 0.0f, 0.8f, 0.5f, 0.2f, 0.33f, 1.0f, 0.8f });
    editor->update();
    auto p = delayHandle (0);
    press (p);
    for (int step = 0; step < 40; ++step)
    {
        p += juce::Point<float> (0.0f, 4.5f);
        dragTo (p);
        const auto& r = record (0);
        EXPECT_LE (r.predelaySeconds + r.delaySeconds, 0.58f + 1e-6f) << step;
        EXPECT_LE (tapValue (0, tapPredelayParameter) + tapValue (0, tapDelayTimeParameter), 0.58f + 1e-6f) << step;
    }
    release (p);
    EXPECT_NEAR (tapValue (0, tapDelayTimeParameter), 0.58f - record (0).predelaySeconds, 1e-6f);
    EXPECT_NEAR (tapValue (0, tapPredelayParameter), 0.2f, 1e-6f); // only the delay moved
}

TEST_F (MarvonTapMapFixture, ATimeAHostSetBeyondTheLimitHoldsTheOtherAtAMillisecond)
{
    // A pre-delay of 0.585 s (the parameter allows 1 s): a time-mode drag of its delay handle
    // gives the delay 0.001 s, not 0.58 - 0.585. (At the widest zoom the map shows 0.5996 s.)
    setTap (0, { 0.0f, 0.8f, 0.5f, 0.585f, 0.01f, 1.0f, 0.8f });
    editor->update();
    const auto p = delayHandle (0);
    ASSERT_LE (p.y, (float) view().getHeight());
    ASSERT_EQ (view().handleAt (p).tap, 0);
    drag (p, p + juce::Point<float> (0.0f, -3.0f));
    EXPECT_FLOAT_EQ (tapValue (0, tapDelayTimeParameter), 0.001f);
    EXPECT_FLOAT_EQ (tapValue (0, tapPredelayParameter), 0.585f);
}

TEST_F (MarvonTapMapFixture, DeleteModeSwitchesOffTheTapUnderTheReleaseAndShowsTheMarker)
{
    setAllActive (1.0f);
    for (int k = 0; k < numTaps; ++k)
        setTap (k, { -1.0f, 0.8f, 0.5f, 0.3f, 0.05f, 1.0f, 0.8f });
    setTap (5, { 0.0f, 0.8f, 0.5f, 0.1f, 0.1f, 1.0f, 0.8f });
    editor->update();
    EXPECT_FALSE (view().getNewTapMarker().isVisible());

    chooseMode (2);
    EXPECT_EQ (view().getEditMode(), 2);
    // A press beside it, a drag over tap 5's delay handle and the release there.
    const auto p = delayHandle (5);
    press (p + juce::Point<float> (40.0f, 0.0f));
    dragTo (p + juce::Point<float> (20.0f, 0.0f));
    dragTo (p);
    release (p);
    EXPECT_LT (tapValue (5, tapActiveParameter), 0.5f);
    EXPECT_TRUE (view().getNewTapMarker().isVisible());
    for (int k = 0; k < numTaps; ++k)
    {
        if (k != 5)
        {
            EXPECT_GE (tapValue (k, tapActiveParameter), 0.5f) << k;
        }
    }

    // A release over nothing deletes nothing.
    press (o() + juce::Point<float> (100.0f, 300.0f));
    release (o() + juce::Point<float> (100.0f, 300.0f));
    for (int k = 0; k < numTaps; ++k)
    {
        if (k != 5)
        {
            EXPECT_GE (tapValue (k, tapActiveParameter), 0.5f) << k;
        }
    }
}

TEST_F (MarvonTapMapFixture, ABandOverPreDelayHandlesSelectsThoseAloneAndATimeDragMovesOnlyThem)
{
    // Two taps either side of the centre; their pre-delay handles lie 116.7 px from O, their
    // delay handles 230 px.
    setTap (1, { -0.1f, 0.8f, 0.5f, 0.1f, 0.2f, 1.0f, 0.8f });
    setTap (2, { 0.1f, 0.8f, 0.5f, 0.1f, 0.2f, 1.0f, 0.8f });
    setTap (3, { 0.8f, 0.8f, 0.5f, 0.1f, 0.2f, 1.0f, 0.8f }); // outside the band
    editor->update();
    drag (o() + juce::Point<float> (-60.0f, 80.0f), o() + juce::Point<float> (60.0f, 150.0f), 3);
    EXPECT_EQ (view().getInteraction(), DelaysView::selectionExists);
    const auto& selection = view().getSelection();
    ASSERT_EQ (selection.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ (selection[i].tap, (int) i + 1);
        EXPECT_TRUE (selection[i].predelayHandle);
        EXPECT_FALSE (selection[i].delayHandle);
    }

    const float delays[] = { tapValue (1, tapDelayTimeParameter), tapValue (2, tapDelayTimeParameter) };
    const float predelays[] = { tapValue (1, tapPredelayParameter), tapValue (2, tapPredelayParameter) };
    const float pans[] = { tapValue (1, tapPanParameter), tapValue (2, tapPanParameter) };
    const auto fixed = tapValue (1, tapFeedbackParameter);
    // A press on one of them drags both: outwards and to the right.
    const auto p = predelayHandle (1);
    drag (p, p + juce::Point<float> (15.0f, 20.0f), 4);
    for (int i = 0; i < 2; ++i)
    {
        const int tap = i + 1;
        EXPECT_FLOAT_EQ (tapValue (tap, tapDelayTimeParameter), delays[i]) << tap;
        EXPECT_GT (tapValue (tap, tapPredelayParameter), predelays[i]) << tap;
        EXPECT_GT (tapValue (tap, tapPanParameter), pans[i]) << tap;
    }
    EXPECT_FLOAT_EQ (tapValue (1, tapFeedbackParameter), fixed);
    EXPECT_FLOAT_EQ (tapValue (3, tapPredelayParameter), 0.1f);
    // The selection stays for the next press on it; a press beside it forgets it.
    EXPECT_EQ (view().getInteraction(), DelaysView::selectionExists);
    press (o() + juce::Point<float> (-300.0f, 300.0f));
    EXPECT_TRUE (view().getSelection().empty());
    EXPECT_EQ (view().getInteraction(), DelaysView::drawingBand);
    release (o() + juce::Point<float> (-300.0f, 300.0f));
    EXPECT_EQ (view().getInteraction(), DelaysView::idle);
}

TEST_F (MarvonTapMapFixture, ABandIncludesItsLowerEdgesAndExcludesItsUpperOnes)
{
    // Pre-delay gain 0: the handle's hit circle is 4 px, so the band's corners miss it.
    setTap (0, { 0.0f, 0.8f, 0.5f, 0.1f, 0.2f, 1.0f, 0.0f });
    editor->update();
    const auto h = predelayHandle (0);
    struct Case
    {
        float left, bottom, right, top; // the band around the handle
        bool selected;
    };
    const Case cases[] = {
        { 0.0f, 0.0f, 10.0f, 10.0f, true },    // the handle on the lower x and y edges
        { -10.0f, -10.0f, 0.0f, 10.0f, false }, // on the upper x edge
        { -10.0f, -10.0f, 10.0f, 0.0f, false }, // on the upper y edge
        { -5.0f, -5.0f, 5.0f, 5.0f, true },
    };
    for (const auto& c : cases)
    {
        // Drawn from the upper corner to the lower one: the edges do not depend on the direction.
        drag (h + juce::Point<float> (c.right, c.top), h + juce::Point<float> (c.left, c.bottom), 2);
        const bool selected = ! view().getSelection().empty() && view().getSelection()[0].predelayHandle;
        EXPECT_EQ (selected, c.selected) << c.left << ", " << c.bottom;
        // Forget the band.
        press (o() + juce::Point<float> (-300.0f, 300.0f));
        release (o() + juce::Point<float> (-300.0f, 300.0f));
    }
}

TEST_F (MarvonTapMapFixture, TheActiveModeButtonStaysOnWhenPressedAgain)
{
    auto& chooser = editor->getEditModeChooser();
    struct Case
    {
        int pressed, mode;
    };
    const Case cases[] = { { 3, 3 }, { 4, 4 }, { 4, 4 }, { 1, 1 }, { 2, 2 }, { 2, 2 }, { 3, 3 } };
    for (const auto& c : cases)
    {
        chooseMode (c.pressed);
        EXPECT_EQ (chooser.getMode(), c.mode);
        EXPECT_EQ (view().getEditMode(), c.mode);
        for (int mode = 1; mode <= 4; ++mode)
            EXPECT_EQ (chooser.getButton (mode).isOn(), mode == c.mode) << c.pressed << " " << mode;
    }
}

TEST_F (MarvonTapMapFixture, EnteringDeleteModeForgetsTheSelection)
{
    setTap (0, { 0.0f, 0.8f, 0.5f, 0.1f, 0.2f, 1.0f, 0.0f });
    editor->update();
    const auto h = predelayHandle (0);
    drag (h + juce::Point<float> (-10.0f, -10.0f), h + juce::Point<float> (10.0f, 10.0f), 2);
    ASSERT_EQ (view().getInteraction(), DelaysView::selectionExists);
    chooseMode (2);
    EXPECT_EQ (view().getInteraction(), DelaysView::idle);
    EXPECT_TRUE (view().getSelection().empty());
}

//==============================================================================
TEST_F (MarvonTapMapFixture, TheNearestHandleWinsAndALaterOneOnlyWhenStrictlyNearer)
{
    // Tap 0's delay handle and tap 1's pre-delay handle at the same place; tap 2's pre-delay
    // handle 3 px beside.
    setTap (0, { 0.0f, 0.8f, 0.5f, 0.1f, 0.1f, 1.0f, 0.8f });
    setTap (1, { 0.0f, 0.8f, 0.5f, 0.2f, 0.1f, 1.0f, 0.8f });
    editor->update();
    const auto shared = delayHandle (0);
    ASSERT_LT (shared.getDistanceFrom (predelayHandle (1)), 0.01f);
    struct Case
    {
        float dx, dy;
        int tap;
        bool delay;
    };
    const Case cases[] = {
        { 0.0f, 0.0f, 0, true },     // equally near: the first found
        { 0.0f, -50.0f, 0, false },  // near tap 0's pre-delay handle at 116.7 px
        { 0.0f, 20.0f, -1, false },  // between handles: nothing
        { 0.0f, 57.0f, 1, true },    // tap 1's delay handle at 230 px
        { 12.0f, 0.0f, 1, false },   // inside tap 1's pre-delay hit circle (r 16) only
    };
    for (const auto& c : cases)
    {
        const auto handle = view().handleAt (shared + juce::Point<float> (c.dx, c.dy));
        EXPECT_EQ (handle.tap, c.tap) << c.dx << ", " << c.dy;
        if (c.tap >= 0)
        {
            EXPECT_EQ (handle.delay, c.delay) << c.dx << ", " << c.dy;
        }
    }

    // A handle 2 px further out is nearer to a point 1.5 px out: it wins.
    setTap (2, { 0.0f, 0.8f, 0.5f, 0.2f + 2.0f / 567.0f, 0.1f, 1.0f, 0.8f });
    editor->update();
    EXPECT_EQ (view().handleAt (shared + juce::Point<float> (0.0f, 1.5f)).tap, 2);
}

TEST_F (MarvonTapMapFixture, DragsInEachModeMoveTheirFieldsWithinTheirLimits)
{
    struct Case
    {
        const char* what;
        int mode;
        bool onDelayHandle;
        float dx, dy; // in the map's coordinates (y up)
        int field;
        float minimum, maximum;
        bool rises;
    };
    const Case cases[] = {
        { "high cut up", 1, true, 0.0f, 30.0f, tapHighCutGainParameter, 0.0f, 1.0f, true },
        { "high cut down a long way", 1, true, 0.0f, -300.0f, tapHighCutGainParameter, 0.0f, 0.0f, false },
        { "feedback up a long way", 4, true, 0.0f, 300.0f, tapFeedbackParameter, 0.995f, 0.995f, true },
        { "pre-delay gain down", 4, false, 0.0f, -20.0f, tapPredelayGainParameter, 0.0f, 1.0f, false },
        { "pre-delay inwards", 3, false, 0.0f, -90.0f, tapPredelayParameter, 0.001f, 0.1f, false },
        { "delay outwards", 3, true, 0.0f, 20.0f, tapDelayTimeParameter, 0.001f, 0.58f, true },
    };
    for (const auto& c : cases)
    {
        setTap (0, { 0.0f, 0.5f, 0.5f, 0.1f, 0.1f, 1.0f, 0.5f });
        editor->update();
        chooseMode (c.mode);
        const float before = tapValue (0, c.field);
        const auto p = c.onDelayHandle ? delayHandle (0) : predelayHandle (0);
        drag (p, p + juce::Point<float> (c.dx, c.dy), 30);
        const float after = tapValue (0, c.field);
        EXPECT_GE (after, c.minimum - 1e-6f) << c.what;
        EXPECT_LE (after, c.maximum + 1e-6f) << c.what;
        EXPECT_EQ (after > before, c.rises) << c.what;
    }
    chooseMode (3);
}

//==============================================================================
TEST_F (MarvonTapMapFixture, TheRandomPatternSetsEachTapInTurnWithinItsRanges)
{
    ts::HostRecorder host (processor);
    editor->getRandomGenerator().seed (20240611);
    click (editor->getRenderButton());

    // The default sliders (feedback 0.2, spread 0.5, base pre-delay 0.1, 15 taps): taps 0 to 14
    // play, each set in the order feedback, pre-delay gain, high-cut gain, delay time, pan,
    // pre-delay, active; the rest are switched off.
    std::string expected;
    for (int k = 0; k < numTaps; ++k)
    {
        const int fields[] = { tapFeedbackParameter, tapPredelayGainParameter, tapHighCutGainParameter, tapDelayTimeParameter,
                               tapPanParameter, tapPredelayParameter, tapActiveParameter };
        for (const int field : fields)
        {
            if (k >= 15 && field != tapActiveParameter)
                continue;
            const auto i = std::to_string (tapParameter (k, field));
            expected += (expected.empty() ? "b" : " b") + i + " v" + i + " e" + i;
        }
    }
    EXPECT_EQ (host.shape(), expected);

    for (int k = 0; k < numTaps; ++k)
    {
        const bool plays = k < 15;
        EXPECT_EQ (tapValue (k, tapActiveParameter), plays ? 1.0f : 0.0f) << k;
        EXPECT_EQ (DelaysView::isActive (record (k)), plays) << k; // shown at once
        if (! plays)
            continue;
        const float feedback = tapValue (k, tapFeedbackParameter);
        const float gain = tapValue (k, tapPredelayGainParameter);
        const float highCut = tapValue (k, tapHighCutGainParameter);
        const float delay = tapValue (k, tapDelayTimeParameter);
        const float predelay = tapValue (k, tapPredelayParameter);
        EXPECT_GE (feedback, 0.25f) << k;
        EXPECT_LT (feedback, 0.55f) << k;
        EXPECT_GE (gain, 0.6999f - 1e-6f) << k;
        EXPECT_LT (gain, 0.9999f) << k;
        EXPECT_GE (highCut, 0.5f) << k;
        EXPECT_LT (highCut, 1.0f) << k;
        EXPECT_GE (delay, 0.005f) << k;
        EXPECT_LT (delay, 0.5f * 0.22f + 0.005f) << k;
        // Pre-delay 0.1 x 0.3 + 0.5 x 0.22 x u + 0.001: 0.031 to 0.141 s.
        EXPECT_GE (predelay, 0.031f - 1e-6f) << k;
        EXPECT_LT (predelay, 0.141f) << k;
    }
}

TEST (MarvonRandomPattern, FollowsTheDrawsAndTheSliders)
{
    using harvelin::platform::RandomGenerator;
    // The draws, recomputed here: u = (r mod 10000) / 10000 in the order pan, spread share,
    // delay, high cut, pre-delay gain, feedback.
    const PatternShape shapes[] = {
        { 0.2f, 0.5f, 0.1f, 0.3f }, { 1.0f, 1.0f, 1.0f, 1.0f }, { 0.0f, 0.0f, 0.0f, 0.0f }, { 0.7f, 0.9f, 0.8f, 0.02f },
    };
    for (const auto& shape : shapes)
    {
        RandomGenerator random (77), check (77);
        const auto pattern = makeRandomPattern (shape, random);
        const int n = std::max (1, (int) (shape.tapCount * 50.0f));
        for (int k = 0; k < numTaps; ++k)
        {
            const auto& tap = pattern[(size_t) k];
            ASSERT_EQ (tap.active, k < n) << k;
            if (! tap.active)
                continue;
            double u[6];
            for (auto& draw : u)
                draw = (double) (check.next() % 10000) / 10000.0;
            const double spread = shape.spread == 0.0f ? 0.01 : shape.spread;
            const double h = shape.basePredelay * 0.3 + spread * 0.22 * u[1] + 0.001;
            const double o = shape.spread * u[2] * 0.22 + 0.005;
            const double predelay = o + h > 0.54 ? 0.54 - o : h;
            EXPECT_NEAR (tap.pan, u[0], 1e-6) << k;
            EXPECT_NEAR (tap.delayTime, o, 1e-6) << k;
            EXPECT_NEAR (tap.predelay, predelay, 1e-6) << k;
            EXPECT_LE (tap.predelay + tap.delayTime, 0.54f + 1e-6f) << k;
            EXPECT_NEAR (tap.highCutGain, u[3] * 0.5 + 0.5, 1e-6) << k;
            EXPECT_NEAR (tap.predelayGain, u[4] * 0.3 + 0.6999, 1e-6) << k;
            EXPECT_NEAR (tap.feedback, shape.feedback * 0.5 + u[5] * 0.3 + 0.15, 1e-6) << k;
        }
    }

    struct Count
    {
        float slider;
        int taps;
    };
    const Count counts[] = { { 0.0f, 1 }, { 0.019f, 1 }, { 0.02f, 1 }, { 0.3f, 15 }, { 0.5f, 25 }, { 0.999f, 49 }, { 1.0f, 50 } };
    for (const auto& c : counts)
        EXPECT_EQ (patternTapCount (c.slider), c.taps) << c.slider;
}

TEST_F (MarvonTapMapFixture, ATapCountOfZeroStillPlaysOneTap)
{
    auto& count = editor->getPatternSlider (3);
    count.setValue (0.0f, true);
    setAllActive (1.0f);
    editor->update();
    click (editor->getRenderButton());
    EXPECT_EQ (tapValue (0, tapActiveParameter), 1.0f);
    for (int k = 1; k < numTaps; ++k)
        EXPECT_EQ (tapValue (k, tapActiveParameter), 0.0f) << k;
    EXPECT_TRUE (view().getNewTapMarker().isVisible());
}

//==============================================================================
TEST (MarvonTapRecords, TheMapsRecordsAreTheEnginesForEveryValueAndRate)
{
    // The record computed from values equals the one the engine keeps after setParameter, bit
    // for bit, at rates where the times fall between samples.
    const float rates[] = { 44100.0f, 48000.0f, 96000.0f, 22050.0f, 1234.5678f, 192000.0f };
    const float times[] = { 0.0f, 1e-7f, 0.001f, 0.0353f, 0.1000151f, 0.333333f, 0.4999f, 0.5f, 0.58f, 0.99f, 1.0f };
    for (const float rate : rates)
    {
        MarvonProcessor engine (rate);
        for (int i = 0; i < 11; ++i)
        {
            const int tap = i * 4;
            const std::array<float, 7> values { -0.3f + 0.05f * (float) i, 0.8f, 0.4f, times[i], times[10 - i], 1.0f, 0.7f };
            for (int field = 0; field < 7; ++field)
                engine.setParameter (MarvonProcessor::tapType (tap, field), values[(size_t) field]);
            const auto expected = engine.getTapDisplayRecords()[tap];
            const auto computed = tapDisplayRecordFor (values, rate);
            EXPECT_EQ (std::memcmp (&expected, &computed, sizeof (TapDisplayRecord)), 0) << rate << " " << times[i];
        }
    }
}

TEST (MarvonTapRecords, TheProcessorsRecordsFollowItsParametersAndRate)
{
    MarvonAudioProcessor processor;
    for (const double rate : { 44100.0, 96000.0 })
    {
        processor.setRateAndBufferSizeDetails (rate, 256);
        processor.prepareToPlay (rate, 256);
        for (int program = 0; program < numPrograms; ++program)
        {
            processor.setCurrentProgram (program);
            ts::processSignal (processor, {}, 256, 256);
            const juce::ScopedLock lock (processor.getCallbackLock());
            for (int k = 0; k < numTaps; ++k)
            {
                const auto computed = processor.getTapDisplayRecord (k);
                EXPECT_EQ (std::memcmp (&computed, &processor.getTapDisplaySnapshot()[k], sizeof (TapDisplayRecord)), 0)
                    << rate << " " << program << " " << k;
            }
        }
    }
    const auto outside = processor.getTapDisplayRecord (numTaps);
    EXPECT_EQ (outside.active, 0.0f);
}
} // namespace
} // namespace marvon::test
