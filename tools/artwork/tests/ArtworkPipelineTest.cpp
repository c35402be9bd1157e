// The artwork pipeline on its fixture (tools/artwork/tests/CMakeLists.txt): every resource is
// found by its name through the generated lookup and decodes at the size it was made for.

#include <artwork_fixture_a.h>
#include <artwork_fixture_b.h>

#include <SafeMediaData.h>

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
juce::Image decode (const char* data, int size)
{
    return data == nullptr ? juce::Image() : harvelin::platform::decodePng (data, (size_t) size);
}

juce::Image resourceA (const char* name)
{
    int size = 0;
    const char* data = artwork_fixture::a::getNamedResource (name, size);
    return decode (data, size);
}

TEST (ArtworkPipeline, ImagesDecodeAtTheirPixelSizes)
{
    struct Case
    {
        const char* name;
        int width, height;
    };
    const Case cases[] = {
        { "dot_png", 10, 6 },   { "dot2x_png", 20, 12 },   { "lamp_off_png", 4, 4 },
        { "lamp_on_png", 4, 4 }, { "knob_png", 16, 16 * 5 }, { "knob2x_png", 32, 32 * 5 },
    };
    for (const auto& c : cases)
    {
        const auto image = resourceA (c.name);
        ASSERT_TRUE (image.isValid()) << c.name;
        EXPECT_EQ (image.getWidth(), c.width) << c.name;
        EXPECT_EQ (image.getHeight(), c.height) << c.name;
    }
}

TEST (ArtworkPipeline, DoubleDensityIsDrawnFromTheVectorSourceNotScaledUp)
{
    // The disc's edge is as sharp at 2x as at 1x: the 2x image has about four times as many
    // fully opaque red pixels, and no more partly covered ones than twice the 1x count (a
    // scaled-up image would double every soft edge pixel into four).
    const auto small = resourceA ("dot_png"), large = resourceA ("dot2x_png");
    auto count = [] (const juce::Image& image, bool opaque)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto alpha = image.getPixelAt (x, y).getAlpha();
                n += opaque ? (alpha == 255) : (alpha > 0 && alpha < 255);
            }
        return n;
    };
    EXPECT_GT (count (large, true), 3 * count (small, true));
    EXPECT_LE (count (large, false), 2 * count (small, false) + 4);
    EXPECT_EQ (large.getPixelAt (10, 6), juce::Colour (0xffff0000));
}

TEST (ArtworkPipeline, TemplateStatesAreFilledIn)
{
    EXPECT_EQ (resourceA ("lamp_off_png").getPixelAt (1, 1), juce::Colour (0xff000000));
    EXPECT_EQ (resourceA ("lamp_on_png").getPixelAt (1, 1), juce::Colour (0xffffffff));
}

TEST (ArtworkPipeline, FilmstripFramesTurnThePointerAndGrowTheArc)
{
    const auto strip = resourceA ("knob_png");
    ASSERT_TRUE (strip.isValid());
    auto frame = [&] (int i) { return strip.getClippedImage ({ 0, i * 16, 16, 16 }); };
    auto green = [] (const juce::Image& f)
    {
        int n = 0;
        for (int y = 0; y < f.getHeight(); ++y)
            for (int x = 0; x < f.getWidth(); ++x)
                n += f.getPixelAt (x, y).getGreen() > 128 && f.getPixelAt (x, y).getRed() < 100;
        return n;
    };
    // The arc is empty at the first frame and grows with every frame after it.
    EXPECT_EQ (green (frame (0)), 0);
    for (int i = 1; i < 5; ++i)
        EXPECT_GT (green (frame (i)), green (frame (i - 1))) << i;

    // The pointer points to 12 o'clock in the middle frame, to 3 o'clock in the fourth (+45 deg
    // per frame over a 270 deg sweep of 5 frames: -135, -67.5, 0, 67.5, 135).
    auto isWhite = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200; };
    EXPECT_TRUE (isWhite (frame (2).getPixelAt (8, 2)));
    EXPECT_FALSE (isWhite (frame (2).getPixelAt (13, 8)));
    // The cap does not turn: its corners stay the cap's colour in every frame.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (frame (i).getPixelAt (0, 15), juce::Colour (0xff202020)) << i;
}

TEST (ArtworkPipeline, FontsAreEmbeddedUnderTheirFileNames)
{
    int size = 0;
    EXPECT_NE (artwork_fixture::a::getNamedResource ("Sans_ttf", size), nullptr);
    EXPECT_GT (size, 1000);
}

TEST (ArtworkPipeline, TwoProductsResourcesMeetInOneExecutable)
{
    // The same name in two products' tables gives each product its own image.
    int size = 0;
    const char* data = artwork_fixture::b::getNamedResource ("dot_png", size);
    const auto b = decode (data, size);
    ASSERT_TRUE (b.isValid());
    EXPECT_EQ (b.getPixelAt (0, 0), juce::Colour (0xff0000ff));
    EXPECT_NE (resourceA ("dot_png").getPixelAt (0, 0), b.getPixelAt (0, 0));
    EXPECT_EQ (artwork_fixture::b::getNamedResource ("knob_png", size), nullptr);
}
} // namespace
