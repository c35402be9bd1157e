// Hobrin's editor widgets, driven as the editor and the mouse drive them: handles and their
// limits, band toggling, the spectrum view's mapping of bins to pixels, the frequency read-outs,
// the image toggle button and the group buttons' drawing. Components are never put on screen:
// mouse handlers get synthetic events and painting goes into a juce::Image.

#include <ui/FreqView.h>
#include <ui/HobrinButtonLookAndFeel.h>
#include <ui/HobrinMultiSlider.h>
#include <ui/HobrinValueBar.h>
#include <ui/MSToggleImageButton.h>
#include <ui/MultiSlider.h>
#include <dsp/SpectrumCollector.h>

#include <ComponentTestEvents.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace hobrin
{
namespace
{
constexpr double pi = 3.14159265358979323846;
// The least distance between handles, as a share of the width: on the 390-pixel strip, 15 pixels.
constexpr float spacing = 1.0f / 26.0f;
// At this width the default handles at 0.25, 0.5 and 0.75 lie at 97.5, 195 and 292.5 pixels. The
// pixel positions in the tests below rely on that.
constexpr int stripWidth = 390;
constexpr int stripHeight = 72;

juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position, juce::ModifierKeys extra = {})
{
    return harvelin::testsupport::mouseEventAt (component, position, extra);
}

// These three call the mouse handlers directly, without a window. The default y of 36 is half the
// strip's height, so only x matters unless a test passes its own y.
void press (juce::Component& c, float x, float y = 36.0f) { c.mouseDown (mouseAt (c, { x, y })); }
void drag (juce::Component& c, float x, float y = 36.0f, juce::ModifierKeys mods = {}) { c.mouseDrag (mouseAt (c, { x, y }, mods)); }
void release (juce::Component& c, float x, float y = 36.0f) { c.mouseUp (mouseAt (c, { x, y })); }

/** Records what the slider reports, one line per call. */
struct RecordingListener : HobrinMultiSlider::Listener
{
    std::string name;
    // Not owned. Several listeners can write to the same log, which makes the order between them
    // visible as well as the order of calls to each.
    std::vector<std::string>* log;
    RecordingListener (std::string n, std::vector<std::string>& l) : name (std::move (n)), log (&l) {}
    void valueChanged (MultiSlider*, int i) override { log->push_back (name + " value " + std::to_string (i)); }
    void dragStarted (MultiSlider*, int i) override { log->push_back (name + " start " + std::to_string (i)); }
    void dragEnded (MultiSlider*, int i) override { log->push_back (name + " end " + std::to_string (i)); }
    void bandToggled (HobrinMultiSlider*, int band) override { log->push_back (name + " band " + std::to_string (band)); }
};

/** Only the base interface: must not hear band toggles. */
struct PlainListener : MultiSlider::Listener
{
    int calls = 0;
    void valueChanged (MultiSlider*, int) override { ++calls; }
    void dragStarted (MultiSlider*, int) override { ++calls; }
    void dragEnded (MultiSlider*, int) override { ++calls; }
};

struct Strip
{
    HobrinMultiSlider slider { 20.0f, 20000.0f, spacing };
    // Declared before the listener, whose initialiser takes the log by reference. The listener is
    // added after setSize(), so the log holds nothing from the set-up.
    std::vector<std::string> log;
    RecordingListener listener { "L", log };
    Strip()
    {
        slider.setSize (stripWidth, stripHeight);
        slider.addListener (&listener);
    }
};

// Compares red, green and blue channel by channel and leaves alpha out, so a test that cares about
// opacity must check it separately. The 8-bit channels widen to int, so a negative difference is
// handled properly.
bool closeTo (juce::Colour actual, juce::Colour expected, int tolerance = 3)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance
           && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
           && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
}

// Rounds each colour channel to the nearest value and keeps alpha: 20/21 of 126 is 120.
juce::Colour scaled (juce::Colour c, double factor)
{
    const auto s = [factor] (juce::uint8 v) { return static_cast<juce::uint8> (std::lround (v * factor)); };
    return juce::Colour (s (c.getRed()), s (c.getGreen()), s (c.getBlue()), c.getAlpha());
}

// Calls paint() directly, so child components are not drawn. Wherever the component leaves pixels
// alone, the background shows through, which the tests use to find unpainted places.
juce::Image paintInto (juce::Component& c, juce::Colour background)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (background);
    c.paint (g);
    return image;
}

// The design's bin mapping, in double: bin width fs / 1024, bins k0 = trunc (min / b) to
// k1 = trunc (max / b), p = (k - k0) / (k1 - k0).
struct BinMapping
{
    // At 44100 Hz a bin is about 43.07 Hz wide, so 20 to 20000 Hz gives k0 = 0 and k1 = 464. At
    // 48000 Hz the width is 46.875 Hz and k1 is 426. k1 itself is not part of the drawn range.
    int k0, k1;
    BinMapping (double rate, double minHz, double maxHz)
    {
        const auto b = rate * 0.5 / 512.0;
        k0 = static_cast<int> (minHz / b);
        k1 = static_cast<int> (maxHz / b);
    }
    // Runs from 0 at k0 towards 1 at k1. The casts are needed because dividing the integers would
    // give 0 for each bin in the range.
    double p (int k) const { return double (k - k0) / double (k1 - k0); }
    // The level is a sine arch over t, not a steady rise. At the first bin, where p is 0,
    // magnitude 0.02 gives t = 0.2 and level 0.588, 0.05 gives the full level 1, and 0.1 or more
    // is back at 0. The factor grows with p, so higher bins reach the top with a smaller
    // magnitude.
    double levelFor (double magnitude, int k) const
    {
        const auto t = magnitude / 0.1 * (2.0 * std::sin (p (k)) + 1.0);
        return std::max (0.0, std::sin (std::min (1.0, t) * pi));
    }
    // The magnitude whose level is 1 (t = 0.5) at bin k.
    double fullMagnitude (int k) const { return 0.05 / (2.0 * std::sin (p (k)) + 1.0); }
};

// Puts each magnitude in the real part of an interleaved complex bin and leaves the imaginary part
// 0, so the size of bin k is exactly magnitudes[k]. Bins without an entry, and those from 512 up,
// stay 0.
std::vector<float> spectrumOf (const std::vector<double>& magnitudes)
{
    std::vector<float> buffer (2048, 0.0f);
    for (size_t k = 0; k < magnitudes.size() && k < 512; ++k)
        buffer[2 * k] = static_cast<float> (magnitudes[k]);
    return buffer;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// MultiSlider handles

TEST (MultiSlider, StartsWithEvenlySpreadHandlesAndAlternatingRegions)
{
    MultiSlider slider;
    ASSERT_EQ (slider.getNumHandles(), 3);
    EXPECT_FLOAT_EQ (slider.getValue (0), 0.25f);
    EXPECT_FLOAT_EQ (slider.getValue (1), 0.5f);
    EXPECT_FLOAT_EQ (slider.getValue (2), 0.75f);
    EXPECT_FLOAT_EQ (slider.getMinimumSpacing(), 0.125f);
    EXPECT_EQ (slider.getGrabDistance(), 5);
    // Three handles cut the strip into four regions, so there is one more region than there are
    // handles.
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ (slider.getRegionColour (r).getARGB(), r % 2 == 0 ? 0xff0000ffu : 0xff808080u) << r;
}

TEST (MultiSlider, EachHandleStaysWithinItsLimits)
{
    // Each handle leaves room for the others and for one spacing at either edge. Handle 1 stops at
    // 24/26 because handle 2 then still fits at 25/26, with 1/26 left to the right end.
    struct Case { int handle; float lowest, highest; };
    const Case cases[] = { { 0, 1.0f / 26, 23.0f / 26 }, { 1, 2.0f / 26, 24.0f / 26 }, { 2, 3.0f / 26, 25.0f / 26 } };
    for (const auto& c : cases)
    {
        MultiSlider slider;
        slider.setMinimumSpacing (spacing);
        slider.setValue (-3.0f, c.handle, false);
        EXPECT_NEAR (slider.getValue (c.handle), c.lowest, 1e-6) << c.handle;
        slider.setValue (5.0f, c.handle, false);
        EXPECT_NEAR (slider.getValue (c.handle), c.highest, 1e-6) << c.handle;
        // Driving one handle to its limit pushes the others along, so order and spacing must hold
        // for every pair, not just for the moved handle.
        for (int i = 0; i + 1 < 3; ++i)
            EXPECT_GE (slider.getValue (i + 1) - slider.getValue (i), spacing - 1e-6f);
    }
}

TEST (MultiSlider, PushedNeighboursReportBeforeTheMovedHandleAndBadInputIsIgnored)
{
    Strip s;
    s.slider.setValue (0.35f, 2, false);   // pushes handle 1 to 0.35 - 1/26, which leaves handle 0
    EXPECT_TRUE (s.log.empty());
    EXPECT_NEAR (s.slider.getValue (1), 0.35 - 1.0 / 26, 1e-6);
    EXPECT_FLOAT_EQ (s.slider.getValue (0), 0.25f);
    s.slider.setValue (0.3f, 2, false);    // a chain: handle 1 to 0.3 - 1/26, handle 0 to 0.3 - 2/26
    EXPECT_NEAR (s.slider.getValue (1), 0.3 - 1.0 / 26, 1e-6);
    EXPECT_NEAR (s.slider.getValue (0), 0.3 - 2.0 / 26, 1e-6);

    s.slider.setValue (0.9f, 0, true);    // pushes 1 and 2 up to their upper limits
    EXPECT_NEAR (s.slider.getValue (0), 23.0 / 26, 1e-6);
    EXPECT_NEAR (s.slider.getValue (1), 24.0 / 26, 1e-6);
    EXPECT_NEAR (s.slider.getValue (2), 25.0 / 26, 1e-6);
    // The push runs outwards, and the farthest handle reports first: 2, then 1, then the moved
    // handle 0. A listener that hears about the moved handle can therefore rely on its neighbours
    // being in place already.
    EXPECT_EQ (s.log, (std::vector<std::string> { "L value 2", "L value 1", "L value 0" }));

    s.log.clear();
    s.slider.setValue (s.slider.getValue (0), 0, true);   // unchanged: nothing
    // NaN fails every comparison, so a plain range limit does not catch it reliably. The final
    // check on handle 1 shows that it was not stored.
    s.slider.setValue (std::nanf (""), 1, true);
    s.slider.setValue (0.5f, 7, true);
    s.slider.setValue (0.5f, -1, true);
    EXPECT_TRUE (s.log.empty());
    EXPECT_NEAR (s.slider.getValue (1), 24.0 / 26, 1e-6);
}

TEST (MultiSlider, ListenersAreCalledLastAddedFirst)
{
    HobrinMultiSlider slider (20.0f, 20000.0f, spacing);
    std::vector<std::string> log;
    // Both listeners write to one log, so the order of its entries is the order of the calls.
    RecordingListener first ("first", log), second ("second", log);
    slider.addListener (&first);
    slider.addListener (&second);
    slider.setValue (0.3f, 0, true);
    EXPECT_EQ (log, (std::vector<std::string> { "second value 0", "first value 0" }));

    log.clear();
    slider.removeListener (&second);
    slider.setValue (0.31f, 0, true);
    EXPECT_EQ (log, (std::vector<std::string> { "first value 0" }));
}

TEST (MultiSlider, DraggingHandleOneLeftPushesHandleZeroUntilBothStop)
{
    Strip s;
    press (s.slider, stripWidth * 0.5f);   // handle 1 at 195 px
    ASSERT_EQ (s.slider.getDraggedHandle(), 1);
    EXPECT_EQ (s.log, (std::vector<std::string> { "L start 1" }));

    // Leftwards in 10-pixel steps, far past the strip's left edge.
    for (float x = 185.0f; x >= -200.0f; x -= 10.0f)
    {
        // The limits are checked after each step, as a handle that crosses its neighbour for a
        // moment and then returns would still end in the right place.
        drag (s.slider, x);
        EXPECT_GE (s.slider.getValue (1) - s.slider.getValue (0), spacing - 1e-6f) << x;
        EXPECT_GE (s.slider.getValue (0), spacing - 1e-6f) << x;
    }
    EXPECT_NEAR (s.slider.getValue (0), 1.0 / 26, 1e-6);
    EXPECT_NEAR (s.slider.getValue (1), 2.0 / 26, 1e-6);
    EXPECT_FLOAT_EQ (s.slider.getValue (2), 0.75f);

    // Handle 0 moved only once handle 1 came within 1/26 of it, and reported before handle 1.
    const auto firstPush = std::find (s.log.begin(), s.log.end(), "L value 0");
    // Handle 1 meets the limit at 0.25 + 1/26, or 112.5 pixels. The step to 115 leaves handle 0
    // alone and the step to 105 is the first to push it. The assertion also guards the iterator
    // used next.
    ASSERT_NE (firstPush, s.log.end());
    EXPECT_EQ (*(firstPush + 1), "L value 1");

    s.log.clear();
    // The release lies outside the strip, and the drag still has to end, with exactly one end
    // report for the grabbed handle.
    release (s.slider, -200.0f);
    EXPECT_EQ (s.log, (std::vector<std::string> { "L end 1" }));
    EXPECT_EQ (s.slider.getDraggedHandle(), -1);
    for (int b = 0; b < 4; ++b)
        EXPECT_TRUE (s.slider.isBandActive (b));   // a drag toggles no band
}

TEST (MultiSlider, DragMovesByTheMouseTravelOverTheWidthAndATenthWithAlt)
{
    Strip s;
    press (s.slider, 195.0f);
    drag (s.slider, 234.0f);   // +39 px
    EXPECT_NEAR (s.slider.getValue (1), 0.5 + 39.0 / 390, 1e-6);
    // The travel counts from the previous event, not from the press. The second 39 pixels with Alt
    // add 0.01 to the 0.6 already reached, giving 0.61; a tenth of the whole 78 pixels from the
    // press would give 0.52.
    drag (s.slider, 273.0f, 36.0f, juce::ModifierKeys (juce::ModifierKeys::altModifier));
    EXPECT_NEAR (s.slider.getValue (1), 0.6 + 0.1 * 39.0 / 390, 1e-6);
    drag (s.slider, 2000.0f);  // far outside on the right: the upper limit
    EXPECT_NEAR (s.slider.getValue (1), 24.0 / 26, 1e-6);
    EXPECT_NEAR (s.slider.getValue (2), 25.0 / 26, 1e-6);
    release (s.slider, 2000.0f);
}

TEST (MultiSlider, ValueChangesReachTheValueBar)
{
    Strip s;
    HobrinValueBar bar (20.0f, 20000.0f);
    s.slider.setValueBar (&bar);
    // Notification is off here and the bar is still updated: the flag silences the listeners, not
    // the value bar.
    s.slider.setValue (0.6f, 2, false);
    s.slider.setValue (0.6f, 1, false);   // pushes handle 2 to 0.6 + 1/26
    EXPECT_FLOAT_EQ (bar.getValue (1), 0.6f);
    EXPECT_NEAR (bar.getValue (2), 0.6 + 1.0 / 26, 1e-6);
    // Detached while both objects exist, because the bar is destroyed before the slider. Value 0
    // then stays at 0 although handle 0 started at 0.25, so connecting the bar did not copy the
    // handles' current values either.
    s.slider.setValueBar (nullptr);
    s.slider.setValue (0.3f, 0, false);
    EXPECT_FLOAT_EQ (bar.getValue (0), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Bands

TEST (HobrinMultiSlider, APressWithinFivePixelsOfAHandleGrabsTheHandleNotTheBand)
{
    // Handle 1 is at 195 px; the press is rounded to a whole pixel and must lie strictly within 5.
    struct Case { float x; int handle; int band; };
    // 199.4 rounds to 199 and 190.6 to 191, each 4 pixels from the handle, so they grab it. 200
    // and 190.4, which rounds to 190, are 5 pixels away and fall to the bands on either side.
    const Case cases[] = { { 199.4f, 1, -1 }, { 190.6f, 1, -1 }, { 200.0f, -1, 2 }, { 190.4f, -1, 1 } };
    for (const auto& c : cases)
    {
        Strip s;
        press (s.slider, c.x);
        EXPECT_EQ (s.slider.getDraggedHandle(), c.handle) << c.x;
        EXPECT_EQ (s.slider.getPressedBand(), c.band) << c.x;
        release (s.slider, c.x);
        // Only the pressed band may be off afterwards. When a handle was grabbed, c.band is -1,
        // which equals no b, so all four bands must still be on.
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ (s.slider.isBandActive (b), b != c.band) << c.x << " band " << b;
    }
}

TEST (HobrinMultiSlider, PressedBandDarkensAndReleaseOutsideStillTogglesIt)
{
    Strip s;
    const auto green = juce::Colour (0xff7ed321u);
    s.slider.setBandColour (green, 1);
    EXPECT_EQ (s.slider.getRegionColour (1), green);

    press (s.slider, 146.0f);   // band "B": 97.5 .. 195 px
    EXPECT_EQ (s.slider.getPressedBand(), 1);
    // The pressed colour is each channel times 20/21: green's 211 becomes 201. The tolerance of 1
    // allows for rounding.
    EXPECT_TRUE (closeTo (s.slider.getRegionColour (1), scaled (green, 20.0 / 21.0), 1));
    EXPECT_EQ (s.slider.getRegionColour (1).getAlpha(), 0xff);
    EXPECT_TRUE (s.log.empty());

    // A press only darkens the band. The toggle and its report come with the release, wherever
    // that happens, for the band that was pressed.
    release (s.slider, -40.0f, 300.0f);   // outside the strip
    EXPECT_FALSE (s.slider.isBandActive (1));
    EXPECT_EQ (s.slider.getRegionColour (1).getARGB(), 0xff747474u);
    EXPECT_EQ (s.log, (std::vector<std::string> { "L band 1" }));
    EXPECT_EQ (s.slider.getPressedBand(), -1);

    // Pressed while inactive: the grey darkens; released, the band is on again in its colour.
    press (s.slider, 146.0f);
    EXPECT_TRUE (closeTo (s.slider.getRegionColour (1), scaled (juce::Colour (0xff747474u), 20.0 / 21.0), 1));
    release (s.slider, 146.0f);
    EXPECT_TRUE (s.slider.isBandActive (1));
    // The band's own colour has to survive the time it was shown grey.
    EXPECT_EQ (s.slider.getRegionColour (1), green);
}

TEST (HobrinMultiSlider, PressesOutsideTheStripHitNoBand)
{
    Strip s;
    // The left and top edges belong to the strip, the right and bottom ones do not: x = 390 and y
    // = 72 are already outside. A press there must leave no band waiting for the release.
    const juce::Point<float> outside[] = { { -1.0f, 36.0f }, { 390.0f, 36.0f }, { 50.0f, -0.5f }, { 150.0f, 72.0f } };
    for (auto p : outside)
    {
        EXPECT_EQ (s.slider.getBandAt (p.x, p.y), -1) << p.x << "," << p.y;
        press (s.slider, p.x, p.y);
        release (s.slider, p.x, p.y);
    }
    EXPECT_TRUE (s.log.empty());
    for (int b = 0; b < 4; ++b)
        EXPECT_TRUE (s.slider.isBandActive (b));
}

TEST (HobrinMultiSlider, BandBoundsFollowTheHandles)
{
    Strip s;
    // The handles now lie at 39, 156 and 351 pixels. None comes within 1/26 of another on the way,
    // so nothing is pushed. In the cases below, a pixel exactly on a handle belongs to the band to
    // its right.
    s.slider.setValue (0.1f, 0, false);
    s.slider.setValue (0.4f, 1, false);
    s.slider.setValue (0.9f, 2, false);
    struct Case { float x; int band; };
    const Case cases[] = { { 0.0f, 0 }, { 38.9f, 0 }, { 39.0f, 1 }, { 155.9f, 1 }, { 156.0f, 2 },
                           { 350.9f, 2 }, { 351.0f, 3 }, { 389.9f, 3 } };
    for (const auto& c : cases)
        EXPECT_EQ (s.slider.getBandAt (c.x, 10.0f), c.band) << c.x;
    // No handle closes the last band, so its range ends at the strip's width.
    EXPECT_FLOAT_EQ (s.slider.getBandRange (3).getEnd(), 390.0f);
    EXPECT_EQ (s.slider.getBandName (2), "C");
}

TEST (HobrinMultiSlider, SetBandActiveNotifiesOnlyBandListenersAndOnlyOnChange)
{
    Strip s;
    PlainListener plain;
    // Added next to the recording listener to show that a listener with just the base interface
    // can sit in the same slider and is passed over when a band toggles.
    s.slider.addListener (&plain);
    s.slider.setBandActive (true, 2, true);    // already active
    s.slider.setBandActive (false, 2, false);  // silent
    EXPECT_TRUE (s.log.empty());
    EXPECT_FALSE (s.slider.isBandActive (2));
    s.slider.setBandActive (true, 2, true);
    EXPECT_EQ (s.log, (std::vector<std::string> { "L band 2" }));
    EXPECT_EQ (plain.calls, 0);
    // An index past the last band is ignored when set and reads as inactive when asked for.
    s.slider.setBandActive (false, 9, true);
    EXPECT_FALSE (s.slider.isBandActive (9));

    // A new colour for an inactive band waits until it is on again.
    s.slider.setBandActive (false, 3, false);
    s.slider.setBandColour (juce::Colour (0xfffe8712u), 3);
    EXPECT_EQ (s.slider.getRegionColour (3).getARGB(), 0xff747474u);
    s.slider.setBandActive (true, 3, false);
    EXPECT_EQ (s.slider.getRegionColour (3).getARGB(), 0xfffe8712u);
}

// ---------------------------------------------------------------------------------------------
// Spectrum view

TEST (FreqView, MapsBinsToPixelsByTheSquareLawAndMagnitudesToLevels)
{
    // The rates change the bin width and with it the end of the range. The last case starts at 300
    // Hz, where k0 is 6, so a view that counts bins from 0 would fail there.
    struct Case { float rate; float minHz; };
    const Case cases[] = { { 44100.0f, 20.0f }, { 48000.0f, 20.0f }, { 96000.0f, 20.0f }, { 44100.0f, 300.0f } };
    for (const auto& c : cases)
    {
        FreqView view (c.minHz, 20000.0f);
        view.setSize (390, 144);
        const BinMapping map (c.rate, c.minHz, 20000.0);
        // A larger k1 would make the loops below read past the 512 magnitudes.
        ASSERT_LE (map.k1, 512);

        std::vector<double> magnitudes (512);
        // Runs through 0 to 0.104 again and again, so neighbouring bins fall on the rising side of
        // the arch, on the falling side, and beyond t = 1, where the level is cut to 0.
        for (int k = 0; k < 512; ++k)
            magnitudes[static_cast<size_t> (k)] = 0.013 * (k % 9);
        const auto spectrum = spectrumOf (magnitudes);
        view.update (c.rate, spectrum.data());

        EXPECT_EQ (view.getFirstBin(), map.k0);
        EXPECT_EQ (view.getEndBin(), map.k1);
        for (int k = map.k0; k < map.k1; ++k)
        {
            const auto level = map.levelFor (magnitudes[static_cast<size_t> (k)], k);
            ASSERT_NEAR (view.getLevel (k), level, 1e-5) << c.rate << " bin " << k;
            // The square root undoes the square law of the frequency scale: a bin a quarter of the
            // way through the range, p = 0.25, is drawn at half the width, 195 pixels.
            ASSERT_NEAR (view.getBinX (k), std::sqrt (map.p (k)) * 390.0, 1e-3) << k;
            // A full level reaches only half the view's height, so level 1 lies at y = 72 of 144
            // and level 0 on the bottom edge.
            ASSERT_NEAR (view.getBinY (k), 144.0 - 144.0 * level * 0.5, 1e-3) << k;
        }
        // Bins above the highest frequency must read exactly 0 even though the spectrum holds
        // magnitudes for them.
        for (int k = map.k1; k < 512; ++k)
            ASSERT_EQ (view.getLevel (k), 0.0f) << k;
    }
}

TEST (FreqView, LowRatesReadAsCdRateAndBinsPastTheSpectrumAreNotKept)
{
    FreqView view (20.0f, 20000.0f);
    view.setSize (390, 144);
    std::vector<double> magnitudes (512, 0.02);
    const auto spectrum = spectrumOf (magnitudes);

    // A rate of 8000 Hz could not reach the 20000 Hz end of the scale. The view takes it as 44100
    // Hz, and the range of bins follows from that rate.
    view.update (8000.0f, spectrum.data());
    EXPECT_EQ (view.getSampleRate(), 44100.0f);
    EXPECT_EQ (view.getEndBin(), BinMapping (44100.0, 20.0, 20000.0).k1);

    // 22050 Hz: the range ends at bin 928, the spectrum at 511; x still follows p over 0..928.
    view.update (22050.0f, spectrum.data());
    const BinMapping map (22050.0, 20.0, 20000.0);
    EXPECT_EQ (view.getEndBin(), 928);
    // p is 511/928, so the last bin that has data lies at about 289 pixels, not at the right edge.
    EXPECT_NEAR (view.getBinX (511), std::sqrt (map.p (511)) * 390.0, 1e-3);
    EXPECT_NEAR (view.getLevel (511), map.levelFor (0.02, 511), 1e-5);

    HobrinMultiSlider slider (20.0f, 20000.0f, spacing);
    slider.setSize (stripWidth, stripHeight);
    slider.setSpectrum (22050.0f, spectrum.data());
    // The end bin is 928 here, far past the 512 bins of data, so painting must stop where the data
    // stops.
    EXPECT_NO_FATAL_FAILURE (paintInto (slider, juce::Colours::black));
}

TEST (FreqView, WithoutSpectrumEveryLevelFallsByOneHundredthPerUpdate)
{
    FreqView view (20.0f, 20000.0f);
    view.setSize (390, 144);
    const BinMapping map (44100.0, 20.0, 20000.0);
    std::vector<double> magnitudes (512);
    // Even bins start at level 1 and odd ones at sin (0.1 * pi), about 0.309. They reach 0 at
    // different steps, near 100 and 31, so the fall is tested per bin and not just for the whole
    // shape.
    for (int k = map.k0; k < map.k1; ++k)
        magnitudes[static_cast<size_t> (k)] = map.fullMagnitude (k) * (k % 2 == 0 ? 1.0 : 0.2);
    const auto spectrum = spectrumOf (magnitudes);
    view.update (44100.0f, spectrum.data());

    std::vector<double> start (512);
    for (int k = map.k0; k < map.k1; ++k)
    {
        start[static_cast<size_t> (k)] = map.levelFor (magnitudes[static_cast<size_t> (k)], k);
        ASSERT_NEAR (view.getLevel (k), start[static_cast<size_t> (k)], 1e-5);
    }
    // Bin 0 is the first of the range and even, so it starts at the full level. This also proves
    // that the longest fall is covered by the loop.
    EXPECT_NEAR (view.getLevel (0), 1.0, 1e-6);

    // A full level needs 100 steps of 0.01. The five extra ones absorb float rounding and show
    // that levels stop at 0 instead of going negative.
    for (int step = 1; step <= 105; ++step)
    {
        // The shape changes while any level is above 0, and only then (the strip repaints on it).
        bool anyAbove = false;
        // Taken before the update, since its return value tells whether this very call changed the
        // shape. The step in which the last level reaches 0 must therefore still return true.
        for (int k = 0; k < 512; ++k)
            anyAbove = anyAbove || view.getLevel (k) > 0.0f;
        EXPECT_EQ (view.update (44100.0f, nullptr), anyAbove) << "step " << step;
        // A stride of 37 is odd, so the sampled bins alternate between the high and the low
        // starting levels.
        for (int k = map.k0; k < map.k1; k += 37)
            ASSERT_NEAR (view.getLevel (k), std::max (0.0, start[static_cast<size_t> (k)] - 0.01 * step), 2e-5)
                << "step " << step << " bin " << k;
    }
    for (int k = 0; k < 512; ++k)
        ASSERT_EQ (view.getLevel (k), 0.0f);

    // At rest the shape still changes with the view's size or the sample rate.
    view.setSize (585, 216);
    EXPECT_TRUE (view.update (44100.0f, nullptr));
    EXPECT_TRUE (view.update (96000.0f, nullptr));
    // The same rate a second time is no change, so a strip at rest asks for no more repaints.
    EXPECT_FALSE (view.update (96000.0f, nullptr));
}

TEST (FreqView, ReadsTheMagnitudesOfTheProcessorsSpectrumHandOver)
{
    // A sine exactly on bin 100 of the 1024-point transform, the same on both channels.
    const double rate = 44100.0, amplitude = 0.02;
    // Exactly 100 periods fit into the 1024 samples, so the tone belongs to one bin. That is one
    // full transform, and take() is expected to have a spectrum ready right after it.
    std::vector<float> signal (1024);
    for (size_t n = 0; n < signal.size(); ++n)
        signal[n] = static_cast<float> (amplitude * std::sin (2.0 * pi * 100.0 * double (n) / 1024.0));

    SpectrumCollector collector;
    collector.push (signal.data(), signal.data(), static_cast<int> (signal.size()));
    const float* spectrum = collector.take();
    ASSERT_NE (spectrum, nullptr);

    HobrinMultiSlider slider (20.0f, 20000.0f, spacing);
    slider.setSize (stripWidth, stripHeight);
    slider.setSpectrum (static_cast<float> (rate), spectrum);

    // |X[100]| = 1024 / 2 * (2 * amplitude * sin (pi / 2048)); the neighbouring bins are empty.
    const BinMapping map (rate, 20.0, 20000.0);
    // This comes to about 0.0314. With p = 100/464, t is about 0.449 and the level about 0.987,
    // close to the top of the arch, so a spectrum scaled by half or by two would clearly miss.
    const auto magnitude = 512.0 * 2.0 * amplitude * std::sin (pi / 2048.0);
    const auto& view = slider.getFreqView();
    EXPECT_NEAR (view.getLevel (100), map.levelFor (magnitude, 100), 1e-3);
    EXPECT_GT (view.getLevel (100), 0.5f);
    // The slider's view is 144 pixels high over a 72-pixel strip, hence the 144 here.
    EXPECT_NEAR (view.getBinY (100), 144.0 - 144.0 * map.levelFor (magnitude, 100) * 0.5, 0.2);
    EXPECT_NEAR (view.getLevel (90), 0.0, 1e-3);
    EXPECT_NEAR (view.getLevel (110), 0.0, 1e-3);
}

TEST (HobrinMultiSlider, PaintsTheSpectrumStandingOnTheBottomUnderHalfTransparentBands)
{
    Strip s;
    const juce::Colour colours[] = { juce::Colour (0xffd0011bu), juce::Colour (0xff7ed321u),
                                     juce::Colour (0xff4990e2u), juce::Colour (0xfffe8712u) };
    for (int b = 0; b < 4; ++b)
        s.slider.setBandColour (colours[b], b);
    s.slider.setBandActive (false, 3, false);

    // Level 0.5 at every bin: the shape fills the lower half of the strip.
    const BinMapping map (48000.0, 20.0, 20000.0);
    std::vector<double> magnitudes (512);
    // The formula of levelFor() solved for t = 1/6, so each bin gets the same level whatever its
    // position. The flat top then lies at 108 in the view, 36 pixels above the strip's bottom.
    for (int k = map.k0; k < map.k1; ++k)
        magnitudes[static_cast<size_t> (k)] = 0.1 * (1.0 / 6.0) / (2.0 * std::sin (map.p (k)) + 1.0);   // sin (pi / 6) = 0.5
    const auto spectrum = spectrumOf (magnitudes);
    s.slider.setSpectrum (48000.0f, spectrum.data());
    EXPECT_NEAR (s.slider.getFreqView().getLevel (100), 0.5, 1e-5);
    EXPECT_EQ (s.slider.getFreqView().getHeight(), 2 * stripHeight);

    // Magenta is none of the strip's own colours, so a spot that was left unpainted stands out.
    const auto image = paintInto (s.slider, juce::Colours::magenta);

    // Inside the shape: black under the band colour at half opacity.
    const auto shapeColour = [] (juce::Colour band) { return juce::Colours::black.overlaidWith (band.withAlpha (0.5f)); };
    EXPECT_TRUE (closeTo (image.getPixelAt (60, 60), shapeColour (colours[0]))) << image.getPixelAt (60, 60).toString();
    EXPECT_TRUE (closeTo (image.getPixelAt (250, 45), shapeColour (colours[2]))) << image.getPixelAt (250, 45).toString();

    // Above it: white with the shadow (black fading out over 72 px at 0.2), then the band.
    const auto above = [] (juce::Colour band, int y)
    {
        // The half pixel takes the shade at the pixel's centre: at y = 28 the alpha is 0.2 * (1 -
        // 28.5/72), about 0.121.
        const auto shade = juce::Colours::black.withAlpha (static_cast<float> (0.2 * (1.0 - (y + 0.5) / 72.0)));
        return juce::Colours::white.overlaidWith (shade).overlaidWith (band.withAlpha (0.5f));
    };
    EXPECT_TRUE (closeTo (image.getPixelAt (250, 28), above (colours[2], 28), 4)) << image.getPixelAt (250, 28).toString();
    EXPECT_TRUE (closeTo (image.getPixelAt (330, 30), above (juce::Colour (0xff747474u), 30), 4))
        << image.getPixelAt (330, 30).toString();   // band "D" is inactive: grey
    EXPECT_TRUE (closeTo (image.getPixelAt (370, 60), shapeColour (juce::Colour (0xff747474u))));

    // Handles: a one-pixel white line from x - 0.5 to x + 0.5 (half over pixels 194 and 195 for
    // the handle at 195 px) and a white knob of 7 px at half height; rounded corners leave the
    // background.
    for (const int y : { 10, 60 })
        for (const int x : { 194, 195 })
        {
            // The reference is taken on the same side of the handle and in the same row, because
            // the two pixels lie in different bands and the shade changes with y. Rows 10 and 60
            // keep clear of the knob.
            const auto beside = image.getPixelAt (x < 195 ? 190 : 200, y);
            const auto halfWhite = beside.interpolatedWith (juce::Colours::white, 0.5f);
            EXPECT_TRUE (closeTo (image.getPixelAt (x, y), halfWhite, 5)) << x << "," << y << " " << image.getPixelAt (x, y).toString();
        }
    EXPECT_TRUE (closeTo (image.getPixelAt (196, 36), juce::Colours::white));
    EXPECT_TRUE (closeTo (image.getPixelAt (193, 35), juce::Colours::white));
    // The wide tolerance is for smoothing at the rounded corner, where a little of the strip's
    // colour may mix in.
    EXPECT_TRUE (closeTo (image.getPixelAt (0, 0), juce::Colours::magenta, 40));
}

TEST (HobrinMultiSlider, KeptPicturesFollowHandlesBandsAndTheBackdrop)
{
    // The editor's background, which the strip paints into its own rounded corners.
    const juce::ColourGradient backdrop (juce::Colour (0xff485563u), 0.0f, 96.0f, juce::Colour (0xff29323cu), 400.0f, 24.0f, false);
    std::vector<double> magnitudes (512, 0.0);
    for (int k = 60; k < 200; ++k)
        magnitudes[static_cast<size_t> (k)] = 0.02;
    const auto spectrum = spectrumOf (magnitudes);

    const auto setUp = [&] (HobrinMultiSlider& slider)
    {
        slider.setBounds (5, 43, stripWidth, stripHeight);
        slider.setBackdrop (backdrop);
        slider.setSpectrum (48000.0f, spectrum.data());
    };
    // Applied one after the other and never undone, so each round tests the new change on top of
    // all earlier ones.
    const std::vector<std::function<void (HobrinMultiSlider&)>> changes {
        [] (HobrinMultiSlider& slider) { slider.setValue (0.7f, 1, false); },
        [] (HobrinMultiSlider& slider) { slider.setBandActive (false, 2, false); },
        [] (HobrinMultiSlider& slider) { slider.setFont (juce::Font (19.0f)); },
        [] (HobrinMultiSlider& slider) { slider.setTopLeftPosition (9, 30); },
        [] (HobrinMultiSlider& slider) { slider.setSize (stripWidth - 40, stripHeight + 10); },
    };

    // One strip painted after every change, against one painted for the first time with the same
    // changes made: the kept pictures of the first must never show an older state.
    HobrinMultiSlider painted (20.0f, 20000.0f, spacing);
    setUp (painted);
    // This first painting fills the kept pictures. Without it the first change would have nothing
    // outdated to replace.
    paintInto (painted, juce::Colours::magenta);
    for (size_t change = 0; change < changes.size(); ++change)
    {
        SCOPED_TRACE (change);
        changes[change] (painted);
        HobrinMultiSlider unpainted (20.0f, 20000.0f, spacing);
        setUp (unpainted);
        // Replays the changes up to and including the current one in the same order, since a later
        // one can depend on the result of an earlier one.
        for (size_t made = 0; made <= change; ++made)
            changes[made] (unpainted);

        const auto repainted = paintInto (painted, juce::Colours::magenta);
        const auto fresh = paintInto (unpainted, juce::Colours::magenta);
        // Counts the differences and reports once, where a check per pixel could print thousands
        // of failures. No tolerance is given, as both strips draw the same state with the same
        // code.
        int differing = 0;
        for (int y = 0; y < fresh.getHeight(); ++y)
            for (int x = 0; x < fresh.getWidth(); ++x)
                differing += repainted.getPixelAt (x, y) != fresh.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0);
    }

    // Opaque: the corner shows the editor's background where the strip sits, not what was below.
    EXPECT_TRUE (painted.isOpaque());
    juce::Image expected (juce::Image::ARGB, 1, 1, true);
    {
        juce::Graphics g (expected);
        // The backdrop is laid out in the parent's coordinates and the strip was moved to (9, 30).
        // The shift brings that point of the gradient to the single pixel of this image.
        g.addTransform (juce::AffineTransform::translation (-9.0f, -30.0f));
        g.setGradientFill (backdrop);
        g.fillAll();
    }
    const auto corner = paintInto (painted, juce::Colours::magenta).getPixelAt (0, 0);
    EXPECT_TRUE (closeTo (corner, expected.getPixelAt (0, 0), 1)) << corner.toString();
}

// ---------------------------------------------------------------------------------------------
// Value bar

TEST (HobrinValueBar, FormatsFrequenciesAsTheReadOutsShowThem)
{
    HobrinValueBar bar (20.0f, 20000.0f);
    // The inverse of the bar's scale, value squared times 19980 plus 20, so that cases can be
    // written in Hz: 160 Hz becomes about 0.0837.
    const auto v = [] (double hz) { return static_cast<float> (std::sqrt ((hz - 20.0) / 19980.0)); };
    struct Case { float value; const char* text; };
    // The unit is chosen before rounding: 999.6 Hz is below 1000 and reads "1000", not "1K". From
    // 1000 Hz up there is one decimal, dropped close to a whole thousand: 1940 and 2060 both read
    // "2K", while 1830 keeps its "1.8K".
    const Case cases[] = { { 0.5f, "5K" }, { 0.2214702f, "1K" }, { 0.0f, "20" }, { v (160.0), "160" },
                           { v (1500.0), "1.5K" }, { v (4980.0), "5K" }, { v (999.4), "999" }, { v (999.6), "1000" }, { v (999.98), "1000" },
                           { v (1830.0), "1.8K" }, { v (1940.0), "2K" }, { v (2060.0), "2K" }, { v (12340.0), "12.3K" }, { 1.0f, "20K" } };
    for (const auto& c : cases)
        EXPECT_EQ (bar.formatFrequency (c.value), c.text) << c.value;
}

TEST (HobrinValueBar, SmallFontIsSeventyEightHundredthsOfTheFont)
{
    HobrinValueBar bar (20.0f, 20000.0f);
    const juce::Font font (15.75f);
    bar.setFont (font);
    EXPECT_FLOAT_EQ (bar.getFont().getHeight(), 15.75f);
    // The small font's height is 0.78 times the font's height in points.
    EXPECT_NEAR (bar.getSmallFont().getHeight(), font.getHeightInPoints() * 0.78, 1e-3);
    EXPECT_EQ (bar.getSmallFont().getTypefaceName(), font.getTypefaceName());
    bar.setLabelWidth (45.0f);
    EXPECT_FLOAT_EQ (bar.getLabelWidth(), 45.0f);
}

TEST (HobrinValueBar, CrowdedLabelsShrinkTheMiddleOneBelowAndTheOuterOnesAbove)
{
    HobrinValueBar bar (20.0f, 20000.0f);
    bar.setSize (390, 16);
    bar.setFont (juce::Font (10.5f));

    // A separate statement of the rule: a label is crowded when less than one pixel lies between
    // its box and a neighbour's. Its own left edge is cut to a whole pixel, the neighbour's is
    // not. For 0.40 and 0.44 the boxes start at 141 and 156.6, so 156.6 - 141 - 30 = -14.4 and
    // they overlap.
    const auto crowded = [] (const float (&values)[3], int i)
    {
        const double W = 390.0, w = 30.0;
        const auto x = std::trunc (W * values[i] - w * 0.5);
        return (i < 2 && W * values[i + 1] - w / 2 - x - w < 1.0) || (i > 0 && x - (W * values[i - 1] - w / 2) - w < 1.0);
    };
    const float layouts[][3] = { { 0.25f, 0.5f, 0.75f }, { 0.40f, 0.44f, 0.75f }, { 0.2f, 0.6f, 0.66f },
                                 { 0.3f, 0.35f, 0.4f }, { 0.2f, 0.2769f, 0.8f } };
    for (const auto& values : layouts)
    {
        // All three values are set before any label is checked, because crowding depends on the
        // neighbours as well.
        for (int i = 0; i < 3; ++i)
            bar.setValue (values[i], i);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (bar.isLabelCrowded (i), crowded (values, i)) << values[0] << " " << values[1] << " " << values[2] << " label " << i;
    }

    // Painted: a crowded middle label lies in the lower half, a crowded first one in the upper half.
    const float tight[] = { 0.40f, 0.44f, 0.75f };
    for (int i = 0; i < 3; ++i)
        bar.setValue (tight[i], i);
    const auto image = paintInto (bar, juce::Colours::black);
    // Counts the pixels of light text on the black background in a box whose right and bottom
    // limits are excluded.
    const auto brightIn = [&image] (int x0, int x1, int y0, int y1)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += image.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
        return count;
    };
    // Label 0's box spans 141..171 ("3.2K"), label 1's 156..186 ("3.9K"): look at the parts that
    // only one of them covers.
    EXPECT_GT (brightIn (171, 186, 8, 16), 0);    // label 1, lower half
    EXPECT_EQ (brightIn (171, 186, 0, 8), 0);
    EXPECT_GT (brightIn (141, 156, 0, 8), 0);     // label 0, upper half
    EXPECT_EQ (brightIn (141, 156, 8, 16), 0);
    // A label with room on both sides may use the whole height, so this check covers all 16 rows.
    EXPECT_GT (brightIn (277, 307, 0, 16), 0);    // label 2, free
}

// ---------------------------------------------------------------------------------------------
// Buttons

TEST (MSToggleImageButton, DrawsTheImageOfItsStateStretchedOverTheButton)
{
    // One image is smaller than the 15-pixel button and the other larger, so stretching is tested
    // in both directions.
    juce::Image off (juce::Image::ARGB, 6, 6, true), on (juce::Image::ARGB, 30, 30, true);
    {
        juce::Graphics g (off);
        g.fillAll (juce::Colours::red);
    }
    {
        juce::Graphics g (on);
        g.fillAll (juce::Colours::lime);
        g.setColour (juce::Colours::blue);
        // Two colours tell scaling from cropping: the top left 15 pixels of this image are all
        // blue, so lime at x = 12 appears only if the whole image was shrunk to fit.
        g.fillRect (0, 0, 15, 30);   // left half blue
    }

    MSToggleImageButton button;
    button.setSize (15, 15);
    button.setImages (off, on);

    const auto draw = [&button]
    {
        juce::Image image (juce::Image::ARGB, 15, 15, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        button.paintButton (g, false, false);
        return image;
    };

    auto image = draw();
    EXPECT_TRUE (closeTo (image.getPixelAt (0, 0), juce::Colours::red));
    // The far corner is red only if the 6-pixel image was enlarged over the whole button.
    EXPECT_TRUE (closeTo (image.getPixelAt (14, 14), juce::Colours::red));

    button.setToggleState (true, juce::dontSendNotification);
    image = draw();
    EXPECT_TRUE (closeTo (image.getPixelAt (2, 7), juce::Colours::blue));
    EXPECT_TRUE (closeTo (image.getPixelAt (12, 7), juce::Colours::lime));

    // With empty images the button must draw nothing and leave the black background, even while it
    // is on.
    button.setImages ({}, {});
    image = draw();
    EXPECT_TRUE (closeTo (image.getPixelAt (7, 7), juce::Colours::black));
}

TEST (HobrinButtonLookAndFeel, DrawsABrighterRingedDiscWhenOn)
{
    HobrinButtonLookAndFeel lookAndFeel;
    lookAndFeel.setFont (juce::Font (12.0f));
    juce::ToggleButton button;
    button.setSize (16, 16);
    button.setLookAndFeel (&lookAndFeel);

    const auto draw = [&]
    {
        juce::Image image (juce::Image::ARGB, 16, 16, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        // Called directly, with highlight and press both off, so the toggle state and the text are
        // all that can alter the picture.
        lookAndFeel.drawToggleButton (g, button, false, false);
        return image;
    };
    // White at a given alpha over black: 0x33 gives a grey of about 20 percent, 0x88 one of about
    // 53 percent.
    const auto grey = [] (int alpha) { return juce::Colours::black.overlaidWith (juce::Colours::white.withAlpha (static_cast<juce::uint8> (alpha))); };

    // Without text the disc can be measured alone. Pixel (8, 3) lies inside it and (0, 0) outside,
    // where the background must remain.
    button.setButtonText ({});
    auto image = draw();
    EXPECT_TRUE (closeTo (image.getPixelAt (8, 3), grey (0x33)));
    EXPECT_TRUE (closeTo (image.getPixelAt (0, 0), juce::Colours::black));
    // Kept so that the ring can be proved by comparing the same edge pixel off and on, without
    // fixing its exact colour.
    const auto offEdge = image.getPixelAt (8, 0).getBrightness();

    button.setToggleState (true, juce::dontSendNotification);
    image = draw();
    EXPECT_TRUE (closeTo (image.getPixelAt (8, 3), grey (0x88)));
    EXPECT_TRUE (closeTo (image.getPixelAt (0, 0), juce::Colours::black));
    EXPECT_GT (image.getPixelAt (8, 0).getBrightness(), offEdge);   // the ring

    // The text, white and centred: brighter pixels near the middle than the disc alone.
    button.setButtonText ("8");
    image = draw();
    // Takes the brightest pixel of the middle 8 by 8 square, so the test does not depend on the
    // exact shape or position of the digit.
    float brightest = 0.0f;
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            brightest = std::max (brightest, image.getPixelAt (x, y).getBrightness());
    EXPECT_GT (brightest, grey (0x88).getBrightness() + 0.2f);
    // The button gives up its pointer to the look-and-feel while both still exist, as JUCE expects
    // before a look-and-feel is destroyed.
    button.setLookAndFeel (nullptr);
}

} // namespace hobrin
