// The views with the artwork the build packs into Lumeno's asset archive, and without any: every
// image is there at the size its place implies and shaped as its view expects, every view paints
// without images, and a picture of every view with its images is written into the build folder.
#include "LumenoViewTestSupport.h"

#include "ui/FilterView.h"
#include "ui/LEDMeter.h"
#include "ui/LumenoHistograph.h"
#include "ui/LumenoKnob.h"
#include "ui/LumenoSlider.h"
#include "ui/LumenoSpectrum.h"
#include "ui/LumenoTriangleSlider.h"
#include "ui/MeterView.h"
#include "ui/OscilloscopeView.h"
#include "ui/SpectrumScaleLabelView.h"
#include "ui/TrigLockButton.h"


#include <cmath>
#include <functional>

namespace lumeno::test
{
namespace
{
// Cream is also the reference that creamish() matches pixels against, so changing it changes what
// the shape tests find, not just the pictures.
const juce::Colour khaki (0xffbdb76b), slate (0xff283c49), cream (0xffede6d9);

/** The views' images, by archive name, from an archive (or from none). */
struct Artwork
{
    explicit Artwork (const juce::File& file) : archive (file) {}

    // Loads from the archive on each call. A caller that needs the image must check isValid(), as
    // the size test does; the picture tests pass whatever comes back straight to the views.
    juce::Image operator() (const char* name) { return pw::loadImageFromArchive (archive, name); }

    pw::HVResourceArchive archive;
};

/** The bounding box of the pixels of image that pass test. */
juce::Rectangle<int> extentOf (const juce::Image& image, const std::function<bool (juce::Colour)>& test)
{
    // The box starts inside out, so the first passing pixel sets all four edges: a lone pixel at
    // (5, 7) gives left = right = 5 and top = bottom = 7. If no pixel passes, right stays at -1,
    // which is the sign for an empty result.
    int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (test (image.getPixelAt (x, y)))
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
    // right and bottom are the last passing column and row, hence the + 1; getBottom() of the
    // result is therefore one past the last row. An empty result is at (0, 0), so the checks on a
    // centre below also fail when nothing was found.
    return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1);
}

// Faint pixels, such as the outer part of a soft shadow, don't count towards a shape.
bool opaque (juce::Colour c) { return c.getAlpha() > 128; }
// Alpha is tested on its own and then forced to 255, so that the comparison with the opaque cream
// depends on the colour channels and not on a slightly soft edge.
bool creamish (juce::Colour c) { return c.getAlpha() > 200 && ts::closeTo (c.withAlpha ((juce::uint8) 255), cream, 24); }
} // namespace

TEST (LumenoViewArtwork, EveryImageIsInTheArchiveAtTheSizeItsPlaceImplies)
{
    Artwork art (packedArchive());
    // An archive that doesn't open ends the test here, with the path in the message, instead of
    // failing once for each image.
    ASSERT_TRUE (art.archive.isOpen()) << packedArchive().getFullPathName();

    struct Case
    {
        const char* name;
        int width, height;
    };
    // Each size is twice the place in the editor: a 42-pixel knob has an 84-pixel top, the 145 and
    // 124 pixel faders have tracks of 290 and 248, the 95 x 18 lock has a 190 x 36 caption. A view
    // that changes size in AllViews needs its artwork and its row here changed too.
    const Case cases[] = { { "Knob_top_KORREKT.png", 84, 84 }, { "Knobsida_enbart.png", 100, 84 },
                           { "Slidercap_med_skugga.png", 196, 44 }, { "Slidercap_med_skugga_bg.png", 196, 44 },
                           { "Slider-track_AR.png", 24, 290 }, { "Slider-track_Stereo.png", 24, 248 },
                           { "Triangel-reglage.png", 72, 40 }, { "diod_green.png", 36, 36 }, { "diod_orange.png", 36, 36 },
                           { "diod_red.png", 36, 36 }, { "diod_off.png", 36, 36 }, { "Lock_Trigger.png", 190, 36 },
                           { "Hertz-skala.png", 632, 22 } };
    for (const auto& c : cases)
    {
        const auto image = art (c.name);
        // A missing image ends the test, since its size would say nothing; a wrong width or height
        // is only recorded, so the remaining images are still measured.
        ASSERT_TRUE (image.isValid()) << c.name;
        EXPECT_EQ (image.getWidth(), c.width) << c.name;
        EXPECT_EQ (image.getHeight(), c.height) << c.name;
    }
}

TEST (LumenoViewArtwork, TheImagesAreShapedForWhereTheViewsDrawThem)
{
    Artwork art (packedArchive());

    // The knob's pointer is at twelve o'clock in the unturned top.
    const auto pointer = extentOf (art ("Knob_top_KORREKT.png"), creamish);
    // The top is 84 pixels square, so 42 is its centre in both directions: the pointer has to
    // straddle the middle column and end above the middle row.
    EXPECT_NEAR (pointer.getCentreX(), 42, 2);
    EXPECT_LT (pointer.getBottom(), 42);

    // The fader cap's grip is in the middle, its position line 18 pixels below the top.
    const auto cap = art ("Slidercap_med_skugga.png");
    const auto line = extentOf (cap, creamish);
    EXPECT_NEAR (line.getCentreX(), 98, 1);
    // Halving as a double keeps half rows, which the integer rectangle's own centre would drop. A
    // line on rows 17 and 18 has y 17 and bottom 19, which gives exactly 18.
    EXPECT_NEAR ((line.getY() + line.getBottom()) / 2.0, 18.0, 1.0);
    const auto body = extentOf (cap, opaque);
    EXPECT_NEAR (body.getX() + body.getWidth() / 2.0, 98.0, 3.0); // the soft shadow leans right
    EXPECT_LE (body.getWidth(), 104);                             // well inside the 52-pixel hit square

    // The grooves run where the grip's centre travels: 18 to 2 (height - 22) + 18.
    for (const auto& [name, height] : { std::pair<const char*, int> ("Slider-track_AR.png", 145), { "Slider-track_Stereo.png", 124 } })
    {
        // Solid and nearly black pixels are the groove; the rest of the track image is left out.
        // For the 145-pixel fader the groove must reach 2 x 123 + 18 = 264 of 290 rows, for the
        // 124-pixel one 2 x 102 + 18 = 222 of 248.
        const auto groove = extentOf (art (name), [] (juce::Colour c) { return c.getAlpha() > 200 && c.getBrightness() < 0.2f; });
        EXPECT_LE (groove.getY(), 18) << name;
        EXPECT_GE (groove.getBottom(), 2 * (height - 22) + 18) << name;
        EXPECT_NEAR (groove.getCentreX(), 12, 1) << name;
    }

    // The level slider's pointer faces left, its point at the vertical centre.
    const auto triangle = art ("Triangel-reglage.png");
    const auto tip = extentOf (triangle, opaque);
    EXPECT_LE (tip.getX(), 8);
    // Each opaque pixel in the leftmost opaque column must be within two rows of 20, half the
    // image's height. A flat left edge would have pixels far above and below and fail, so this
    // tells a point from a side.
    for (int y = 0; y < triangle.getHeight(); ++y)
        if (opaque (triangle.getPixelAt (tip.getX(), y)))
        {
            EXPECT_NEAR (y, 20, 2);
        }

    // The visible diodes are under 22 pixels across (the width meter's LEDs stand 22 canvas pixels apart).
    for (const auto* name : { "diod_green.png", "diod_orange.png", "diod_red.png", "diod_off.png" })
    {
        // The images are 36 pixels wide, so at a spacing of 22 neighbours overlap by 14. That is
        // harmless only while the solid part of each diode is narrower than the spacing and
        // centred in its image.
        const auto diode = extentOf (art (name), opaque);
        EXPECT_LT (diode.getWidth(), 22) << name;
        EXPECT_NEAR (diode.getCentreX(), 18, 1) << name;
        EXPECT_NEAR (diode.getCentreY(), 18, 1) << name;
    }

    // The lock's socket fills the lamp's square at the caption's left, the words are to its right.
    const auto caption = art ("Lock_Trigger.png");
    // The caption is cut into the 36-pixel lamp square and the remaining 154 columns. Positions
    // found in a clipped image count from the clip's own corner, so 18 is the middle of the
    // square.
    const auto socket = extentOf (caption.getClippedImage ({ 0, 0, 36, 36 }), opaque);
    EXPECT_NEAR (socket.getCentreX(), 18, 1);
    EXPECT_NEAR (socket.getCentreY(), 18, 1);
    EXPECT_GT (extentOf (caption.getClippedImage ({ 36, 0, 154, 36 }), creamish).getWidth(), 100);

    // The scale's labels are centred at 2 x (322 log10 (f / 12.45) / log10 (20000 / 12.45) - 6).
    const auto scale = art ("Hertz-skala.png");
    for (const double f : { 100.0, 1000.0, 10000.0 })
    {
        // The 322 is the spectrum's width, the 6 is the scale's own left edge in the editor, and
        // the 2 is the artwork's density. For 1000 Hz the axis gives about 191.3, less 6 is 185.3,
        // and doubled it is about column 370.6.
        const auto centre = 2.0 * (322.0 * std::log10 (f / 12.45) / std::log10 (20000.0 / 12.45) - 6.0);
        const auto label = extentOf (scale.getClippedImage ({ (int) centre - 20, 0, 40, 22 }), opaque);
        // The label is looked for in a window 40 columns wide around the expected place, so the
        // check comes down to the label's centre being within 1.5 columns of the window's column
        // 20.
        EXPECT_NEAR (centre - 20 + label.getX() + label.getWidth() / 2.0, centre, 1.5) << f;
    }
}

//==============================================================================
namespace
{
/** Every view at its place in the editor, with the images from art (placeholders where an
    image is missing), over a panel that gives each its ground. */
struct AllViews : juce::Component, pw::HVBackground::Delegate
{
    explicit AllViews (Artwork& art)
    {
        // This calls resized() at once, which renders the background before it has its delegate
        // and fill colour. picture() renders it again before painting, so that early result is
        // never the one shown.
        setBounds (0, 0, 1024, 335);
        const auto knobTop = art ("Knob_top_KORREKT.png");
        const auto knobSide = art ("Knobsida_enbart.png");
        // Places and values are matched by index, and the loop's count is written out, so a knob
        // added to one array must be added to the other and to the count. The fader and level
        // slider arrays below work the same way.
        const juce::Rectangle<int> knobPlaces[] = { { 349, 184, 42, 42 }, { 349, 256, 42, 42 }, { 566, 16, 42, 42 }, { 566, 88, 42, 42 },
                                                    { 652, 88, 42, 42 },  { 652, 256, 42, 42 }, { 728, 256, 42, 42 }, { 968, 256, 42, 42 } };
        const float knobValues[] = { 0.19f, 0.06f, 0.37f, 0.45f, 0.0f, 0.0f, 1.0f, 0.5f };
        for (int i = 0; i < 8; ++i)
        {
            auto& knob = *knobs.add (new LumenoKnob());
            knob.setup (i, knobTop, knobSide, nullptr);
            knob.setValue (knobValues[i], false);
            addAndMakeVisible (knob);
            knob.setBounds (knobPlaces[i]);
        }

        const juce::Rectangle<int> faderPlaces[] = { { 405, 27, 98, 145 }, { 461, 27, 98, 145 }, { 405, 196, 98, 145 }, { 461, 196, 98, 145 },
                                                     { 537, 216, 98, 124 } };
        const float faderValues[] = { 0.02f, 0.51f, 0.04f, 0.25f, 1.0f };
        for (int i = 0; i < 5; ++i)
        {
            auto& fader = *faders.add (new LumenoSlider());
            // Fader 4 is the short one: 124 pixels high, it takes the 248-row track and is the
            // only one given a separate cap shadow. Faders side by side overlap on purpose of the
            // layout, since 405 + 98 reaches 42 pixels past 461.
            fader.setup (i, art ("Slidercap_med_skugga.png"), art (i == 4 ? "Slider-track_Stereo.png" : "Slider-track_AR.png"), nullptr);
            if (i == 4)
                fader.setCapShadow (art ("Slidercap_med_skugga_bg.png"));
            fader.setValue (faderValues[i], false);
            addAndMakeVisible (fader);
            fader.setBounds (faderPlaces[i]);
        }

        const juce::Rectangle<int> levelPlaces[] = { { 328, 18, 36, 149 }, { 382, 18, 36, 149 }, { 816, 18, 36, 149 }, { 816, 186, 36, 149 } };
        const float levelValues[] = { 0.0f, 0.5f, 0.805f, 0.805f };
        for (int i = 0; i < 4; ++i)
        {
            auto& slider = *levelSliders.add (new LumenoTriangleSlider());
            slider.setup (i, art ("Triangel-reglage.png"), nullptr);
            slider.setValue (levelValues[i], false);
            addAndMakeVisible (slider);
            slider.setBounds (levelPlaces[i]);
        }

        widthMeter.setImages (art ("diod_green.png"), art ("diod_off.png"));
        outputMeter.setImages (art ("diod_green.png"), art ("diod_orange.png"), art ("diod_red.png"), art ("diod_off.png"));
        lock.setImages (art ("diod_green.png"), art ("Lock_Trigger.png"), true);
        scale.setImage (art ("Hertz-skala.png"));
        // The range has to match the one in the label test's formula, or the scale's numbers would
        // no longer stand under the frequencies the spectrum draws.
        spectrum.getAnalyzer().setFrequencyRange (12.45f, 20000.0f);
        inputGraph.setFillColour (juce::Colour (0xff1b698c));
        triggerGraph.setFillColour (cream);
        oscCurve.setFrequencyRange (20.0f, 1000.0f);

        // The order is the drawing order: triggerGraph has the same bounds as inputGraph and is
        // added after it, so its curve lies on top.
        for (auto* view : std::initializer_list<juce::Component*> { &inputGraph, &triggerGraph, &spectrum, &oscCurve, &noiseCurve, &oscMeter,
                                                                    &noiseMeter, &widthMeter, &outputMeter, &lock, &scope, &scale })
            addAndMakeVisible (view);

        inputGraph.setBounds (0, 34, 300, 116);
        triggerGraph.setBounds (0, 34, 300, 116);
        spectrum.setBounds (0, 168, 322, 167);
        // The scale takes its bounds from its image, so the image is set before this call. With no
        // image it ends up empty, at (6, 176).
        scale.layOut();
        oscCurve.setBounds (648, 2, 122, 70);
        noiseCurve.setBounds (648, 170, 122, 70);
        oscMeter.setBounds (789, 34, 12, 133);
        noiseMeter.setBounds (789, 202, 12, 133);
        widthMeter.setBounds (542, 197, 86, 18);
        outputMeter.setBounds (937, 251, 18, 73);
        lock.setBounds (858, 111, 95, 18);
        scope.setBounds (844, 0, 180, 335);

        // With the delegate set, the next render calls paintBackground() for the dark windows over
        // the khaki fill.
        background.delegate = this;
        background.fillColour = khaki;
    }

    /** Drum-like data for the displays, as the editor's timer would feed them. */
    void feed()
    {
        for (int tick = 0; tick < 150; ++tick)
        {
            // A hit falls on every 24th tick, seven in the 150. The input starts at 0.92 and
            // decays towards 0.02, while the trigger shows only the first three ticks, at 0.6,
            // 0.27 and 0.12.
            const auto sinceHit = tick % 24;
            inputGraph.setValue (0.9f * std::exp (-0.25f * (float) sinceHit) + 0.02f);
            triggerGraph.setValue (sinceHit < 3 ? 0.6f * std::exp (-0.8f * (float) sinceHit) : 0.0f);
        }

        std::vector<float> block (4096);
        // The fixed seed gives the same noise in each run, so pictures from two runs can be
        // compared.
        juce::Random noise (7);
        for (size_t i = 0; i < block.size(); ++i)
        {
            const auto t = (double) i / 44100.0;
            // About 93 ms of a decaying 70 Hz tone, plus noise within 0.125 either way that dies
            // out faster.
            block[i] = (float) (0.6 * std::sin (2.0 * juce::MathConstants<double>::pi * 70.0 * t) * std::exp (-t * 12.0)
                                + 0.25 * (noise.nextFloat() - 0.5) * std::exp (-t * 30.0));
        }
        spectrum.getAnalyzer().pushSamples (block.data(), (int) block.size());
        spectrum.getAnalyzer().processPendingFrames();
        spectrum.setTrigger (400.0f, 800.0f);

        oscCurve.setCutoff (20.0);
        noiseCurve.setCutoffs (20.0, 20000.0);
        // Cubes the level's place in its range. In a range of -60 to 0, a level of -6 is at 0.9
        // and gives 0.729; a level of -70 gives a small negative cube, which the limit turns into
        // 0.
        const auto cube = [] (float lowest, float highest, float level)
        { return juce::jlimit (0.0f, 1.0f, std::pow ((level - lowest) / (highest - lowest), 3.0f)); };
        for (auto* meter : { &oscMeter, &noiseMeter })
        {
            meter->setLevelFunction (cube);
            // Puts the marker level with the slider beside the meter. The pointer's centre travels
            // 149 - 20 pixels from y 10, so 0.805 is at 35.2 in the slider; the meter starts 16
            // pixels lower (34 against 18, 202 against 186), which leaves 19.2. The 0.805 must
            // agree with levelValues.
            meter->setMarker ((149.0f - 20.0f) * (1.0f - 0.805f) + 10.0f - 16.0f, 0.805f);
        }
        oscMeter.setLevel (-6.0f);
        noiseMeter.setLevel (-14.0f);
        widthMeter.setValue (1.0f);
        outputMeter.setValue (-3.0f);
        // Seeded before the values are set, so that the scope's random part repeats from run to
        // run.
        scope.getRandom().setSeed (3);
        scope.setValues (70.0f, 0.8f, 0.15f);

        // Let the ramps of the meters and the scope arrive.
        for (int i = 0; i < 4; ++i)
            ts::paintWithChildren (*this);
    }

    void paintBackground (juce::Graphics& g, float, float) override
    {
        // The dark display windows behind the histographs, the spectrum, the curves and the column.
        g.setColour (slate);
        // These repeat the bounds given to the views in the constructor, and the two must be moved
        // together.
        for (const auto& window : { juce::Rectangle<float> (0, 34, 300, 116), { 0, 168, 322, 167 }, { 648, 2, 122, 70 },
                                    { 648, 170, 122, 70 }, { 844, 0, 180, 335 }, { 789, 34, 12, 133 }, { 789, 202, 12, 133 } })
            g.fillRoundedRectangle (window, 3.0f);
    }

    void resized() override { background.render (*this, (float) getWidth(), (float) getHeight()); }
    // Only draws what was last rendered, so a change to the views that shows in the background
    // needs a new render first.
    void paint (juce::Graphics& g) override { background.draw (g, getLocalBounds().toFloat()); }

    // The arrays own their controls; as a parent component, AllViews merely refers to them.
    juce::OwnedArray<LumenoKnob> knobs;
    juce::OwnedArray<LumenoSlider> faders;
    juce::OwnedArray<LumenoTriangleSlider> levelSliders;
    LumenoHistograph inputGraph, triggerGraph;
    LumenoSpectrum spectrum { 30 };
    SpectrumScaleLabelView scale;
    OscFilterView oscCurve;
    NoiseFilterView noiseCurve;
    MeterView oscMeter, noiseMeter;
    WidthMeter widthMeter;
    MiniMeter outputMeter;
    TrigLockButton lock;
    OscilloscopeView scope;
    pw::HVBackground background;
};

/** The views painted at scale (2: the artwork's own density) with the background. */
juce::Image picture (AllViews& views, float scale, juce::Rectangle<int> area)
{
    // Rendered afresh because the views' values have changed since the last time, and paint()
    // would show the old state.
    views.background.render (views, (float) views.getWidth(), (float) views.getHeight());
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) area.getWidth() * scale), juce::roundToInt ((float) area.getHeight() * scale), true);
    juce::Graphics g (image);
    // The shift comes before the scaling, so it is in editor pixels. For the area at (400, 10) and
    // scale 2, the point (405, 27) lands at (10, 34).
    g.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()).scaled (scale));
    views.paintEntireComponent (g, true);
    return image;
}

bool writePicture (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (LUMENO_VIEW_PICTURES);
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    // A juce::FileOutputStream appends to a file that exists, so without this a second run would
    // leave its PNG behind the old one's bytes and readers would keep seeing the old picture.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    // A stream that could not be opened gives false before anything is written, so a missing or
    // unwritable folder shows up as a failed expectation.
    return stream.openedOk() && png.writeImageToStream (image, stream);
}
} // namespace

TEST (LumenoViewArtwork, APictureOfEveryViewWithItsImagesIsWrittenIntoTheBuildFolder)
{
    Artwork art (packedArchive());
    AllViews views (art);
    views.feed();

    const auto all = picture (views, 1.0f, views.getLocalBounds());
    // The one check on content: it catches a picture in which nothing was drawn. The rest of this
    // test only confirms that the files were written, and judging the look is left to whoever
    // opens them.
    EXPECT_FALSE (ts::isSingleColour (all));
    EXPECT_TRUE (writePicture (all, "lumeno-views"));
    EXPECT_TRUE (writePicture (picture (views, 2.0f, views.getLocalBounds()), "lumeno-views-2x"));

    struct Close
    {
        const char* name;
        juce::Rectangle<int> area;
    };
    // Areas are in editor pixels and painted at twice that, so "displays" becomes a 660 x 630
    // picture.
    const Close closes[] = { { "knobs", { 330, 170, 90, 150 } }, { "faders", { 400, 10, 250, 325 } }, { "displays", { 0, 20, 330, 315 } },
                             { "curves-and-meters", { 640, 0, 200, 335 } }, { "column", { 844, 0, 180, 335 } } };
    for (const auto& c : closes)
        EXPECT_TRUE (writePicture (picture (views, 2.0f, c.area), "lumeno-view-" + juce::String (c.name))) << c.name;
}

TEST (LumenoViewArtwork, WithoutAnArchiveEveryViewPaintsPlaceholdersOrNothing)
{
    // The extra parentheses are needed: without them the line would declare a function named none.
    Artwork none ((juce::File()));
    EXPECT_FALSE (none.archive.isOpen());
    AllViews views (none);
    views.feed();
    const auto image = picture (views, 1.0f, views.getLocalBounds());

    // The controls show the kit's placeholders where their images would be.
    for (auto* control : { (juce::Component*) views.knobs[0], (juce::Component*) views.faders[0], (juce::Component*) views.levelSliders[2],
                           (juce::Component*) &views.lock, (juce::Component*) &views.outputMeter })
        EXPECT_FALSE (ts::isSingleColour (image.getClippedImage (control->getBounds()))) << control->getBounds().toString();
    EXPECT_TRUE (views.scale.getBounds().isEmpty());
    EXPECT_EQ (views.scale.getPosition(), juce::Point<int> (6, 176));
}

TEST (LumenoViewArtwork, TheScaleIsLaidOutAtSixOneSeventySixAtHalfItsImage)
{
    SpectrumScaleLabelView scale;
    // Odd sizes on purpose, so that halving them leaves fractions and the rounding is tested.
    scale.setImage (ts::solidImage (juce::Colours::red, 631, 21));
    scale.layOut();
    EXPECT_EQ (scale.getBounds(), juce::Rectangle<int> (6, 176, 316, 11)); // 315.5 and 10.5 rounded
    const auto image = ts::paintOnly (scale);
    // Every pixel of the rounded-up bounds must be red, so the image has to be stretched over
    // them; drawn at exactly half size it would leave a paler edge.
    EXPECT_EQ (countPixels (image, juce::Colours::red, 2), 316 * 11);
}
} // namespace lumeno::test
