// Lumeno's displays: the level histories, the spectrum with its trigger band, the filter curves,
// the LED meters, the generator level bars and the scope, each at its size in the editor.
#include "LumenoViewTestSupport.h"

#include "ui/FilterView.h"
#include "ui/LEDMeter.h"
#include "ui/LumenoHistograph.h"
#include "ui/LumenoSpectrum.h"
#include "ui/MeterView.h"
#include "ui/OscilloscopeView.h"

#include <array>
#include <cmath>

namespace lumeno::test
{
namespace
{
constexpr double pi = 3.14159265358979323846;
const juce::Colour teal (0xff1b698c), cream (0xffede6d9);

// Turns decibels into the linear peak that the views take as input: -6 dB gives about 0.501.
float linear (double dB) { return (float) std::pow (10.0, dB / 20.0); }
} // namespace

//==============================================================================
TEST (LumenoHistograph, SilenceAfterAHitFallsToTheFloorInSeventeenTicksAndStaysThere)
{
    LumenoHistograph graph;
    graph.setBounds (0, 34, 300, 116);
    // One entry for every two pixels of width: 300 / 2 = 150.
    ASSERT_EQ (graph.getHistory().size(), 150u);
    for (const auto entry : graph.getHistory())
        EXPECT_EQ (entry, -80.0f);

    graph.setValue (linear (-1.0));
    EXPECT_NEAR (graph.getHistory().back(), -1.0f, 1e-4);

    int ticks = 0;
    double expected = -1.0;
    // The limit of 100 ticks ends the loop even if the floor is not reached; the tick count below
    // then fails.
    while (graph.getHistory().back() > -80.0f && ticks < 100)
    {
        graph.setValue (0.0f);
        ++ticks;
        // Each silent tick multiplies the decibel value by 1.3, so the fall speeds up: -1, -1.3,
        // -1.69 and so on, held at -80.
        expected = std::max (-80.0, expected * 1.3);
        EXPECT_NEAR (graph.getHistory().back(), expected, 1e-3) << ticks;
    }
    EXPECT_EQ (ticks, 17); // 1.3^16 = 66.5 < 80 <= 1.3^17 = 86.5

    // Together with the 17 ticks above these make 22, which puts the hit at index 149 - 22 = 127.
    for (int i = 0; i < 5; ++i)
        graph.setValue (0.0f);
    EXPECT_EQ (graph.getHistory().back(), -80.0f);

    // The hit has scrolled one entry per tick towards the start.
    EXPECT_NEAR (graph.getHistory()[149 - 22], -1.0f, 1e-4);
}

TEST (LumenoHistograph, ARiseShowsAtOnceAndZeroDecibelsIsTheTop)
{
    LumenoHistograph graph;
    graph.setBounds (0, 0, 300, 116);
    graph.setValue (linear (-30.0));
    // One silent tick takes -30 to -39, the level that the next value is compared with.
    graph.setValue (0.0f);
    graph.setValue (linear (-6.0));
    EXPECT_NEAR (graph.getHistory().back(), -6.0f, 1e-4); // above -39 (-30 x 1.3): at once

    graph.setValue (4.0f); // +12 dB is shown as 0 dB
    EXPECT_EQ (graph.getHistory().back(), 0.0f);
    graph.setValue (0.0f); // a fall from 0 dB starts just below it
    // Multiplying 0 dB by 1.3 would give 0 again and the graph would stay at the top, so the fall
    // needs this small first step.
    EXPECT_NEAR (graph.getHistory().back(), -0.01f, 1e-6);

    // Not a number, and values at or below 0, are the floor; nothing breaks before a resize.
    graph.setValue (std::nanf (""));
    graph.setValue (-1.0f);
    LumenoHistograph unsized;
    unsized.setValue (1.0f);
    // The entries come with the width, so a value set before there is one leaves the history
    // empty.
    EXPECT_TRUE (unsized.getHistory().empty());
}

TEST (LumenoHistograph, SilenceScrollingIntoSilenceRepaintsNothing)
{
    LumenoHistograph graph;
    graph.setBounds (0, 0, 300, 116);
    auto& repaints = RepaintCounter::installOn (graph);
    for (int i = 0; i < 10; ++i)
        graph.setValue (0.0f);
    // A new graph is filled with the floor, so scrolling in more silence changes no entry.
    EXPECT_EQ (repaints.count, 0);
    graph.setValue (0.5f);
    EXPECT_EQ (repaints.count, 1);
    // The hit and its fall scroll on until they have left the 150 entries; then nothing repaints.
    for (int i = 0; i < 200; ++i)
        graph.setValue (0.0f);
    // From -6.02 dB the fall reaches the floor on tick 10. The last raised entry therefore comes
    // in on tick 9 and leaves on tick 159, well within the 200 ticks.
    EXPECT_GT (repaints.count, 150);
    repaints.count = 0;
    graph.setValue (0.0f);
    EXPECT_EQ (repaints.count, 0);
}

TEST (LumenoHistograph, DrawsEntryJAtXTwoJFromTheBottom)
{
    LumenoHistograph graph;
    graph.setBounds (0, 0, 300, 116);
    graph.setFillColour (juce::Colours::red);
    graph.setValue (1.0f);       // 0 dB
    for (int i = 0; i < 10; ++i) // ten ticks later it is entry 139, drawn at x 278
        graph.setValue (0.0f);

    // Entry 138 at x 276 is still at the floor and entry 139 at x 278 is the hit. x 290 is entry
    // 145, six ticks after it, at -0.01 x 1.3^5 = -0.037 dB.
    const auto image = ts::paintOnly (graph);
    EXPECT_EQ (image.getPixelAt (275, 100), juce::Colours::white); // between two entries at the floor
    EXPECT_EQ (image.getPixelAt (277, 100), juce::Colours::red);   // the rise towards x 278
    EXPECT_EQ (image.getPixelAt (278, 4), juce::Colours::red);     // the hit near the top
    EXPECT_EQ (image.getPixelAt (290, 10), juce::Colours::red);    // its fall is still near 0 dB
    EXPECT_EQ (image.getPixelAt (100, 110), juce::Colours::white);
}

//==============================================================================
namespace
{
/** The x of a frequency on the editor's spectrum axis (12.45 Hz to 20 kHz over width). */
double axisX (double hz, double width)
{
    // Equal frequency ratios take equal distances: 12.45 Hz is at 0, 20 kHz at the full width, and
    // 400 Hz at about 151 of 322.
    return std::log10 (hz / 12.45) / std::log10 (20000.0 / 12.45) * width;
}

struct SpectrumRig
{
    SpectrumRig()
    {
        // The same limits as in axisX, so that the expected positions and the view share one axis.
        spectrum.getAnalyzer().setFrequencyRange (12.45f, 20000.0f);
        spectrum.setBounds (0, 168, 322, 167);
    }

    LumenoSpectrum spectrum { 30 };
};
} // namespace

TEST (LumenoSpectrum, TheTriggerBandIsMarkedUnderAndOverTheAnalyzer)
{
    SpectrumRig rig;
    auto& s = rig.spectrum;
    // The child calls below need all three to exist. A lower index is painted earlier, so the
    // order is mark, analyzer, mark.
    ASSERT_EQ (s.getNumChildComponents(), 3);
    EXPECT_EQ (s.getChildComponent (0), &s.getMarkUnder());
    EXPECT_EQ (s.getChildComponent (1), &s.getAnalyzer());
    EXPECT_EQ (s.getChildComponent (2), &s.getMarkOver());
    EXPECT_EQ (s.getMarkUnder().getColour(), cream);
    // The cream again at an alpha of 0x99, 60 percent, so the spectrum shows through the upper
    // mark.
    EXPECT_EQ (s.getMarkOver().getColour(), juce::Colour (0x99ede6d9));
    EXPECT_EQ (s.getAnalyzer().getColour(), teal);
    EXPECT_TRUE (s.getAnalyzer().isFilled());
    EXPECT_EQ (s.getAnalyzer().getCornerRadius(), 8.0f);
    // The analyzer ends at 19 + 158 = 177, ten pixels below the view's height of 167, which hides
    // its lowest rows.
    EXPECT_EQ (s.getAnalyzer().getBounds(), juce::Rectangle<int> (0, 19, 322, 158));
    EXPECT_EQ (s.getMarkOver().getBounds(), s.getLocalBounds());

    // The default band: 400 Hz, 800 cents wide, from 400 / 2^(1/3) to 400 x 2^(1/3).
    s.setTrigger (400.0f, 800.0f);
    // 800 cents are two thirds of an octave, one third to each side of the centre, hence the cube
    // root of 2.
    const auto left = axisX (400.0 / std::cbrt (2.0), 322.0);
    const auto right = axisX (400.0 * std::cbrt (2.0), 322.0);
    for (const auto* mark : { &s.getMarkUnder(), &s.getMarkOver() })
    {
        EXPECT_NEAR (mark->getLeft(), left, 0.01);
        EXPECT_NEAR (mark->getRight(), right, 0.01);
    }
    EXPECT_EQ ((int) left, 141);
    EXPECT_EQ ((int) right, 161);

    // The band runs from 141.27 to 161.43, so column 150 is inside and columns 140 and 162 are
    // just outside.
    const auto image = ts::paintOnly (s.getMarkUnder(), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (150, 80), cream);
    EXPECT_EQ (image.getPixelAt (140, 80), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (162, 80), juce::Colours::black);
}

TEST (LumenoSpectrum, ABandBeyondTheAxisIsClippedAtItsEdges)
{
    SpectrumRig rig;
    auto& s = rig.spectrum;

    // 15 kHz, two octaves wide: up to 30 kHz, past the right edge.
    s.setTrigger (15000.0f, 2400.0f);
    // Two octaves wide means one octave to each side: 15000 / 2 = 7500 Hz.
    EXPECT_NEAR (s.getMarkOver().getLeft(), axisX (7500.0, 322.0), 0.01);
    // The right edge is kept as computed, beyond the view; the clipping happens in the filled
    // area.
    EXPECT_GT (s.getMarkOver().getRight(), 322.0f);
    auto area = s.getMarkOver().getFilledArea();
    EXPECT_NEAR (area.getRight(), 322.0f, 1e-4);
    EXPECT_NEAR (area.getX(), axisX (7500.0, 322.0), 0.01);

    // 12 Hz, an octave wide: from 8.5 Hz, below the axis, so it starts at x 0.
    s.setTrigger (12.0f, 1200.0f);
    // The left edge, unlike the right one, is itself held at 0. Half an octave to each side puts
    // the right edge at 12 x sqrt (2) = 17 Hz.
    EXPECT_EQ (s.getMarkUnder().getLeft(), 0.0f);
    EXPECT_NEAR (s.getMarkUnder().getRight(), axisX (12.0 * std::sqrt (2.0), 322.0), 0.01);

    // Bands entirely beyond the right edge draw nothing; values that are not numbers are ignored.
    s.setTrigger (40000.0f, 100.0f);
    EXPECT_EQ (s.getMarkUnder().getFilledArea().getWidth(), 0.0f);
    s.setTrigger (std::nanf (""), 100.0f);
    s.setTrigger (-5.0f, 100.0f);
    // The two ignored calls leave the 40 kHz band in place, so the width is still 0.
    EXPECT_EQ (s.getMarkUnder().getFilledArea().getWidth(), 0.0f);
}

TEST (LumenoSpectrum, SilenceDrawsNothingSinceTheFloorLineLiesBelowTheView)
{
    SpectrumRig rig;
    auto& analyzer = rig.spectrum.getAnalyzer();
    std::vector<float> block (1024, 0.0f);
    // Pushing only queues the samples; processPendingFrames, called next, turns them into the
    // curve.
    analyzer.pushSamples (block.data(), (int) block.size());
    analyzer.processPendingFrames();
    // One colour over the whole view also means that both marks are empty, as no trigger has been
    // set.
    EXPECT_TRUE (ts::isSingleColour (ts::paintWithChildren (rig.spectrum)));

    // A loud tone shows.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = 0.9f * (float) std::sin (2.0 * pi * 1000.0 * (double) i / 44100.0);
    // The block is repeated without matching its phase, which is enough here: the test asks for a
    // visible curve, not for its shape.
    for (int i = 0; i < 4; ++i)
        analyzer.pushSamples (block.data(), (int) block.size());
    analyzer.processPendingFrames();
    EXPECT_GT (countPixels (ts::paintWithChildren (rig.spectrum), teal), 100);
}

//==============================================================================
namespace
{
/** The prewarped Butterworth magnitude: the bilinear designs at 44.1 kHz are exact on the warped
    axis, where r = tan (pi f / fs) / tan (pi fc / fs). */
double butterworthDb (bool highPass, double fc, double f)
{
    // r is 1 at the cutoff, where both types give 10 log10 (1/2) = -3.01 dB. A 100 Hz high-pass at
    // 50 Hz has r of about 0.5 and r4 of 0.0625, which gives about -12.3 dB.
    const auto r = std::tan (pi * f / 44100.0) / std::tan (pi * fc / 44100.0);
    const auto r4 = std::pow (r, 4.0);
    return 10.0 * std::log10 (highPass ? r4 / (1.0 + r4) : 1.0 / (1.0 + r4));
}
} // namespace

TEST (LumenoFilterViews, TheCurvesFollowTheButterworthDesignsAt44kHz)
{
    struct Case
    {
        bool highPass;
        double cutoff, frequency;
    };
    // Both types are taken at the cutoff, in the stop band and in the pass band. The cutoffs of 20
    // Hz and 20 kHz are tested as well.
    const Case cases[] = { { true, 100.0, 100.0 }, { true, 100.0, 50.0 }, { true, 100.0, 400.0 }, { true, 20.0, 25.0 },
                           { false, 5000.0, 5000.0 }, { false, 5000.0, 2500.0 }, { false, 5000.0, 15000.0 },
                           { false, 20000.0, 20000.0 } };

    for (const auto& c : cases)
    {
        FilterResponse section;
        if (c.highPass)
            section.designHighPass (c.cutoff);
        else
            section.designLowPass (c.cutoff);
        // magnitude is a linear factor, so it is turned into decibels before it is compared.
        EXPECT_NEAR (20.0 * std::log10 (section.magnitude (c.frequency)), butterworthDb (c.highPass, c.cutoff, c.frequency), 1e-6)
            << (c.highPass ? "high-pass " : "low-pass ") << c.cutoff << " at " << c.frequency;
    }

    FilterResponse atCutoff;
    atCutoff.designHighPass (400.0);
    EXPECT_NEAR (20.0 * std::log10 (atCutoff.magnitude (400.0)), -3.0103, 1e-4);

    OscFilterView osc;
    osc.setCutoff (100.0);
    EXPECT_NEAR (osc.getMagnitudeDb (50.0f), butterworthDb (true, 100.0, 50.0), 1e-4);

    NoiseFilterView noise;
    // The first value is the high-pass cutoff, the second the low-pass one. The filters are in
    // series, so their magnitudes multiply and their decibels add.
    noise.setCutoffs (200.0, 5000.0);
    for (const double f : { 100.0, 1000.0, 8000.0 })
        EXPECT_NEAR (noise.getMagnitudeDb ((float) f), butterworthDb (true, 200.0, f) + butterworthDb (false, 5000.0, f), 1e-3) << f;
}

TEST (LumenoFilterViews, MagnitudesAtOrBelowTenMicroAreTheMinusHundredFloor)
{
    // Far below a 400 Hz high-pass |H| is about (f / 400)^2: 1e-5 at 1.26 Hz.
    OscFilterView osc;
    osc.setCutoff (400.0);
    // (1 / 400)^2 is 6.25e-6, or about -104 dB, and is shown as -100. At 2 Hz the factor is
    // 2.5e-5, about -92 dB, which is above the floor and stays exact.
    EXPECT_EQ (osc.getMagnitudeDb (1.0f), -100.0f);
    EXPECT_NEAR (osc.getMagnitudeDb (2.0f), 40.0 * std::log10 (2.0 / 400.0), 0.01);

    NoiseFilterView noise;
    noise.setCutoffs (5000.0, 6000.0); // (10 / 5000)^2 after prewarping: below 1e-5 at 10 Hz
    EXPECT_EQ (noise.getMagnitudeDb (10.0f), -100.0f);
}

TEST (LumenoFilterViews, DbToYPutsTheLowestLevelOnTheBottomRowAndTheHighestOnRowOne)
{
    // The view is held by its base type, so both kinds go through one loop.
    struct Case
    {
        FilterView* view;
        float dB, y;
    };
    OscFilterView osc;
    NoiseFilterView noise;
    // With a height of 70 the scale runs from row 69 up to row 1. These 68 rows stand for 20 dB in
    // the oscillator view, 3.4 per decibel, and for 120 dB in the noise view.
    osc.setBounds (648, 2, 122, 70);
    noise.setBounds (648, 170, 122, 70);
    const Case cases[] = { { &osc, -10.0f, 69.0f }, { &osc, 10.0f, 1.0f }, { &osc, 0.0f, 35.0f },
                           { &osc, -100.0f, 69.0f + 90.0f * 68.0f / 20.0f }, // not held
                           { &noise, -60.0f, 69.0f }, { &noise, 60.0f, 1.0f }, { &noise, 0.0f, 35.0f },
                           { &noise, -100.0f, 69.0f } }; // held to the bottom row
    for (const auto& c : cases)
        EXPECT_NEAR (c.view->dbToY (c.dB), c.y, 1e-4) << c.dB;
}

TEST (LumenoFilterViews, ThePathHasOnePointPerPixelColumnOnTheLogAxis)
{
    OscFilterView osc;
    osc.setBounds (648, 2, 122, 70);
    osc.setFrequencyRange (20.0f, 1000.0f);
    osc.setCutoff (100.0);

    std::vector<juce::Point<float>> points;
    const auto path = osc.createResponsePath();
    for (juce::Path::Iterator it (path); it.next();)
    {
        ASSERT_TRUE (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo);
        // Only the first element may start a sub-path; a second start would mean a gap in the
        // curve.
        EXPECT_EQ (it.elementType == juce::Path::Iterator::startNewSubPath, points.empty());
        points.push_back ({ it.x1, it.y1 });
    }
    // Guards the indices below, which go up to 121.
    ASSERT_EQ (points.size(), 122u);

    for (const int i : { 0, 30, 61, 121 })
    {
        // Column i stands for i / 122 of the logarithmic range, so the last one, 121, is at about
        // 968 Hz and not at 1000.
        const auto f = std::pow (10.0, i / 122.0 * (std::log10 (1000.0) - std::log10 (20.0)) + std::log10 (20.0));
        // Maps -10 to +10 dB onto rows 69 to 1: 0 dB gives 10 x (-68) / 20 + 69 = 35.
        const auto y = (butterworthDb (true, 100.0, f) + 10.0) * (1.0 - 69.0) / 20.0 + 69.0;
        EXPECT_EQ (points[(size_t) i].x, (float) i);
        EXPECT_NEAR (points[(size_t) i].y, y, 1e-3) << i;
    }

    // Stroked in teal: every pixel it touches is a blend of teal into the black ground.
    const auto image = ts::paintOnly (osc, juce::Colours::black);
    int touched = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = image.getPixelAt (x, y); c != juce::Colours::black)
            {
                ++touched;
                // Scaling teal towards black keeps the order of its channels, blue over green over
                // red, whatever the coverage of the pixel.
                EXPECT_TRUE (c.getBlue() >= c.getGreen() && c.getGreen() >= c.getRed()) << x << " " << y;
            }
    // The count is for the whole image and not per column: at 20 Hz the curve is near -28 dB,
    // below the view, so the first columns may stay empty.
    EXPECT_GE (touched, 122);
}

TEST (LumenoFilterViews, TheNoiseCurveRepaintsOnlyForANewPairTheOscillatorCurveOnEverySet)
{
    NoiseFilterView noise;
    noise.setBounds (0, 0, 122, 70);
    auto& noiseRepaints = RepaintCounter::installOn (noise);
    noise.setCutoffs (20.0, 20000.0);
    noise.setCutoffs (20.0, 20000.0);
    noise.setCutoffs (20.0, 20000.0);
    // The first pair is new and repaints; the two equal ones after it do not.
    EXPECT_EQ (noiseRepaints.count, 1);
    // One changed cutoff is enough to make the pair new.
    noise.setCutoffs (20.0, 19000.0);
    EXPECT_EQ (noiseRepaints.count, 2);
    EXPECT_EQ (noise.getHighCut(), 19000.0);

    OscFilterView osc;
    osc.setBounds (0, 0, 122, 70);
    auto& oscRepaints = RepaintCounter::installOn (osc);
    osc.setCutoff (20.0);
    osc.setCutoff (20.0);
    osc.setCutoff (20.0);
    // No comparison with the last value here: three equal calls give three repaints.
    EXPECT_EQ (oscRepaints.count, 3);
    EXPECT_EQ (osc.getCutoff(), 20.0);
}

TEST (LumenoFilterViews, CutoffsOutsideTheDesignsRangeDrawAFiniteCurve)
{
    NoiseFilterView noise;
    noise.setBounds (0, 0, 122, 70);
    // 0 Hz has no place on a log axis, and 30 kHz is above half the sample rate of 44.1 kHz, where
    // the prewarping tangent turns negative.
    noise.setCutoffs (0.0, 30000.0);
    OscFilterView osc;
    osc.setBounds (0, 0, 122, 70);
    osc.setCutoff (-5.0);
    osc.setCutoff (std::numeric_limits<double>::infinity());
    for (auto* view : std::initializer_list<FilterView*> { &noise, &osc })
    {
        const auto bounds = view->createResponsePath().getBounds();
        EXPECT_TRUE (std::isfinite (bounds.getY()) && std::isfinite (bounds.getBottom()));
    }
}

//==============================================================================
namespace
{
/** Paints the meter n times and returns each LED's brightness after the last paint. */
std::vector<float> brightnessAfter (LEDMeter& meter, int paints)
{
    for (int i = 0; i < paints; ++i)
        ts::paintOnly (meter);
    std::vector<float> result;
    for (int i = 0; i < meter.getNumLeds(); ++i)
        result.push_back (meter.getBrightness (i));
    return result;
}

// The assertion returns from this helper alone, so the calling test goes on with its next case.
void expectBrightness (const std::vector<float>& actual, const std::vector<double>& expected, const char* what)
{
    ASSERT_EQ (actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR (actual[i], expected[i], 1e-4) << what << ": LED " << i;
}

// At half size these give LEDs of 18 x 18. Different colours let the tests tell a lit LED from a
// dark one.
const juce::Image green = ts::solidImage (juce::Colours::green, 36, 36);
const juce::Image dark = ts::solidImage (juce::Colours::blue, 36, 36);
} // namespace

TEST (LumenoLEDMeters, TheOutputMeterLightsItsSixLedsByLevel)
{
    // The output meter's ranges, bottom to top, in dB.
    const double ranges[6][2] = { { -80, -57.143925 }, { -57.133926, -39.38822 }, { -39.378223, -25.763792 },
                                  { -25.753792, -14.277853 }, { -14.267853, -4.158552 }, { -4.148552, 0.49 } };
    // The levels cover the top of the scale, above it, its bottom, below it, and two points inside
    // a range.
    for (const double level : { 0.49, 3.0, -80.0, -100.0, -30.0, -10.0 })
    {
        MiniMeter meter;
        meter.setImages (green, green, green, dark);
        meter.setBounds (937, 251, 18, 73);
        // A new meter rests at -100, so each level here is a rise and is taken at once.
        EXPECT_EQ (meter.getValue(), -100.0f);
        meter.setValue ((float) level);

        std::vector<double> expected;
        // The position within the LED's range, held to 0..1, then its square root. At -30 dB the
        // third LED is 9.378 / 13.614 = 0.689 through its range and shows 0.830; the two below are
        // full, the three above dark.
        for (const auto& range : ranges)
            expected.push_back (std::sqrt (juce::jlimit (0.0, 1.0, (level - range[0]) / (range[1] - range[0]))));
        // Three paints complete the fade. The temporary string lives until the call returns, so
        // its pointer stays valid.
        expectBrightness (brightnessAfter (meter, 3), expected, juce::String (level).toRawUTF8());
        EXPECT_FALSE (meter.isFading());
    }
}

TEST (LumenoLEDMeters, ALedFadesInOverThreePaintsAndTheValueFallsOneAtATime)
{
    MiniMeter meter;
    meter.setImages (green, green, green, dark);
    meter.setBounds (0, 0, 18, 73);
    meter.setValue (0.49f);
    EXPECT_TRUE (meter.isFading());
    // LED 5 is the topmost. Its target is full brightness, reached in thirds with one paint per
    // step.
    for (const double step : { 1.0 / 3.0, 2.0 / 3.0, 1.0 })
        EXPECT_NEAR (brightnessAfter (meter, 1)[5], step, 1e-5);
    EXPECT_FALSE (meter.isFading());

    meter.setValue (-60.0f);
    // A fall is limited to 1 per call, however far down the new level is.
    EXPECT_EQ (meter.getValue(), 0.49f - 1.0f);
    meter.setValue (-60.0f);
    EXPECT_EQ (meter.getValue(), 0.49f - 2.0f);
}

TEST (LumenoLEDMeters, AnUnchangedSettledValueRepaintsNothing)
{
    MiniMeter meter;
    meter.setImages (green, green, green, dark);
    meter.setBounds (0, 0, 18, 73);
    auto& repaints = RepaintCounter::installOn (meter);
    meter.setValue (-6.0f);
    EXPECT_EQ (repaints.count, 1);
    meter.setValue (-6.0f); // still fading in
    // No paint has run between the two calls, so the fade is still open and an equal value must
    // repaint to carry it on.
    EXPECT_EQ (repaints.count, 2);
    brightnessAfter (meter, 3);
    repaints.count = 0;
    meter.setValue (-6.0f);
    meter.setValue (-7.5f); // falls by 1
    // The first call changes nothing and costs no repaint. The second takes the value from -6 to
    // -7, not to -7.5, and costs one.
    EXPECT_EQ (repaints.count, 1);
    brightnessAfter (meter, 3);
    repaints.count = 0;
    for (int i = 0; i < 5; ++i)
        meter.setValue (-100.0f);
    // The value falls on each of the five calls, from -7 to -12, so each repaints although the
    // level passed in is the same.
    EXPECT_EQ (repaints.count, 5);
}

TEST (LumenoLEDMeters, TheWidthMeterGrowsFromTheCentreOutwards)
{
    struct Case
    {
        float width;
        std::vector<double> brightness;
    };
    const auto c = std::sqrt (0.1 / 0.249); // 0.634
    const auto p = std::sqrt (0.1 / 0.249);
    // At 0.1 the centre LED alone is lit, 0.1 into its range of 0.249. At 0.6 the centre and its
    // first pair are full, the second pair is 0.1 into its range and the outer pair is dark.
    const Case cases[] = { { 1.0f, { 1, 1, 1, 1, 1, 1, 1 } },
                           { 0.1f, { 0, 0, 0, c, 0, 0, 0 } },
                           { 0.6f, { 0, p, 1, 1, 1, p, 0 } },
                           { 0.0f, { 0, 0, 0, 0, 0, 0, 0 } } };
    for (const auto& k : cases)
    {
        WidthMeter meter;
        meter.setImages (green, dark);
        meter.setBounds (542, 197, 86, 18);
        meter.setValue (k.width);
        expectBrightness (brightnessAfter (meter, 3), k.brightness, juce::String (k.width).toRawUTF8());
    }
    EXPECT_NEAR (c, 0.634, 5e-4);
}

TEST (LumenoLEDMeters, LitLedsLandOnTheDarkOnesInTheCanvas)
{
    struct Case
    {
        const char* name;
        // The pointer makes a Case movable but not copyable, hence the moves into the table and
        // the loop by reference.
        std::unique_ptr<LEDMeter> meter;
        juce::Rectangle<int> bounds;
        float fullValue;
    };
    auto mini = std::make_unique<MiniMeter>();
    mini->setImages (green, green, green, dark);
    auto width = std::make_unique<WidthMeter>();
    width->setImages (green, dark);
    Case cases[] = { { "output meter", std::move (mini), { 5, 7, 18, 73 }, 0.49f },
                     { "width meter", std::move (width), { 3, 4, 86, 18 }, 1.0f } };

    for (auto& c : cases)
    {
        juce::Component root;
        root.setBounds (0, 0, 100, 100);
        root.addAndMakeVisible (*c.meter);
        c.meter->setBounds (c.bounds);
        // The canvas takes the dark LEDs at twice the editor's resolution; the lit ones come from
        // the meter's own paint below.
        const auto canvas = renderCanvas (root, juce::Colours::black);

        // The lit LEDs at full brightness, painted at the canvas's scale where the meter sits.
        c.meter->setValue (c.fullValue);
        // Starts transparent, so the alpha shows where the meter has painted.
        juce::Image lit (juce::Image::ARGB, 200, 200, true);
        for (int i = 0; i < 3; ++i)
        {
            // Cleared before each paint; otherwise the half-faded paints would add up and hide a
            // last one that is not opaque.
            lit.clear (lit.getBounds());
            juce::Graphics g (lit);
            // Moves first and scales afterwards, so the position doubles too: a meter at (5, 7)
            // starts at (10, 14), as in the canvas.
            g.addTransform (juce::AffineTransform::translation ((float) c.bounds.getX(), (float) c.bounds.getY()).scaled (2.0f));
            c.meter->paint (g);
        }

        int darkPixels = 0, mismatches = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
            {
                const auto isDark = canvas.getPixelAt (x, y) == juce::Colours::blue;
                const auto isLit = lit.getPixelAt (x, y).getAlpha() == 255;
                darkPixels += isDark ? 1 : 0;
                mismatches += isDark != isLit ? 1 : 0;
            }
        // More than one LED's worth of dark pixels must be there, or two empty images would agree
        // as well.
        EXPECT_GT (darkPixels, 36 * 36) << c.name;
        EXPECT_EQ (mismatches, 0) << c.name;
    }
}

TEST (LumenoLEDMeters, ADisabledWidthMeterShowsNoLitLedAndItsDarkOnesFaint)
{
    juce::Component root;
    root.setBounds (0, 0, 100, 30);
    WidthMeter meter;
    meter.setImages (green, ts::solidImage (juce::Colours::white, 36, 36));
    root.addAndMakeVisible (meter);
    meter.setBounds (0, 0, 86, 18);
    meter.setValue (1.0f);

    // The centre LED's dark image alone covers canvas x 84..91 (its neighbours overlap the rest).
    EXPECT_EQ (renderCanvas (root, juce::Colours::black).getPixelAt (88, 18), juce::Colours::white);
    meter.setEnabled (false);
    // Faint means 0.4 opacity: white over black gives 0.4 x 255 = 102.
    EXPECT_TRUE (ts::closeTo (renderCanvas (root, juce::Colours::black).getPixelAt (88, 18), juce::Colour (102, 102, 102)));
    EXPECT_TRUE (ts::isSingleColour (ts::paintOnly (meter)));
    EXPECT_FALSE (meter.isFading());

    meter.setEnabled (true);
    // Enabling starts the fade again towards the value kept from before; no new setValue is
    // needed.
    EXPECT_TRUE (meter.isFading());
    EXPECT_FALSE (ts::isSingleColour (ts::paintOnly (meter)));
}

//==============================================================================
namespace
{
/** The gain sliders' mapping: a level's position on a slider from -80 to +6 dB, cubed. */
float cube (float lowest, float highest, float level)
{
    // The limit comes after the cube. An odd power keeps the sign, so a level below the lowest
    // turns negative and ends at 0. 0 dB on -80 to +6 gives (80 / 86)^3 = 0.805.
    return juce::jlimit (0.0f, 1.0f, std::pow ((level - lowest) / (highest - lowest), 3.0f));
}

struct MeterRig
{
    MeterRig()
    {
        meter.setBounds (789, 34, 12, 133);
        meter.setLevelFunction (cube);
    }

    // Returns the last paint; the earlier ones are there to move the shown level towards its
    // target.
    juce::Image paintTimes (int paints)
    {
        juce::Image image;
        for (int i = 0; i < paints; ++i)
            image = ts::paintOnly (meter);
        return image;
    }

    MeterView meter;
};
} // namespace

TEST (LumenoMeterView, TheBarFollowsTheCubeMappingAndFallsOneDecibelPerCall)
{
    MeterRig rig;
    rig.meter.setLevel (0.0f);
    const auto image = rig.paintTimes (4);
    EXPECT_EQ (rig.meter.getShownLevel(), 0.0f);

    // The bar's top at 0 dB: (80 / 86)^3 of 133 pixels = 107.05 above the bottom.
    const auto top = 133.0 - std::pow (80.0 / 86.0, 3.0) * 133.0; // 25.95
    // With the top at 25.95, row 26 is the first that the bar covers fully and row 24 is clear of
    // it.
    EXPECT_EQ (image.getPixelAt (6, (int) std::ceil (top)), cream);
    EXPECT_EQ (image.getPixelAt (6, 132), cream);
    EXPECT_EQ (image.getPixelAt (6, (int) std::floor (top) - 1), teal); // the background from the marker at 0

    for (int i = 1; i <= 10; ++i)
        rig.meter.setLevel (-100.0f);
    // The target moves with each call, while the shown level follows only as the meter is painted.
    EXPECT_EQ (rig.meter.getTargetLevel(), -10.0f);
    rig.meter.setLevel (-5.0f); // a rise is taken at once
    EXPECT_EQ (rig.meter.getTargetLevel(), -5.0f);
}

TEST (LumenoMeterView, ANewLevelShowsOverFourPaints)
{
    MeterRig rig;
    rig.meter.setLevel (-20.0f);
    // From the resting -80 to -20 are 60 dB, taken in four steps of 15. The fifth paint shows that
    // it stops there.
    for (const float shown : { -65.0f, -50.0f, -35.0f, -20.0f, -20.0f })
    {
        rig.paintTimes (1);
        EXPECT_NEAR (rig.meter.getShownLevel(), shown, 1e-4);
    }
    EXPECT_FALSE (rig.meter.isMoving());
}

TEST (LumenoMeterView, ItsBackgroundStartsAtTheMarkerAndItFadesBelowTheMinusThirtyPosition)
{
    MeterRig rig;
    rig.meter.setMarker (40.0f, 1.0f);
    auto image = rig.paintTimes (1);
    EXPECT_EQ (image.getPixelAt (6, 38), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (6, 41), teal);

    // -30 dB sits at ((80 - 30) / 86)^3 = 0.1965 on the slider; below it the meter fades.
    const auto a = std::pow (50.0 / 86.0, 3.0);
    for (const double b : { 0.5, a, 0.1, 0.02, 0.0 })
    {
        rig.meter.setMarker (40.0f, (float) b);
        // The term under the root is b / a: a position of 0.1 gives 0.1 / 0.1965 = 0.509 and an
        // opacity of 0.713. At a itself the meter is still opaque.
        const auto expected = b < a ? std::sqrt (1.0 - (a - b) / a) : 1.0;
        EXPECT_NEAR (rig.meter.getOpacity(), expected, 1e-4) << b;
        image = rig.paintTimes (1);
        // The opacity applies to the background too, so teal is mixed with the white ground in
        // that proportion.
        const auto shown = juce::Colours::white.interpolatedWith (teal, (float) expected);
        EXPECT_TRUE (ts::closeTo (image.getPixelAt (6, 80), shown, 2)) << b;
    }

    // Without a level function it never fades and the bar is linear in dB.
    MeterView plain;
    plain.setBounds (0, 0, 12, 86);
    // Position 0 would make a meter with a level function fully transparent, which makes it the
    // strictest value to test here.
    plain.setMarker (0.0f, 0.0f);
    EXPECT_EQ (plain.getOpacity(), 1.0f);
    plain.setLevel (-40.0f);
    for (int i = 0; i < 4; ++i)
        image = ts::paintOnly (plain);
    // The height of 86 gives one pixel per decibel from -80 to +6, so -40 dB is a bar of 40 pixels
    // with its top at row 46.
    EXPECT_EQ (image.getPixelAt (6, 86 - 39), cream);
    EXPECT_EQ (image.getPixelAt (6, 86 - 41), teal);
}

//==============================================================================
namespace
{
struct ScopeRig
{
    ScopeRig()
    {
        scope.setBounds (844, 0, 180, 335);
        // A fixed seed makes the noise the same in each run.
        scope.getRandom().setSeed (12345);
    }

    /** The paint after the values have glided to their targets. */
    juce::Image settled (float f, float amplitude, float noise)
    {
        scope.setValues (f, amplitude, noise);
        // These four paints carry the glide to its end; the fifth is the one returned.
        for (int i = 0; i < 4; ++i)
            ts::paintOnly (scope, juce::Colours::black);
        return ts::paintOnly (scope, juce::Colours::black);
    }

    /** Per column, the mean row of the dots' pixels weighted by coverage; -1 for a column without
        a dot. */
    static std::vector<double> traceRows (const juce::Image& image)
    {
        std::vector<double> rows;
        for (int x = 0; x < image.getWidth(); ++x)
        {
            double weight = 0.0, sum = 0.0;
            for (int y = 0; y < image.getHeight(); ++y)
            {
                const auto w = image.getPixelAt (x, y).getBlue() / 140.0; // the trace's blue is 0x8c
                weight += w;
                // Adding 0.5 takes the pixel's centre: a dot split evenly between rows 166 and 167
                // has its mean at 167.0.
                sum += w * (y + 0.5);
            }
            // The threshold also keeps a column with no weight from being divided by zero.
            rows.push_back (weight > 0.05 ? sum / weight : -1.0);
        }
        return rows;
    }

    OscilloscopeView scope;
};
} // namespace

TEST (LumenoOscilloscope, WithoutAmplitudeOrNoiseEveryDotIsOnTheCentreLine)
{
    ScopeRig rig;
    const auto image = rig.settled (70.0f, 0.0f, 0.0f);
    for (const auto row : ScopeRig::traceRows (image))
        EXPECT_NEAR (row, 167.5, 0.01);
    // The centre of 335 rows is 167.5, the middle of row 167, so a flat trace touches that row
    // alone.
    for (int y = 0; y < 335; ++y)
        if (y != 167)
        {
            EXPECT_EQ (image.getPixelAt (90, y), juce::Colours::black) << y;
        }
}

TEST (LumenoOscilloscope, TheSineHasAPeriodOf3000OverFPixelsAndFadesInOverTheLeftHalf)
{
    // The periods are 30, 50 and 10 pixels.
    for (const float f : { 100.0f, 60.0f, 300.0f })
    {
        ScopeRig rig;
        const auto rows = ScopeRig::traceRows (rig.settled (f, 0.8f, 0.0f));
        for (int x = 0; x < 180; ++x)
        {
            // The fade reaches one half at column 44 and 1 at column 89.
            const auto fade = std::min (1.0, (x + 1) * 2.0 / 180.0);
            // The offset is added to the row, so the positive half of the sine points down.
            const auto expected = 167.5 + std::sin (2.0 * pi * f * x / 3000.0) * 0.8 * fade * 167.5;
            EXPECT_NEAR (rows[(size_t) x], expected, 0.75) << f << " Hz, column " << x;
        }
    }
}

TEST (LumenoOscilloscope, AThumpAboveZeroDecibelsStaysInsideTheView)
{
    ScopeRig rig;
    // Unlimited, an amplitude of 2 would swing 335 pixels to each side of the centre, twice what
    // the view can show.
    const auto rows = ScopeRig::traceRows (rig.settled (100.0f, 2.0f, 0.0f));
    for (size_t x = 0; x < rows.size(); ++x)
    {
        EXPECT_GE (rows[x], 0.0) << x; // -1 would be a column whose dot left the view
        EXPECT_LE (rows[x], 335.0) << x;
    }
}

TEST (LumenoOscilloscope, NoiseShakesTheTraceReproduciblyForASeed)
{
    // Two separate scopes with the same seed and the same sequence of calls must draw the same
    // trace.
    ScopeRig a, b;
    const auto first = a.settled (100.0f, 0.0f, 0.5f);
    const auto second = b.settled (100.0f, 0.0f, 0.5f);
    const auto rows = ScopeRig::traceRows (first);
    EXPECT_EQ (rows, ScopeRig::traceRows (second));
    int offLine = 0;
    for (const auto row : rows)
        offLine += std::abs (row - 167.5) > 2.0 ? 1 : 0;
    EXPECT_GT (offLine, 60);
}
TEST (LumenoOscilloscope, RepaintsOnlyTheBandOfRowsItsLastAndNextTracesReach)
{
    struct Case
    {
        float amplitude, noise, nextAmplitude, nextNoise;
        int mostRows; // the band's height may not exceed this
    };
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, 0.0f, 8 },      // the centre line alone
        { 0.8f, 0.0f, 0.0f, 0.0f, 335 },    // shrinking: the old trace is wiped too
        { 0.0f, 0.0f, 0.3f, 0.4f, 200 },    // growing, with noise
        { 2.0f, 0.0f, 2.0f, 0.0f, 335 },    // a thump above 0 dB: the whole view
    };
    const auto litRows = [] (const juce::Image& image)
    {
        juce::Range<int> rows;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != juce::Colours::black)
                {
                    // The first lit row replaces the empty range instead of joining it, so row 0
                    // does not slip into the result.
                    rows = rows.isEmpty() ? juce::Range<int> (y, y + 1) : rows.getUnionWith ({ y, y + 1 });
                    break;
                }
        return rows;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.amplitude) + " " + juce::String (c.noise) + " -> " + juce::String (c.nextAmplitude) + " " + juce::String (c.nextNoise));
        ScopeRig rig;
        const auto last = litRows (rig.settled (100.0f, c.amplitude, c.noise));
        rig.scope.setValues (100.0f, c.nextAmplitude, c.nextNoise);
        // Asked after the new values are set and before they are painted, when the band must cover
        // the trace on screen and the ones to come.
        const auto band = rig.scope.rowsToRepaint();
        auto next = litRows (ts::paintOnly (rig.scope, juce::Colours::black));
        // With the paint above these make six, so the intermediate traces count as well as the
        // final one.
        for (int paint = 0; paint < 5; ++paint) // the rest of the glide to the new values
            next = next.getUnionWith (litRows (ts::paintOnly (rig.scope, juce::Colours::black)));

        EXPECT_EQ (band.getX(), 0);
        EXPECT_EQ (band.getWidth(), 180);
        EXPECT_LE (band.getY(), juce::jmin (last.getStart(), next.getStart()));
        EXPECT_GE (band.getBottom(), juce::jmax (last.getEnd(), next.getEnd()));
        // Without this limit a band of the full height would pass each case; the flat trace has to
        // stay within 8 rows.
        EXPECT_LE (band.getHeight(), c.mostRows);
    }
}
} // namespace lumeno::test
