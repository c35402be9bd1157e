// Tobrak's difference spectrum: what the editor's timer makes of the processor's display frames,
// checked against a plain discrete Fourier transform of the same frames taken from a twin
// processor fed the same signal, and the curve the display builds and paints from it.

#include "TobrakEditorTestSupport.h"

#include <ComponentTestEvents.h>
#include <EditorSnapshot.h>

#include <cmath>
#include <complex>
#include <vector>

namespace tobrak::test
{
namespace
{
namespace ts = harvelin::testsupport;
using Editor = TobrakAudioProcessorEditor;
constexpr double pi = 3.14159265358979323846;
constexpr int points = Editor::numDisplayValues;

/** |X[k]| of a 1024-point frame, for the bins the display shows (2 to 51). */
std::vector<double> displayBins (const std::vector<float>& frame)
{
    std::vector<double> bins;
    for (int k = 2; k < 2 + points; ++k)
    {
        std::complex<double> sum;
        for (size_t n = 0; n < frame.size(); ++n)
            sum += (double) frame[n] * std::polar (1.0, -2.0 * pi * k * (double) n / (double) frame.size());
        bins.push_back (std::abs (sum));
    }
    return bins;
}

/** The display's target for each point: max(0, 2 gain (a / max(1, a) - b / max(1, b))). */
std::vector<double> targets (const std::vector<double>& shaped, const std::vector<double>& low, double gain)
{
    const double maxA = std::max (1.0, *std::max_element (shaped.begin(), shaped.end()));
    const double maxB = std::max (1.0, *std::max_element (low.begin(), low.end()));
    std::vector<double> t;
    for (int j = 0; j < points; ++j)
        t.push_back (std::max (0.0, 2.0 * gain * (shaped[(size_t) j] / maxA - low[(size_t) j] / maxB)));
    return t;
}

/** The editor's processor and a twin fed the same signal: the twin's rings hold the frames the
    editor's timer takes. */
struct SpectrumFixture : EditorFixture
{
    SpectrumFixture()
    {
        twin.setRateAndBufferSizeDetails (rate, block);
        twin.prepareToPlay (rate, block);
    }

    void setBoth (int index, float v)
    {
        set (index, v);
        twin.getParameterAt (index).setValueNotifyingHost (v);
    }

    void feedBoth (const ts::TestSignal& signal, int numSamples)
    {
        ts::processSignal (processor, signal, numSamples, block, fed);
        ts::processSignal (twin, signal, numSamples, block, fed);
        fed += numSamples;
    }

    /** The twin's newest frames as display bins, and the peaks latched with them. */
    void takeTwinFrames()
    {
        std::vector<float> frame (DisplayRing::size);
        ASSERT_TRUE (twin.getShapedRing().takeFrame (frame.data()));
        shapedBins = displayBins (frame);
        ASSERT_TRUE (twin.getLowRing().takeFrame (frame.data()));
        lowBins = displayBins (frame);
    }

    /** One tick, checked point by point against the decay and the rise toward targets. */
    void expectTickRisesToward (const std::vector<double>& target, const char* what)
    {
        const auto before = editor->getDisplayValues();
        editor->update();
        const auto& after = editor->getDisplayValues();
        for (int j = 0; j < points; ++j)
        {
            const double decayed = before[(size_t) j] * 0.97;
            const double t = target[(size_t) j];
            const double expected = t > decayed ? decayed + (t - decayed) * 0.15 : decayed;
            EXPECT_NEAR (after[(size_t) j], expected, 2e-4 * (1.0 + expected)) << what << ", point " << j;
        }
    }

    TobrakAudioProcessor twin;
    int fed = 0;
    std::vector<double> shapedBins, lowBins;
};

TEST_F (SpectrumFixture, ATonesFramesRaiseTheDisplayByAShareOfTheDifferenceEachTick)
{
    struct Case
    {
        const char* what;
        float amplitude;
        bool lowSpectrumBelowOne; // the floor of 1 under each spectrum's maximum decides
    };
    const Case cases[] = { { "loud 100 Hz", 0.5f, false }, { "faint 100 Hz", 0.0005f, true } };
    for (const auto& c : cases)
    {
        setBoth (levelIndex, 1.0f);
        // Start from a display part way up, so both the rise and the plain decay show.
        auto& shown = editor->getDisplayValues();
        for (int j = 0; j < points; ++j)
            shown[(size_t) j] = (j % 3 == 0) ? 0.4f : 0.0f;

        feedBoth (ts::sineSignal (c.amplitude, 100.0, rate), 2 * DisplayRing::size + 100);
        takeTwinFrames();
        const double maxB = *std::max_element (lowBins.begin(), lowBins.end());
        EXPECT_EQ (maxB < 1.0, c.lowSpectrumBelowOne) << c.what << ": " << maxB;

        // A tick with frames: the gain is the low ring's peak.
        const auto withFrames = targets (shapedBins, lowBins, twin.getLowRing().getLatchedPeak());
        EXPECT_GT (*std::max_element (withFrames.begin(), withFrames.end()), 1e-4) << c.what;
        expectTickRisesToward (withFrames, c.what);

        // A tick without: the same spectra, the shaped ring's peak.
        const auto withoutFrames = targets (shapedBins, lowBins, twin.getShapedRing().getLatchedPeak());
        expectTickRisesToward (withoutFrames, c.what);
    }
}

TEST_F (SpectrumFixture, SilenceLetsTheDisplayFallThreePercentATick)
{
    auto& shown = editor->getDisplayValues();
    for (int j = 0; j < points; ++j)
        shown[(size_t) j] = 0.02f * (float) j;
    feedBoth ({}, 3 * DisplayRing::size);

    for (int tick = 0; tick < 5; ++tick)
    {
        const auto before = shown;
        editor->update();
        for (int j = 0; j < points; ++j)
            EXPECT_EQ (shown[(size_t) j], before[(size_t) j] * 0.97f) << "tick " << tick << ", point " << j;
    }
}

TEST_F (SpectrumFixture, BeforeTheFirstFrameTheDisplayStaysFlat)
{
    setBoth (levelIndex, 1.0f);
    feedBoth (ts::sineSignal (0.8f, 100.0, rate), DisplayRing::size - 1); // one sample short
    for (int tick = 0; tick < 4; ++tick)
    {
        editor->update();
        for (float v : editor->getDisplayValues())
            EXPECT_EQ (v, 0.0f) << "tick " << tick;
    }
    feedBoth (ts::sineSignal (0.8f, 100.0, rate), 1); // the frame completes
    editor->update();
    EXPECT_GT (*std::max_element (editor->getDisplayValues().begin(), editor->getDisplayValues().end()), 0.0f);
}

TEST_F (SpectrumFixture, TheDisplayPointsTheSpectrumDrawsAreTheEditorsOwn)
{
    EXPECT_EQ (editor->getVisuals().getCurveValue (0), 0.0f);
    auto& shown = editor->getDisplayValues();
    shown.fill (0.0f);
    shown[0] = 1.0f / 0.97f; // decays to 1 on the tick
    editor->update();
    EXPECT_NEAR (editor->getVisuals().getCurveValue (0), 0.6f, 1e-6f); // 0.6 * 1^0.35
}

//==============================================================================
// The curve and its paint

struct CurveFixture : ::testing::Test
{
    void show (std::vector<float> newValues, int width, int height = 40)
    {
        values = std::move (newValues);
        visuals.setValues (values.data(), (int) values.size());
        visuals.setSize (width, height);
    }

    Visuals visuals;
    std::vector<float> values;
};

TEST_F (CurveFixture, TheCurveGlidesTowardEachPointOverTheWidthPlusTen)
{
    // With n points over A = width + 10 positions, point j takes the positions i < A (j/n)^0.4
    // after the previous one's, gliding there by c / 100 of the distance per position.
    struct Case
    {
        const char* what;
        std::vector<float> values;
        int width;
        std::function<double (int)> expected; // curve[i]
        int built;
    };
    const double c1of2 = std::pow (0.5, 0.4), c3of4 = std::pow (0.75, 0.4);
    const double d = std::pow (0.2, 0.35);
    const Case cases[] = {
        { "from 0 toward 1", { 0.0f, 1.0f }, 6,
          [=] (int i) { return 1.0 - std::pow (1.0 - c1of2 * 0.01, i); }, 13 },          // i < 16 c
        { "from 0.6 toward 1", { 1.0f, 1.0f }, 10,
          [=] (int i) { return 1.0 - 0.4 * std::pow (1.0 - c1of2 * 0.01, i); }, 16 },    // i < 20 c
        { "flat, then toward 0.2^0.35", { 0.0f, 0.0f, 0.0f, 0.2f }, 30,
          [=] (int i)
          {
              const int start = (int) std::ceil (40.0 * c1of2); // the first position of the last point
              return i < start ? 0.0 : d * (1.0 - std::pow (1.0 - c3of4 * 0.01, i - start + 1));
          },
          36 },                                                                           // i < 40 (3/4)^0.4
    };
    for (const auto& c : cases)
    {
        show (c.values, c.width);
        EXPECT_EQ (visuals.buildCurve(), c.built) << c.what;
        for (int i = 0; i < c.built; ++i)
            EXPECT_NEAR (visuals.getCurveValue (i), c.expected (i), 1e-5) << c.what << ", position " << i;
    }
}

TEST_F (CurveFixture, TheCurveNeverLeavesItsBufferAndHoldsItsLastValueToTheEdge)
{
    show (std::vector<float> (50, 0.5f), 20000);
    EXPECT_EQ (visuals.buildCurve(), Visuals::curveCapacity);
    EXPECT_EQ (visuals.getCurveValue (Visuals::curveCapacity), 0.0f);

    show (std::vector<float> (50, 0.5f), 2000); // the points reach 0.99195 * 2010 = 1993 positions
    const int built = visuals.buildCurve();
    EXPECT_EQ (built, (int) std::ceil (2010.0 * std::pow (49.0 / 50.0, 0.4)));
    for (int i = built; i < 2000; ++i)
        EXPECT_EQ (visuals.getCurveValue (i), visuals.getCurveValue (built - 1)) << i;
}

TEST_F (CurveFixture, PaintsTheCurveAsOneTealLineAndDropsItOnANonFiniteValue)
{
    const int W = 100, H = 40;
    show (std::vector<float> (50, 0.1f), W, H);
    visuals.update();
    // A pixel the line covers at least half: green well above the well's grey (the line is
    // 1.5 pixels high at a fractional height, so one pixel of each column is covered that much).
    const auto onLine = [] (juce::Colour pixel) { return pixel.getGreen() > 100; };
    const auto countTeal = [&] (const juce::Image& image)
    {
        int found = 0;
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y)
                found += onLine (image.getPixelAt (x, y)) ? 1 : 0;
        return found;
    };

    auto image = ts::paintOnly (visuals);
    EXPECT_EQ (image.getPixelAt (0, 0), Visuals::backgroundColour());
    // Each column holds the line at H - curve H.
    for (int x : { 5, 50, 95 })
    {
        const int y = (int) (H - visuals.getCurveValue (x) * H);
        EXPECT_TRUE (onLine (image.getPixelAt (x, y))) << x;
        EXPECT_EQ (image.getPixelAt (x, y - 4), Visuals::backgroundColour()) << x;
    }
    EXPECT_GE (countTeal (image), W);

    values[20] = std::numeric_limits<float>::quiet_NaN();
    visuals.update();
    image = ts::paintOnly (visuals);
    EXPECT_EQ (countTeal (image), 0);
    EXPECT_EQ (image.getPixelAt (50, 20), Visuals::backgroundColour());

    // No input, or too small: the background only.
    values[20] = 0.1f;
    visuals.setValues (nullptr, 50);
    EXPECT_EQ (countTeal (ts::paintOnly (visuals)), 0);
}
TEST_F (CurveFixture, OnlyWhatTheLineSweptRepaints)
{
    const int W = 100, H = 40;
    show (std::vector<float> (50, 0.1f), W, H);
    visuals.update();
    ASSERT_EQ (visuals.getChangedAreas().getNumRectangles(), 1);
    visuals.update();
    EXPECT_TRUE (visuals.getChangedAreas().isEmpty()); // still: nothing repaints

    // Point 25 takes position 83 (110 (25/50)^0.4 = 83.4); from there on the line moves, and only
    // a narrow band around it repaints.
    values[25] = 0.5f;
    visuals.update();
    const auto& areas = visuals.getChangedAreas();
    ASSERT_FALSE (areas.isEmpty());
    EXPECT_GE (areas.getBounds().getX(), 80);
    EXPECT_EQ (areas.getBounds().getRight(), W);
    EXPECT_LE (areas.getBounds().getHeight(), 8);
    for (int x = 83; x < W; ++x)
        EXPECT_TRUE (areas.containsPoint ({ x, (int) (H - visuals.getCurveValue (x) * H) })) << x;

    // A curve that cannot be drawn, and one that can again, repaint the whole display once.
    values[10] = std::numeric_limits<float>::quiet_NaN();
    visuals.update();
    EXPECT_EQ (visuals.getChangedAreas().getBounds(), visuals.getLocalBounds());
    visuals.update();
    EXPECT_TRUE (visuals.getChangedAreas().isEmpty());
    values[10] = 0.1f;
    visuals.update();
    EXPECT_EQ (visuals.getChangedAreas().getBounds(), visuals.getLocalBounds());
}
} // namespace
} // namespace tobrak::test
