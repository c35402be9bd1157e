/*
 * Checks how a base name and a display scale lead to a decoded image, using a small table in
 * memory as the resources. Solid images are encoded to PNG, stored under resource names and handed
 * out by testLookup; the widths and heights then tell which entry was decoded. The loading tests
 * pass the lookup as an argument, except the last one, which registers it as shared state and
 * clears it again at the end.
 */
#include "LegacyWidgetTestSupport.h"

#include <widgets-legacy/EmbeddedImages.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace harvelin::legacy_widgets
{
namespace
{

juce::MemoryBlock pngOf (const juce::Image& image)
{
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat png;
    // EXPECT rather than ASSERT, because ASSERT leaves through a plain return, which does not
    // compile in a function that returns a value.
    EXPECT_TRUE (png.writeImageToStream (image, stream));
    return stream.getMemoryBlock();
}

// The cut keeps the PNG signature at the front, so the data still starts like a PNG and decoding
// has to fail further in.
juce::MemoryBlock firstHalfOf (const juce::MemoryBlock& block)
{
    return juce::MemoryBlock (block.getData(), block.getSize() / 2);
}

// A small resource table of the kind a product generates: "knob" in both densities (4 x 3 and
// 8 x 6 pixels), "flat" in normal density only, an entry whose bytes are no image and one that
// holds the first half of a PNG (a damaged file).
const std::map<std::string, juce::MemoryBlock>& testTable()
{
    // Built on first use and kept until the program ends, so the pointers testLookup hands out
    // stay valid. A key is the base name, then 2x for double density, then _png.
    static const std::map<std::string, juce::MemoryBlock> table {
        { "knob_png", pngOf (testing::solidImage (4, 3, juce::Colours::red)) },
        { "knob2x_png", pngOf (testing::solidImage (8, 6, juce::Colours::blue)) },
        { "flat_png", pngOf (testing::solidImage (5, 5, juce::Colours::green)) },
        { "broken_png", juce::MemoryBlock ("not an image", 12) },
        { "damaged_png", firstHalfOf (pngOf (testing::solidImage (64, 64, juce::Colours::red))) },
    };
    return table;
}

const char* testLookup (const char* name, int& size)
{
    // Cleared before the checks, so both early returns report a size of 0 along with the null
    // pointer.
    size = 0;
    // The search below builds a std::string from the name, which is undefined for a null pointer.
    if (name == nullptr)
        return nullptr;
    const auto& table = testTable();
    const auto entry = table.find (name);
    if (entry == table.end())
        return nullptr;
    size = static_cast<int> (entry->second.getSize());
    return static_cast<const char*> (entry->second.getData());
}

juce::Displays::Display display (bool isMain, double scale)
{
    juce::Displays::Display d {};
    d.isMain = isMain;
    d.scale = scale;
    d.totalArea = d.userArea = { 0, 0, 1920, 1080 };
    d.dpi = 96.0;
    return d;
}

TEST (EmbeddedImages, MainDisplayScaleIsTheFirstMainDisplaysOrOne)
{
    juce::Array<juce::Displays::Display> none;
    EXPECT_EQ (mainDisplayScale (none), 1.0f);

    juce::Array<juce::Displays::Display> noMain { display (false, 2.0) };
    EXPECT_EQ (mainDisplayScale (noMain), 1.0f);

    // The three scales differ so that the answer shows which entry was used: 2.0 would mean the
    // first display, 3.0 the last main one.
    juce::Array<juce::Displays::Display> secondIsMain { display (false, 2.0), display (true, 1.25), display (true, 3.0) };
    EXPECT_EQ (mainDisplayScale (secondIsMain), 1.25f);
}

TEST (EmbeddedImages, DoubleDensityNameOnlyAboveScaleOne)
{
    struct Case { float scale; const char* expected; };
    const Case cases[] = {
        { 1.0f, "knob_png" },
        { 0.75f, "knob_png" },
        { 1.0001f, "knob2x_png" },
        { 1.25f, "knob2x_png" },
        { 2.0f, "knob2x_png" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (imageResourceName ("knob", c.scale), juce::String (c.expected)) << "scale " << c.scale;
}

TEST (EmbeddedImages, LoadImagePicksTheDensityOfTheScale)
{
    const auto normal = loadImage ("knob", 1.0f, testLookup);
    ASSERT_TRUE (normal.isValid());
    EXPECT_EQ (normal.getWidth(), 4);
    EXPECT_EQ (normal.getHeight(), 3);

    const auto dense = loadImage ("knob", 1.25f, testLookup);
    ASSERT_TRUE (dense.isValid());
    EXPECT_EQ (dense.getWidth(), 8);
    EXPECT_EQ (dense.getHeight(), 6);
}

TEST (EmbeddedImages, MissingResourcesGiveANullImage)
{
    EXPECT_FALSE (loadImage ("absent", 1.0f, testLookup).isValid());
    // flat_png does exist, but at scale 2 it is not used as a fallback.
    EXPECT_FALSE (loadImage ("flat", 2.0f, testLookup).isValid()) << "no double-density variant is embedded";
    EXPECT_FALSE (loadImage ("broken", 1.0f, testLookup).isValid()) << "bytes that are no image";
    EXPECT_FALSE (loadImage ("damaged", 1.0f, testLookup).isValid()) << "a PNG cut short";
    EXPECT_FALSE (loadImage (nullptr, 1.0f, testLookup).isValid());
    EXPECT_FALSE (loadImage ("", 1.0f, testLookup).isValid());
    EXPECT_FALSE (loadImage ("knob", 1.0f, nullptr).isValid()) << "no lookup";
}

TEST (EmbeddedImages, ImagesAreDecodedOnceAndShared)
{
    const auto first = loadImage ("flat", 1.0f, testLookup);
    const auto second = loadImage ("flat", 1.0f, testLookup);
    ASSERT_TRUE (first.isValid());
    // Image equality in JUCE compares the shared pixel data object, not the colours, so two
    // separate decodes of the same bytes would fail here.
    EXPECT_EQ (first, second) << "both refer to the same decoded pixels";
}

TEST (EmbeddedImages, RegisteredLookupServesLoadsByBaseAndFullName)
{
    // The registered lookup outlives a single test, so it is cleared first to show that loads fail
    // without one.
    setResourceLookup (nullptr);
    EXPECT_FALSE (loadImage ("knob").isValid());
    EXPECT_FALSE (loadImageResource ("flat_png").isValid());

    setResourceLookup (testLookup);
    EXPECT_EQ (getResourceLookup(), &testLookup);
    EXPECT_TRUE (loadImageResource ("flat_png").isValid());

    // The density follows whatever display this machine reports as main.
    const auto expected = loadImage ("knob", getMainDisplayScale(), testLookup);
    const auto loaded = loadImage ("knob");
    ASSERT_TRUE (loaded.isValid());
    EXPECT_EQ (loaded, expected);

    setResourceLookup (nullptr);
}

} // namespace
} // namespace harvelin::legacy_widgets
