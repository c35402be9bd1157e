/*
 * Covers the path from a file name to pixels on screen: resource names and their hash, the
 * registered lookup, image loading by display density, and centred drawing. The registered lookup
 * is process-wide state, so tests that change it save the previous one and put it back. The
 * TestResources table and its request log are shared too, so image tests use base names of their
 * own and clear the log before counting. Loaded images share decoded pixels, another reason not to
 * reuse a name for different content.
 */
#include "WidgetTestSupport.h"

#include <widgets-callback/EmbeddedResources.h>

#include <gtest/gtest.h>

#include <cmath>

namespace harvelin::callback_widgets::test
{
namespace
{
// Normal and double-density images of one base name, told apart by size and colour. (The
// image knob's own names, "knob" and "knobhandle", are left to its tests.)
void addDensityPair (const std::string& baseName)
{
    // 8 x 6 red against 16 x 12 blue: the width alone tells a test which density was loaded.
    TestResources::addImage (baseName + "_png", solidImage (juce::Colours::red, 8, 6));
    TestResources::addImage (baseName + "2x_png", solidImage (juce::Colours::blue, 16, 12));
}

/** Registers the test table for one test and restores the previous registration after it. */
struct ScopedTestLookup
{
    // The member initialiser runs before the constructor body, so this captures the old lookup
    // before the test table replaces it.
    ResourceLookup previous = getResourceLookup();
    ScopedTestLookup()
    {
        setResourceLookup (&TestResources::lookup);
        TestResources::requests().clear();
    }
    // A destructor also runs when an ASSERT leaves the test early, so the registration cannot leak
    // into the next test.
    ~ScopedTestLookup() { setResourceLookup (previous); }
};

std::uint32_t referenceHash (const std::string& name)
{
    // Works in 64 bits with an explicit modulo, so the reference does not depend on the 32-bit
    // wrap it is meant to check. The product stays below 2 to the power 37, and "ab" gives 97 * 31
    // + 98 = 3105. The cast to unsigned char keeps bytes above 127 positive.
    std::uint64_t h = 0;
    for (char c : name)
        h = (31u * h + static_cast<unsigned char> (c)) % 4294967296u;
    return static_cast<std::uint32_t> (h);
}

TEST (CallbackResourceNames, HashIsThirtyOneTimesPlusEachByteWrappingAt32Bits)
{
    EXPECT_EQ (resourceNameHash (nullptr), 0u);
    EXPECT_EQ (resourceNameHash (""), 0u);
    EXPECT_EQ (resourceNameHash ("a"), 97u);
    EXPECT_EQ (resourceNameHash ("ab"), 97u * 31u + 98u);
    // These names are long enough for the sum to pass 32 bits several times, which the short cases
    // above do not reach.
    for (const std::string name : { "knob_png", "knobhandle2x_png", "NanumBrushScriptStripped_otf", "_01_01_Default_svp" })
        EXPECT_EQ (resourceNameHash (name.c_str()), referenceHash (name)) << name;
}

TEST (CallbackResourceNames, FileNamesBecomeIdentifiers)
{
    struct Case
    {
        const char* file;
        const char* resource;
    };
    // A dot becomes an underscore, the @ is dropped and a leading digit gets an underscore in
    // front. Dropping the @ is what makes a file named with @2x match the "2x_png" names built for
    // double density.
    const Case cases[] = {
        { "knob.png", "knob_png" },
        { "big_knob@2x.png", "big_knob2x_png" },
        { "01_01_Default.svp", "_01_01_Default_svp" },
        { "arial.ttf", "arial_ttf" },
        { "default.qul", "default_qul" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (resourceNameForFile (c.file), c.resource) << c.file;
}

TEST (CallbackResourceNames, OnlyAScaleAboveOnePicksTheDoubleDensityImage)
{
    // The limit is strict: exactly 1 stays with the normal image, and 1.5 already takes the larger
    // one.
    EXPECT_EQ (imageResourceName ("knob", 2.0f), "knob2x_png");
    EXPECT_EQ (imageResourceName ("knob", 1.5f), "knob2x_png");
    EXPECT_EQ (imageResourceName ("knob", 1.0f), "knob_png");
    EXPECT_EQ (imageResourceName ("knob", 0.75f), "knob_png");
}

TEST (CallbackResourceLookup, MissingNamesAndMissingRegistrationGiveNullAndSizeZero)
{
    const ScopedTestLookup registration;
    TestResources::addBytes ("data_bin", "abc", 3);

    // Preset to -1 before the failing calls, so a 0 afterwards proves that the lookup wrote the
    // size.
    int size = -1;
    EXPECT_EQ (getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
    size = -1;
    EXPECT_EQ (getNamedResource ("", size), nullptr);
    EXPECT_EQ (size, 0);
    size = -1;
    EXPECT_EQ (getNamedResource ("not_there_png", size), nullptr);
    EXPECT_EQ (size, 0);

    const char* data = getNamedResource ("data_bin", size);
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (size, 3);
    // The length is passed explicitly because the three registered bytes include no terminator.
    EXPECT_EQ (std::string (data, 3), "abc");

    // The data still exists in the table; without a registration it must be unreachable. The guard
    // restores the earlier lookup afterwards.
    setResourceLookup (nullptr);
    size = -1;
    EXPECT_EQ (getNamedResource ("data_bin", size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (CallbackResourceLookup, ATableAnsweringWithoutBytesCountsAsMissing)
{
    const ResourceLookup previous = getResourceLookup();
    // Returns a non-null pointer with size 0, so a caller testing just the pointer would take it
    // for data.
    setResourceLookup ([] (const char*, int& size) -> const char* {
        size = 0;
        return "x";
    });
    int size = -1;
    EXPECT_EQ (getNamedResource ("anything", size), nullptr);
    EXPECT_EQ (size, 0);
    EXPECT_FALSE (loadImage ("anything").isValid());
    // Restored by hand; the checks above are EXPECTs, which continue after a failure, so this line
    // is reached.
    setResourceLookup (previous);
}

TEST (CallbackLoadImage, PicksTheDensityByDisplayScale)
{
    addDensityPair ("reel");
    struct Case
    {
        float scale;
        const char* requested;
        int width;
    };
    for (const auto& c : { Case { 2.0f, "reel2x_png", 16 }, Case { 1.0f, "reel_png", 8 }, Case { 1.25f, "reel2x_png", 16 } })
    {
        // Cleared per case so that exactly one request is expected. The third case asks for the
        // same name as the first and must still show a request, so the lookup is consulted even
        // for an image loaded before.
        TestResources::requests().clear();
        const auto image = loadImage ("reel", c.scale, &TestResources::lookup);
        ASSERT_TRUE (image.isValid()) << c.scale;
        EXPECT_EQ (image.getWidth(), c.width);
        ASSERT_EQ (TestResources::requests().size(), 1u);
        EXPECT_EQ (TestResources::requests().front(), c.requested);
    }
}

TEST (CallbackLoadImage, UsesTheRegisteredLookupAndTheMainDisplaysScale)
{
    const ScopedTestLookup registration;
    addDensityPair ("vu");
    const auto image = loadImage ("vu");
    ASSERT_TRUE (image.isValid());
    // Expectations are computed from the actual display scale, so the test holds on both normal
    // and double-density machines.
    EXPECT_EQ (TestResources::requests().back(), imageResourceName ("vu", getDisplayScale()));
    EXPECT_EQ (image.getWidth(), getDisplayScale() > 1.0f ? 16 : 8);
}

TEST (CallbackLoadImage, DecodesEachResourceOnceAndSharesIt)
{
    addDensityPair ("wheel");
    const auto first = loadImage ("wheel", 1.0f, &TestResources::lookup);
    const auto second = loadImage ("wheel", 1.0f, &TestResources::lookup);
    ASSERT_TRUE (first.isValid());
    EXPECT_TRUE (first == second); // the same pixel data, not a second decode
    EXPECT_EQ (first.getPixelAt (3, 3), juce::Colours::red);
}

TEST (CallbackLoadImage, MissingOrBrokenResourcesGiveInvalidImages)
{
    // The first four bytes match a PNG signature and the rest does not, so a check of the opening
    // letters alone would accept it.
    const char garbage[] = "\x89PNG but not really an image at all";
    TestResources::addBytes ("broken_png", garbage, sizeof (garbage));

    // A real PNG cut off in its image data: the framework's decoder alone would crash on it.
    juce::MemoryOutputStream encoded;
    juce::Image noise (juce::Image::ARGB, 64, 64, true);
    // The fixed seed gives the same noise on each run. Noise compresses badly, so half of the
    // encoded bytes ends well inside the image data.
    juce::Random random (7);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noise.setPixelAt (x, y, juce::Colour (static_cast<juce::uint32> (random.nextInt())));
    juce::PNGImageFormat().writeImageToStream (noise, encoded);
    TestResources::addBytes ("truncated_png", encoded.getData(), encoded.getDataSize() / 2);
    TestResources::addBytes ("whole_png", encoded.getData(), encoded.getDataSize());
    // The complete bytes must load first; this ties the failure of the truncated copy to the cut
    // and not to the encoder.
    ASSERT_TRUE (loadImage ("whole", 1.0f, &TestResources::lookup).isValid());
    EXPECT_FALSE (loadImage ("truncated", 1.0f, &TestResources::lookup).isValid());

    EXPECT_FALSE (loadImage ("absent", 1.0f, &TestResources::lookup).isValid());
    EXPECT_FALSE (loadImage ("broken", 1.0f, &TestResources::lookup).isValid());
    EXPECT_FALSE (loadImage (nullptr, 1.0f, &TestResources::lookup).isValid());
    EXPECT_FALSE (loadImage ("", 1.0f, &TestResources::lookup).isValid());
    EXPECT_FALSE (loadImage ("knob", 1.0f, nullptr).isValid());

    const ResourceLookup previous = getResourceLookup();
    setResourceLookup (nullptr);
    EXPECT_FALSE (loadImage ("knob").isValid()); // no product registered yet
    setResourceLookup (previous);
}

TEST (CallbackDisplayScale, IsTheMainDisplaysScaleOrOne)
{
    // The pointer may be null on a machine without a display, in which case the scale is 1.
    const auto* main = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    EXPECT_EQ (getDisplayScale(), main != nullptr ? static_cast<float> (main->scale) : 1.0f);
}

// drawImageCentred -------------------------------------------------------------------------

juce::Image canvas()
{
    juce::Image image (juce::Image::ARGB, 32, 32, true);
    image.clear (image.getBounds(), juce::Colours::white);
    return image;
}

/** 4 wide, 8 high: red top half, blue bottom half. */
juce::Image twoToneImage()
{
    // The two halves differ so that the direction of a turn can be read from single pixels.
    juce::Image image (juce::Image::ARGB, 4, 8, true);
    image.clear ({ 0, 0, 4, 4 }, juce::Colours::red);
    image.clear ({ 0, 4, 4, 4 }, juce::Colours::blue);
    return image;
}

TEST (CallbackDrawImageCentred, UnscaledAndUnrotatedSitsOnWholePixelsTruncated)
{
    auto target = canvas();
    {
        juce::Graphics g (target);
        drawImageCentred (g, solidImage (juce::Colours::red, 4, 4), 10.7f, 10.2f, 1.0f, 1.0f, 0.0f, 1.0f);
    }
    // Corner (10.7 - 2, 10.2 - 2) truncated: (8, 8); the image covers 8..11 exactly.
    for (int y = 6; y < 14; ++y)
        for (int x = 6; x < 14; ++x)
        {
            // The scan includes a margin of two pixels around the square, and exact colours rule
            // out blended edges.
            const bool inside = x >= 8 && x < 12 && y >= 8 && y < 12;
            EXPECT_EQ (target.getPixelAt (x, y), inside ? juce::Colours::red : juce::Colours::white) << x << "," << y;
        }
}

TEST (CallbackDrawImageCentred, ZoomAndDisplayScaleSetTheDrawnSize)
{
    struct Case
    {
        float zoom, scale;
    };
    for (const auto& c : { Case { 2.0f, 1.0f }, Case { 1.0f, 2.0f }, Case { 1.0f, 0.5f }, Case { 2.0f, 2.0f } })
    {
        auto target = canvas();
        {
            juce::Graphics g (target);
            drawImageCentred (g, solidImage (juce::Colours::red, 8, 8), 16.0f, 16.0f, 1.0f, c.zoom, 0.0f, c.scale);
        }
        // Size grows with zoom and shrinks with scale: zoom 2 at scale 1 gives 16 pixels, zoom 1
        // at scale 2 gives 4, and 2 with 2 gives 8 again.
        const double drawnWidth = 8.0 / (static_cast<double> (c.scale) / c.zoom);
        const double half = drawnWidth / 2.0;
        // For 16 pixels half is 8, so columns 23 and 8 must be red, 25 and 6 white. The pixel just
        // past the edge is skipped to allow for smoothing.
        const int inner = static_cast<int> (16.0 + half) - 1;
        const int outer = static_cast<int> (16.0 + half) + 1;
        EXPECT_TRUE (closeTo (target.getPixelAt (inner, 16), juce::Colours::red)) << c.zoom << " " << c.scale;
        EXPECT_TRUE (closeTo (target.getPixelAt (31 - inner, 16), juce::Colours::red));
        EXPECT_EQ (target.getPixelAt (outer, 16), juce::Colours::white);
        EXPECT_EQ (target.getPixelAt (31 - outer, 16), juce::Colours::white);
    }
}

TEST (CallbackDrawImageCentred, RotatesClockwiseAboutTheImageCentre)
{
    auto target = canvas();
    {
        juce::Graphics g (target);
        drawImageCentred (g, twoToneImage(), 16.0f, 16.0f, 1.0f, 1.0f, juce::MathConstants<float>::halfPi, 1.0f);
    }
    // A quarter turn clockwise takes the red top half to the right, the blue bottom to the left,
    // and leaves the image 8 wide and 4 high about the same centre.
    EXPECT_EQ (target.getPixelAt (18, 16), juce::Colours::red);
    EXPECT_EQ (target.getPixelAt (13, 16), juce::Colours::blue);
    // An unturned image would cover y 12 to 19 in this column, so white at both ends shows that it
    // now lies flat.
    EXPECT_EQ (target.getPixelAt (16, 12), juce::Colours::white);
    EXPECT_EQ (target.getPixelAt (16, 19), juce::Colours::white);
}

TEST (CallbackDrawImageCentred, AppliesTheOpacity)
{
    auto target = canvas();
    {
        juce::Graphics g (target);
        drawImageCentred (g, solidImage (juce::Colours::black, 4, 4), 16.0f, 16.0f, 0.5f, 1.0f, 0.0f, 1.0f);
    }
    // Half-transparent black over white is a mid grey; closeTo allows for rounding in the blend.
    const auto expected = over (juce::Colours::white, juce::Colours::black.withAlpha (0.5f));
    EXPECT_TRUE (closeTo (target.getPixelAt (16, 16), expected)) << target.getPixelAt (16, 16).toString();
}

TEST (CallbackDrawImageCentred, DrawsNothingForInvalidImagesOrDegenerateScales)
{
    auto target = canvas();
    {
        // The calls share one canvas, so a single scan at the end catches a stray pixel from
        // whichever call drew it.
        juce::Graphics g (target);
        const auto red = solidImage (juce::Colours::red, 4, 4);
        drawImageCentred (g, juce::Image(), 16.0f, 16.0f, 1.0f, 1.0f, 0.0f, 1.0f);
        drawImageCentred (g, red, 16.0f, 16.0f, 1.0f, 0.0f, 0.0f, 1.0f);  // zoom 0
        // With size as width * zoom / scale, zoom 0 gives nothing to draw and scale 0 an infinite
        // size.
        drawImageCentred (g, red, 16.0f, 16.0f, 1.0f, 1.0f, 0.0f, 0.0f);  // scale 0
        drawImageCentred (g, red, std::nanf (""), 16.0f, 1.0f, 1.0f, 0.0f, 1.0f);
        // Far outside the range of int, so truncating this position to whole pixels would be
        // undefined.
        drawImageCentred (g, red, 1.0e30f, 16.0f, 1.0f, 1.0f, 0.0f, 1.0f);
    }
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ (target.getPixelAt (x, y), juce::Colours::white) << x << "," << y;
}
} // namespace
} // namespace harvelin::callback_widgets::test
