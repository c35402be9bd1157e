/*
 * Gives direct access to the pixels of an ARGB image through one long-lived bitmap view. The
 * constructor opens that view, and pixelAt turns coordinates into pointers within it for reading,
 * filtered writes, clearing and fading. clear and fade write straight to memory and bypass the
 * filter.
 */
#include "HVDynamicImage.h"

#include <algorithm>

namespace harvelin::parameter_widgets
{
namespace
{
    // The caller takes ownership of the result, whether it was passed in or allocated here.
    HVPixelFilter* orDefault (HVPixelFilter* filter)
    {
        return filter != nullptr ? filter : new DefaultPixelFilter();
    }
} // namespace

HVDynamicImage::HVDynamicImage (int widthIn, int heightIn, HVPixelFilter* filter)
    : pixelFilter (orDefault (filter)),
      width (std::max (1, widthIn)),
      height (std::max (1, heightIn)),
      image (juce::Image::ARGB, width, height, true, juce::NativeImageType())
{
    refreshPixelAccess();
}

HVDynamicImage::~HVDynamicImage() = default;

void HVDynamicImage::refreshPixelAccess()
{
    // Closes the old view before opening the next, so two views of the image never overlap.
    pixels.reset();
    pixels = std::make_unique<juce::Image::BitmapData> (image, juce::Image::BitmapData::readWrite);
}

juce::uint32* HVDynamicImage::pixelAt (int x, int y) noexcept
{
    // Outside coordinates land on the edge: in an image 100 wide, x = 120 addresses column 99.
    x = juce::jlimit (0, width - 1, x);
    y = juce::jlimit (0, height - 1, y);
    return reinterpret_cast<juce::uint32*> (pixels->getPixelPointer (x, y));
}

void HVDynamicImage::clear()
{
    for (int y = 0; y < height; ++y)
        std::fill_n (pixelAt (0, y), width, juce::uint32 (0));
}

void HVDynamicImage::fade (int alphaStep, int colourStep)
{
    // Subtracts as signed int, so 10 - 20 gives -10 and then 0 instead of wrapping to a huge
    // unsigned number.
    const auto lower = [] (juce::uint32 channel, int step)
    { return static_cast<juce::uint32> (std::max (0, static_cast<int> (channel) - step)); };

    for (int y = 0; y < height; ++y)
    {
        auto* row = pixelAt (0, y);

        for (int x = 0; x < width; ++x)
        {
            const auto p = row[x];
            row[x] = (lower (p >> 24, alphaStep) << 24)
                   | (lower ((p >> 16) & 0xff, colourStep) << 16)
                   | (lower ((p >> 8) & 0xff, colourStep) << 8)
                   | lower (p & 0xff, colourStep);
        }
    }
}

void HVDynamicImage::setPixelFilter (HVPixelFilter* filter)
{
    pixelFilter.reset (orDefault (filter));
}

void HVDynamicImage::setColour (juce::uint32 argb)
{
    colour = argb;
    const auto alpha = argb >> 24;
    // Adding 127 rounds to nearest: channel 3 at alpha 128 gives (384 + 127) / 255 = 2, where
    // plain division would give 1.
    const auto scale = [alpha] (juce::uint32 channel) { return (channel * alpha + 127) / 255; };
    premultipliedColour = (alpha << 24) | (scale ((argb >> 16) & 0xff) << 16)
                        | (scale ((argb >> 8) & 0xff) << 8) | scale (argb & 0xff);
}

void HVDynamicImage::setPixel (int x, int y)
{
    setPixel (x, y, premultipliedColour);
}

void HVDynamicImage::setPixel (int x, int y, juce::uint32 premultiplied)
{
    pixelFilter->apply (pixelAt (x, y), premultiplied);
}

juce::uint32 HVDynamicImage::getPixel (int x, int y)
{
    return *pixelAt (x, y);
}
} // namespace harvelin::parameter_widgets
