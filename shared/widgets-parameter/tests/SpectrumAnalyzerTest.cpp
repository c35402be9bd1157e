// The spectrum analyzer: its levels against a direct DFT computed here in double precision,
// the peak hold and screen mapping against their formulas, and the component's input history,
// curve and drawing.
#include <HVSpectrumAnalyzerComponent.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace harvelin::parameter_widgets;

namespace
{
// The transform length that the expected values here are built on. Only the lower N / 2 = 2048
// bins are checked.
constexpr int N = 4096;
constexpr double pi = 3.141592653589793238;

std::vector<float> testSignal()
{
    // A sine on bin 100, one between bins, and seeded noise, so every bin has a level well
    // above the floor and the window's side lobes matter.
    std::mt19937 random (1234);
    // The fixed seed gives the same noise on each run with a given standard library, so a failing
    // bin can be reproduced.
    std::uniform_real_distribution<double> noise (-0.01, 0.01);
    std::vector<float> x (N);

    for (int n = 0; n < N; ++n)
        x[static_cast<size_t> (n)] = static_cast<float> (0.5 * std::sin (2.0 * pi * 100.0 * n / N)
                                                         + 0.1 * std::cos (2.0 * pi * 333.37 * n / N + 0.3)
                                                         + noise (random));
    return x;
}

double blackmanHarris (int n)
{
    // Dividing by N - 1 makes the window symmetric: the first and last samples both get 0.00006,
    // and the weight rises to almost 1 in the middle. Dividing by N would shift the table and miss
    // the tolerance of the window test.
    const auto t = 2.0 * pi * n / (N - 1);
    return 0.35875 - 0.48829 * std::cos (t) + 0.14128 * std::cos (2.0 * t) - 0.01168 * std::cos (3.0 * t);
}

/** 20 log10 (|X_k| / 2048) of the windowed signal for k < 2048, by direct summation. */
std::vector<double> directDftLevels (const std::vector<float>& x)
{
    // One turn of cosine and sine is tabulated first, because the double loop below needs about
    // 8.4 million of each.
    std::vector<double> cosines (N), sines (N), windowed (N);

    for (int j = 0; j < N; ++j)
    {
        cosines[static_cast<size_t> (j)] = std::cos (2.0 * pi * j / N);
        sines[static_cast<size_t> (j)] = std::sin (2.0 * pi * j / N);
        windowed[static_cast<size_t> (j)] = static_cast<double> (x[static_cast<size_t> (j)]) * blackmanHarris (j);
    }

    std::vector<double> levels (N / 2);

    for (int k = 0; k < N / 2; ++k)
    {
        double re = 0.0, im = 0.0;

        for (int n = 0; n < N; ++n)
        {
            // The phase repeats every N steps, so the product is reduced to a table index: k = 3
            // and n = 2000 give 6000 % 4096 = 1904.
            const auto phase = static_cast<size_t> ((static_cast<long> (k) * n) % N);
            re += windowed[static_cast<size_t> (n)] * cosines[phase];
            im -= windowed[static_cast<size_t> (n)] * sines[phase];
        }

        // 2048 is N / 2, the magnitude that a full-scale sine on a bin has without a window, so
        // such a sine would read 0 dB. An all-zero input would give minus infinity here.
        levels[static_cast<size_t> (k)] = 20.0 * std::log10 (std::sqrt (re * re + im * im) / 2048.0);
    }

    return levels;
}

/** y of a level in the generator's mapping, computed from the formula. */
double levelToY (double level, double floor, double top, double height)
{
    // The floor lands on y = height and the top on y = 0. With a range of -78 to -18 and a height
    // of 100, a level of -48 gives 50. Nothing is limited here, so callers pass levels inside the
    // range.
    return (floor - level) * height / (top - floor) + height;
}
} // namespace

TEST (HVSpectrumAnalyzer, WindowIsTheUnnormalisedBlackmanHarrisTable)
{
    AnalyzerFftProcessor fft (4);

    for (int n = 0; n < N; n += 97)
        EXPECT_NEAR (fft.getWindow()[n], blackmanHarris (n), 1.0e-6) << n;
    // Steps of 97 stop at 4074, so the last sample is checked on its own. It is the one that tells
    // a symmetric window from a periodic one.
    EXPECT_NEAR (fft.getWindow()[N - 1], blackmanHarris (N - 1), 1.0e-6);
}

TEST (HVSpectrumAnalyzer, LevelsMatchADirectDftOfTheWindowedInput)
{
    const auto x = testSignal();
    const auto expected = directDftLevels (x);

    AnalyzerFftProcessor fft (4);
    fft.setFloor (-110.0f);
    fft.process (x.data());

    int size = 0;
    const auto* frame = fft.readFrame (size);
    ASSERT_NE (frame, nullptr);
    // The frame reports twice N values, although this test reads levels only from the first 2048.
    ASSERT_EQ (size, 8192);

    int compared = 0;

    for (int k = 0; k < N / 2; ++k)
    {
        const auto want = expected[static_cast<size_t> (k)];

        // Bins within 5 dB of the -110 dB floor are left out, since a small rounding difference
        // could put them on either side of it. Clearly above it the levels must agree, and clearly
        // below it they must be exactly the floor.
        if (want > -105.0)
        {
            EXPECT_NEAR (frame[k], want, 0.05) << "bin " << k;
            ++compared;
        }
        else if (want < -115.0)
        {
            EXPECT_EQ (frame[k], -110.0f) << "bin " << k;
        }
    }

    // Guards the loop itself: without this, a signal whose bins nearly all fell below the floor
    // would pass with little compared.
    EXPECT_GT (compared, 2000);
    // Bin 100 holds a sine of amplitude 0.5, which the window's mean of about 0.35875 lowers to
    // roughly -14.9 dB.
    EXPECT_NEAR (frame[100], 20.0 * std::log10 (0.5 * 0.35875), 0.01); // the window's coherent gain
}

TEST (HVSpectrumAnalyzer, SilenceAndNonFiniteInputGiveTheFloor)
{
    AnalyzerFftProcessor fft (4);
    fft.setFloor (-78.0f);

    std::vector<float> silence (N, 0.0f);
    std::vector<float> poisoned = testSignal();
    // Every bin sums all the samples, so one NaN spoils the whole spectrum. The result must be the
    // floor in each bin, not NaN levels that would reach the curve.
    poisoned[17] = std::numeric_limits<float>::quiet_NaN();

    for (const auto* input : { &silence, &poisoned })
    {
        // Each frame is read before the next is processed, so the second input finds room in the
        // ring and its own result is the one checked.
        fft.process (input->data());
        int size = 0;
        const auto* frame = fft.readFrame (size);
        ASSERT_NE (frame, nullptr);

        for (int k = 0; k < N / 2; ++k)
            ASSERT_EQ (frame[k], -78.0f) << k;
    }
}

TEST (HVSpectrumAnalyzer, LevelMappingReceivesMagnitudeAndFloor)
{
    AnalyzerFftProcessor fft (4);
    fft.setFloor (-60.0f);
    // A linear mapping makes both arguments visible in the result: the magnitude is scaled by 1000
    // and the floor appears as an offset.
    fft.setLevelMapping ([] (float magnitude, float floor) { return magnitude * 1000.0f + floor; });

    // For a constant 1 the sum in bin 0 is the sum of the window, about 1469. Divided by 2048 that
    // is about 0.717, so the mapped level is near 657.
    std::vector<float> dc (N, 1.0f);
    fft.process (dc.data());
    int size = 0;
    const auto* frame = fft.readFrame (size);
    ASSERT_NE (frame, nullptr);

    double windowSum = 0.0;
    for (int n = 0; n < N; ++n)
        windowSum += blackmanHarris (n);

    EXPECT_NEAR (frame[0], windowSum / 2048.0 * 1000.0 - 60.0, 0.05);
}

TEST (HVSpectrumAnalyzer, FullRingDropsNewFramesAndEmptyRingReadsNothing)
{
    std::vector<float> silence (N, 0.0f);

    for (const int slots : { 4, 1, 0 })
    {
        AnalyzerFftProcessor fft (slots);
        // One slot always stays free, and requests below 2 are raised to 2. So 4 slots hold 3
        // frames, while 1 and 0 hold one frame each.
        const int capacity = std::max (2, slots) - 1;

        // Three more frames than fit: the surplus must be dropped without overwriting or blocking,
        // which leaves the ready count at the capacity.
        for (int i = 0; i < capacity + 3; ++i)
            fft.process (silence.data());

        EXPECT_EQ (fft.getNumReady(), capacity) << slots;

        // Starts at -1 so that the final check shows readFrame writing 0 when it returns null.
        int size = -1;
        for (int i = 0; i < capacity; ++i)
            EXPECT_NE (fft.readFrame (size), nullptr);

        EXPECT_EQ (fft.readFrame (size), nullptr);
        EXPECT_EQ (size, 0);
    }
}

TEST (HVSpectrumAnalyzer, BinPositionsFollowTheLogFrequencyAxis)
{
    AnalyzerPathGenerator generator (4);
    generator.setNumBins (2048);
    generator.setFrequencyRange (12.45f, 20000.0f);
    generator.setBinWidth (48000.0f / 4096.0f);

    const double span = std::log10 (20000.0) - std::log10 (12.45);
    // Bin 0 is 0 Hz, whose logarithm is minus infinity, so it is placed at the left edge instead.
    EXPECT_EQ (generator.getBinPosition (0), 0.0f);

    // Bin 100 is 1171.875 Hz and sits at about 0.616. Positions are not limited to 0 to 1: bin 1
    // at 11.7 Hz lies slightly left of the edge, and bin 1707 at about 20004 Hz slightly right of
    // it.
    for (const int j : { 1, 2, 100, 1707, 2047 })
        EXPECT_NEAR (generator.getBinPosition (j), (std::log10 (j * 48000.0 / 4096.0) - std::log10 (12.45)) / span, 1.0e-5) << j;

    generator.setBinWidth (-1.0f);
    EXPECT_EQ (generator.getBinPosition (100), 0.0f);

    // Ranges that are not increasing and positive are ignored.
    generator.setFrequencyRange (0.0f, 20000.0f);
    // Equal ends would make the logarithmic span 0, and bin positions are divided by that span.
    generator.setFrequencyRange (500.0f, 500.0f);
    generator.setFrequencyRange (20000.0f, 20.0f);
    EXPECT_EQ (generator.getLowFrequency(), 12.45f);
    EXPECT_EQ (generator.getHighFrequency(), 20000.0f);
}

TEST (HVSpectrumAnalyzer, HoldFallsPointEightDecibelsPerFrameAndClampsToTheRange)
{
    const float floor = -78.0f, top = -18.0f, width = 300.0f, height = 120.0f;
    AnalyzerPathGenerator generator (64);
    generator.setNumBins (2048);
    generator.setLevelRange (floor, top);
    generator.setBinWidth (44100.0f / 4096.0f);

    std::vector<float> loud (2048, 0.0f);    // above the top: drawn at y 0
    std::vector<float> quiet (2048, -200.0f); // below the floor

    generator.addSpectrum (loud.data(), 2048, width, height);
    auto points = generator.getPoints (width, height);
    ASSERT_FALSE (points.empty());
    EXPECT_EQ (points.front().x, 0.0f); // bin 0 sits at the left edge
    EXPECT_EQ (points.front().y, 0.0f);

    for (int frame = 1; frame <= 5; ++frame)
    {
        // The -200 dB frame cannot pull the curve down at once: the held level drops by 0.8 dB,
        // which is 1.6 pixels at 120 pixels for 60 dB. It starts from the top of -18 and not from
        // the 0 dB that was fed in, or the curve would stay at y 0 for over 20 frames.
        generator.addSpectrum (quiet.data(), 2048, width, height);
        points = generator.getPoints (width, height);
        EXPECT_NEAR (points.front().y, levelToY (top - 0.8 * frame, floor, top, height), 1.0e-3) << frame;
    }

    // With no new frame the hold keeps falling.
    points = generator.getPoints (width, height);
    // With the queue empty, getPoints itself performs the sixth step and the curve reaches y 9.6.
    EXPECT_NEAR (points.front().y, levelToY (top - 0.8 * 6, floor, top, height), 1.0e-3);

    // Only every second bin becomes a point, each at the rounded x of its position.
    for (size_t p = 1; p < points.size(); ++p)
        EXPECT_GE (points[p].x, points[p - 1].x);
    EXPECT_LE (points.size(), 1024u);
    // Point p comes from bin 2p, hence bin 1000 for point 500.
    EXPECT_EQ (points[500].x, std::round (width * generator.getBinPosition (1000)));
}

TEST (HVSpectrumAnalyzer, GetPointsKeepsOnlyTheNewestQueuedList)
{
    const float width = 200.0f, height = 100.0f;
    AnalyzerPathGenerator generator (8);
    generator.setNumBins (16);
    generator.setLevelRange (-80.0f, -20.0f);

    // -50 is halfway down the range and would give y 50; the second list at -20 gives y 0. The
    // result tells which list was returned, and the ready count of 0 shows that the older one was
    // discarded as well.
    std::vector<float> levels (16, -50.0f);
    generator.addSpectrum (levels.data(), 16, width, height);
    levels.assign (16, -20.0f);
    generator.addSpectrum (levels.data(), 16, width, height);
    EXPECT_EQ (generator.getNumReady(), 2);

    const auto points = generator.getPoints (width, height);
    EXPECT_EQ (generator.getNumReady(), 0);
    EXPECT_EQ (points.front().y, 0.0f);
}

TEST (HVSpectrumAnalyzer, PushKeepsTheLatestFourThousandNinetySixSamples)
{
    HVSpectrumAnalyzerComponent analyzer (30);
    std::vector<float> first (N);
    for (int i = 0; i < N; ++i)
        first[static_cast<size_t> (i)] = static_cast<float> (i);
    analyzer.pushSamples (first.data(), N);

    std::vector<float> block (512, -1.0f);
    block[3] = std::numeric_limits<float>::infinity();
    analyzer.pushSamples (block.data(), 512);

    // The 512 new samples push out the oldest 512, so index 0 now holds sample 512. The values are
    // whole numbers small enough for a float to hold exactly, so equality is right here.
    for (int i = 0; i < N - 512; ++i)
        ASSERT_EQ (analyzer.getHistory()[i], static_cast<float> (i + 512)) << i;
    EXPECT_EQ (analyzer.getHistory()[N - 512], -1.0f);
    EXPECT_EQ (analyzer.getHistory()[N - 512 + 3], 0.0f); // not a number: silence

    std::vector<float> longBlock (5000);
    for (int i = 0; i < 5000; ++i)
        longBlock[static_cast<size_t> (i)] = static_cast<float> (-i);
    // A block longer than the history keeps only its tail: the first 904 samples are skipped and
    // index 0 holds -904.
    analyzer.pushSamples (longBlock.data(), 5000);

    for (int i = 0; i < N; ++i)
        ASSERT_EQ (analyzer.getHistory()[i], static_cast<float> (-(i + 5000 - N))) << i;

    // A null pointer or a count of zero leaves the history as it was.
    analyzer.pushSamples (nullptr, 10);
    analyzer.pushSamples (longBlock.data(), 0);
    EXPECT_EQ (analyzer.getHistory()[0], static_cast<float> (-(5000 - N)));
}

TEST (HVSpectrumAnalyzer, SampleRateChangesOnlyForANewPositiveRate)
{
    HVSpectrumAnalyzerComponent analyzer (30);
    EXPECT_EQ (analyzer.getSampleRate(), 44100.0);
    EXPECT_FLOAT_EQ (analyzer.getPathGenerator().getBinWidth(), 44100.0f / 4096.0f);

    // A rate of zero, a negative one, NaN or infinity would give a bin width that cannot be placed
    // on the frequency axis, so the previous rate stays.
    for (const double ignored : { 0.0, -48000.0, 44100.0, std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity() })
    {
        analyzer.setSampleRate (ignored);
        EXPECT_EQ (analyzer.getSampleRate(), 44100.0);
    }

    analyzer.setSampleRate (96000.0);
    EXPECT_EQ (analyzer.getSampleRate(), 96000.0);
    // The new rate has to reach the path generator too: 96000 / 4096 = 23.4375 Hz per bin. With a
    // stale width the curve would be drawn at the wrong frequencies.
    EXPECT_FLOAT_EQ (analyzer.getPathGenerator().getBinWidth(), 96000.0f / 4096.0f);
}

TEST (HVSpectrumAnalyzer, SilenceIsDrawnAlongTheBottomEdge)
{
    HVSpectrumAnalyzerComponent analyzer (30);
    analyzer.setBounds (0, 0, 322, 158);
    // A quarter of the transform length is already enough to get a curve; the display does not
    // wait for 4096 samples.
    std::vector<float> silence (1024, 0.0f);
    analyzer.pushSamples (silence.data(), 1024);
    analyzer.processPendingFrames();

    ASSERT_FALSE (analyzer.getCurrentPoints().empty());
    for (const auto& point : analyzer.getCurrentPoints())
        ASSERT_EQ (point.y, 158.0f);
    EXPECT_EQ (analyzer.getFftProcessor().getFloor(), -78.0f);
}

TEST (HVSpectrumAnalyzer, SineShowsItsPeakAtItsFrequencyAndIsFilledBelowIt)
{
    const int width = 322, height = 150;
    HVSpectrumAnalyzerComponent analyzer (30);
    analyzer.setBounds (0, 0, width, height);
    analyzer.setColour (juce::Colours::white);

    const double frequency = 1000.0;
    std::vector<float> sine (N);
    // 1000 Hz falls between bins, at about 92.9, so the peak is only expected within 2 pixels of
    // the exact position.
    for (int n = 0; n < N; ++n)
        sine[static_cast<size_t> (n)] = static_cast<float> (0.5 * std::sin (2.0 * pi * frequency * n / 44100.0));
    analyzer.pushSamples (sine.data(), N);
    analyzer.processPendingFrames();

    const auto& points = analyzer.getCurrentPoints();
    ASSERT_FALSE (points.empty());
    // Smaller y means a higher level, so the peak is the minimum.
    const auto peak = std::min_element (points.begin(), points.end(), [] (auto a, auto b) { return a.y < b.y; });

    // The default axis runs from 20 to 20000 Hz, three decades: (3 - 1.301) / 3 * 322 is about
    // 182.4.
    const double expectedX = (std::log10 (frequency) - std::log10 (20.0)) / (std::log10 (20000.0) - std::log10 (20.0)) * width;
    EXPECT_NEAR (peak->x, expectedX, 2.0);
    EXPECT_NEAR (analyzer.frequencyToX (1000.0f), expectedX, 1.0e-3);
    EXPECT_EQ (peak->y, 0.0f); // about -15 dB: above the top of -18 dB

    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        // The graphics context has its own block so that it is gone, and its drawing complete,
        // before the pixels are read.
        juce::Graphics g (image);
        analyzer.paint (g);
    }
    const auto px = juce::roundToInt (peak->x);
    EXPECT_GT (image.getPixelAt (px, height - 3).getAlpha(), 200);   // inside the filled curve
    EXPECT_EQ (image.getPixelAt (width - 40, 2).getAlpha(), 0);       // above the curve far from the peak

    analyzer.setFilled (false);
    EXPECT_FALSE (analyzer.isFilled());
    EXPECT_FALSE (analyzer.createCurvePath (false).isEmpty());
    // The argument decides the shape, not the filled flag, which is off here: the closed path
    // still reaches down to the bottom edge.
    EXPECT_EQ (analyzer.createCurvePath (true).getBounds().getBottom(), static_cast<float> (height));
}

TEST (HVSpectrumAnalyzer, DecayLowersTheCurveByOnePercentAndSnapsToTheBottom)
{
    HVSpectrumAnalyzerComponent analyzer (30);
    analyzer.setBounds (0, 0, 300, 100);

    auto& generator = analyzer.getPathGenerator();
    std::vector<float> levels (2048, -48.0f); // halfway between -78 and -18: y 50
    levels[0] = -18.0f + 0.3f * 60.0f / 100.0f - 60.0f; // y 99.7, within half a pixel once lowered
    // Fed straight into the generator, past the transform, so that the curve's heights are known
    // exactly.
    generator.addSpectrum (levels.data(), 2048, 300.0f, 100.0f);
    analyzer.processPendingFrames();

    // A copy, because decayCurve replaces the points that getCurrentPoints refers to.
    const auto before = analyzer.getCurrentPoints();
    analyzer.decayCurve();
    const auto& after = analyzer.getCurrentPoints();
    ASSERT_EQ (after.size(), before.size());
    // One percent of the height of 100 is one pixel, so this point goes from y 50 to 51. The first
    // goes from 99.7 to the bottom and must be exactly 100, not beyond it.
    EXPECT_NEAR (after[1].y, before[1].y + 1.0f, 1.0e-4);
    EXPECT_EQ (after[0].y, 100.0f);
    EXPECT_EQ (after[1].x, before[1].x);
}

TEST (HVSpectrumAnalyzer, RangesOutsideTheirDomainAreIgnored)
{
    HVSpectrumAnalyzerComponent analyzer (30);
    analyzer.setLevelRange (-80.0f, -25.0f);
    analyzer.setLevelRange (-20.0f, -30.0f);
    analyzer.setLevelRange (std::numeric_limits<float>::quiet_NaN(), 0.0f);
    // An accepted range goes to both the processor and the generator, whose floors must agree. The
    // reversed and NaN ranges after it change neither.
    EXPECT_EQ (analyzer.getFftProcessor().getFloor(), -80.0f);
    EXPECT_EQ (analyzer.getPathGenerator().getFloor(), -80.0f);
    EXPECT_EQ (analyzer.getPathGenerator().getTop(), -25.0f);

    analyzer.setBounds (0, 0, 100, 50);
    // Zero and negative frequencies have no usable logarithm and are placed at the left edge.
    EXPECT_EQ (analyzer.frequencyToX (0.0f), 0.0f);
    EXPECT_EQ (analyzer.frequencyToX (-5.0f), 0.0f);
    EXPECT_NEAR (analyzer.frequencyToX (20.0f), 0.0f, 1.0e-4);
    EXPECT_NEAR (analyzer.frequencyToX (20000.0f), 100.0f, 1.0e-3);
}

TEST (HVSpectrumAnalyzer, ZeroHeightProcessesNothingAndResizeAnchorsQueuedCurves)
{
    HVSpectrumAnalyzerComponent analyzer (30);
    std::vector<float> silence (N, 0.0f);
    analyzer.pushSamples (silence.data(), N);
    analyzer.processPendingFrames(); // no height yet: the frame stays queued
    EXPECT_EQ (analyzer.getFftProcessor().getNumReady(), 1);
    EXPECT_TRUE (analyzer.getCurrentPoints().empty());

    auto& generator = analyzer.getPathGenerator();
    std::vector<float> levels (2048, -18.0f);
    // Queued before the component has a size, with the dimensions it is about to get, so that the
    // resize finds a waiting curve.
    generator.addSpectrum (levels.data(), 2048, 300.0f, 80.0f);
    analyzer.setBounds (0, 0, 300, 80);
    const auto points = generator.getPoints (300.0f, 80.0f);
    ASSERT_FALSE (points.empty());
    // All levels are at the top, so the first point would be at y 0 without the resize. Only that
    // point is moved to the bottom left corner; the next one keeps its y of 0.
    EXPECT_EQ (points.front(), juce::Point<float> (0.0f, 80.0f));
    EXPECT_EQ (points[1].y, 0.0f);
}

TEST (HVSpectrumAnalyzer, WhenAskedItRepaintsOnlyWhileTheCurveMoves)
{
    // Counts the repaints the component asks for: every repaint of a visible component
    // invalidates its cached image (no window needed).
    struct Repaints : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        // Returning false makes JUCE stop the repaint here, so it is counted but goes no further.
        bool invalidateAll() override { ++count; return false; }
        bool invalidate (const juce::Rectangle<int>&) override { ++count; return false; }
        void releaseResources() override {}
        int count = 0;
    };

    for (const bool onlyOnChange : { false, true })
    {
        HVSpectrumAnalyzerComponent analyzer (4);
        analyzer.setBounds (0, 0, 200, 100);
        analyzer.setVisible (true);
        analyzer.setRepaintOnlyOnChange (onlyOnChange);
        auto* repaints = new Repaints();
        // The component takes ownership of the raw pointer and deletes it, so repaints may be used
        // only while the analyzer lives.
        analyzer.setCachedComponentImage (repaints);

        const std::vector<float> silence (1024, 0.0f);
        for (int i = 0; i < 3; ++i)
        {
            analyzer.pushSamples (silence.data(), (int) silence.size());
            analyzer.processPendingFrames();
        }
        // The three rounds above let the silent curve settle. The count is cleared afterwards
        // because setting up and the first curve cause repaints of their own.
        repaints->count = 0;
        const auto curve = analyzer.getCurve();
        for (int i = 0; i < 5; ++i)
        {
            analyzer.pushSamples (silence.data(), (int) silence.size());
            analyzer.processPendingFrames();
            analyzer.processPendingFrames(); // and with no new frame
        }
        // Five rounds with two calls each make 10 repaints in the default mode, even without a new
        // frame. With the option on, an unchanged curve causes none.
        EXPECT_EQ (repaints->count, onlyOnChange ? 0 : 10);
        EXPECT_EQ (analyzer.getCurve(), curve);

        // A tone moves the curve, which then repaints either way.
        std::vector<float> tone (4096);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.5f * (float) std::sin (2.0 * 3.14159265358979323846 * 1000.0 * (double) i / 44100.0);
        analyzer.pushSamples (tone.data(), (int) tone.size());
        analyzer.processPendingFrames();
        // The count was not reset, so the tone's single repaint comes on top of the earlier 0 or
        // 10.
        EXPECT_EQ (repaints->count, onlyOnChange ? 1 : 11);
        EXPECT_NE (analyzer.getCurve(), curve);
    }
}
