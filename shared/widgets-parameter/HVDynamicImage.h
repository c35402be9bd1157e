#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace harvelin::parameter_widgets
{
/** How a pixel write combines the new colour with the pixel it lands on. Colours are
    premultiplied ARGB as the framework stores them (0xAARRGGBB in a 32-bit word). */
class HVPixelFilter
{
public:
    virtual ~HVPixelFilter() = default;
    virtual void apply (juce::uint32* pixel, juce::uint32 colour) = 0;
};

/** Stores the new colour unchanged. */
class DefaultPixelFilter : public HVPixelFilter
{
public:
    void apply (juce::uint32* pixel, juce::uint32 colour) override { *pixel = colour; }
};

/** A pixel-addressable ARGB image: the canvas of the pre-rendered background.

    The pixel access (a read-write view of the whole image) stays open for the object's life, so
    per-pixel writes need no locking of the image; after drawing into the image through a
    graphics context, refreshPixelAccess makes the view current again. Pixel writes go through
    the pixel filter and clamp their coordinates into the image. The image is at least 1 x 1.

    Message thread only.
*/
class HVDynamicImage
{
public:
    /** Takes ownership of filter (null: a DefaultPixelFilter). */
    HVDynamicImage (int width, int height, HVPixelFilter* filter);
    virtual ~HVDynamicImage();

    /** Every pixel := 0 (transparent black). */
    virtual void clear();

    /** Lowers blue, green and red of every pixel by colourStep and alpha by alphaStep, none
        below 0. */
    virtual void fade (int alphaStep, int colourStep);

    /** Replaces the filter (null: a DefaultPixelFilter); the old one is deleted. */
    virtual void setPixelFilter (HVPixelFilter* filter);

    /** The colour of setPixel (x, y), unpremultiplied ARGB; kept premultiplied as well. */
    virtual void setColour (juce::uint32 argb);

    virtual void setPixel (int x, int y);
    virtual void setPixel (int x, int y, juce::uint32 premultipliedColour);

    /** The premultiplied pixel at (x, y), clamped into the image. */
    virtual juce::uint32 getPixel (int x, int y);

    juce::uint32 getColour() const noexcept { return colour; }
    juce::uint32 getPremultipliedColour() const noexcept { return premultipliedColour; }
    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    juce::Image& getImage() noexcept { return image; }

    /** Re-opens the pixel access after drawing through a graphics context. */
    void refreshPixelAccess();

private:
    juce::uint32* pixelAt (int x, int y) noexcept;

    std::unique_ptr<HVPixelFilter> pixelFilter;
    juce::uint32 colour = 0xffffffff;
    juce::uint32 premultipliedColour = 0xffffffff;
    int width = 1;
    int height = 1;
    juce::Image image;
    std::unique_ptr<juce::Image::BitmapData> pixels;

    JUCE_DECLARE_NON_COPYABLE (HVDynamicImage)
};
} // namespace harvelin::parameter_widgets
