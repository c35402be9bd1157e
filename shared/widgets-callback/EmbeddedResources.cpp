/*
 * Finds resources by name through one registered function pointer and turns PNG data into cached
 * images that can be drawn centred, scaled and rotated. An image load goes from base name and
 * display scale to a resource name, then to bytes, then to the image cache, and decodes only on a
 * cache miss. Registration has to come first: until then every lookup through the registered
 * pointer finds nothing.
 */
#include "EmbeddedResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <SafeMediaData.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace harvelin::callback_widgets
{

namespace
{
ResourceLookup registeredLookup = nullptr;

const char* lookUp (ResourceLookup lookup, const char* resourceName, int& size)
{
    // Cleared before any check, so each failing return leaves the caller with size 0.
    size = 0;
    if (lookup == nullptr || resourceName == nullptr || *resourceName == 0)
        return nullptr;

    // A local count keeps a zero or negative answer from the table away from the caller.
    int found = 0;
    const char* data = lookup (resourceName, found);
    if (data == nullptr || found <= 0)
        return nullptr;

    size = found;
    return data;
}
} // namespace

void setResourceLookup (ResourceLookup lookup) noexcept { registeredLookup = lookup; }

ResourceLookup getResourceLookup() noexcept { return registeredLookup; }

const char* getNamedResource (const char* resourceName, int& size)
{
    return lookUp (registeredLookup, resourceName, size);
}

std::uint32_t resourceNameHash (const char* resourceName) noexcept
{
    std::uint32_t h = 0;
    // The cast to unsigned char keeps bytes above 127 positive where char is signed; otherwise
    // they would be sign-extended and change the hash. "ab" gives 31 * 97 + 98 = 3105.
    if (resourceName != nullptr)
        for (auto* c = resourceName; *c != 0; ++c)
            h = 31u * h + static_cast<std::uint32_t> (static_cast<unsigned char> (*c));
    return h;
}

juce::String resourceNameForFile (const juce::String& fileName)
{
    // Replacing must precede filtering, or the dots and spaces would be dropped instead of
    // becoming "_". "My Dial.png" gives "My_Dial_png".
    auto name = fileName.replaceCharacters (" .", "__")
                    .retainCharacters ("_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Tested after filtering, because dropping a character can bring a digit to the front:
    // "@2x.png" becomes "2x_png" and then "_2x_png".
    if (name.isNotEmpty() && juce::CharacterFunctions::isDigit (name[0]))
        name = "_" + name;
    return name;
}

juce::String imageResourceName (const char* baseName, float displayScale)
{
    // Any scale above 1 selects the double-density name, so 1.25 does as well as 2.
    return juce::String (juce::CharPointer_UTF8 (baseName != nullptr ? baseName : ""))
           + (displayScale > 1.0f ? "2x_png" : "_png");
}

float getDisplayScale()
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return static_cast<float> (display->scale);
    return 1.0f;
}

juce::Image loadImage (const char* baseName) { return loadImage (baseName, getDisplayScale(), registeredLookup); }

juce::Image loadImage (const char* baseName, float displayScale, ResourceLookup lookup)
{
    if (baseName == nullptr || *baseName == 0)
        return {};

    int size = 0;
    // Held in a local because toRawUTF8 points into this string, which must live until the lookup
    // returns.
    const auto name = imageResourceName (baseName, displayScale);
    const char* data = lookUp (lookup, name.toRawUTF8(), size);
    if (data == nullptr)
        return {};

    // The cache keys images decoded from memory by their data address, as getFromMemory does.
    const auto cacheKey = static_cast<juce::int64> (reinterpret_cast<juce::pointer_sized_int> (data));
    auto cached = juce::ImageCache::getFromHashCode (cacheKey);
    if (cached.isValid())
        return cached;

    // Decoded with the error-safe reader (the framework's own PNG decoder crashes on damaged
    // bytes) and cached under the same key getFromMemory would use.
    auto image = platform::decodePng (data, static_cast<std::size_t> (size));
    // Failed decodes are not cached, so damaged bytes are decoded again on each call.
    if (image.isValid())
        juce::ImageCache::addImageToCache (image, cacheKey);
    return image;
}

void drawImageCentred (juce::Graphics& g, const juce::Image& image, float centreX, float centreY,
                       float opacity, float zoom, float angle)
{
    drawImageCentred (g, image, centreX, centreY, opacity, zoom, angle, getDisplayScale());
}

void drawImageCentred (juce::Graphics& g, const juce::Image& image, float centreX, float centreY,
                       float opacity, float zoom, float angle, float displayScale)
{
    // Set ahead of the checks, so the context's opacity changes even when nothing is drawn.
    g.setOpacity (opacity);

    // At display scale 2 and zoom 1, f is 2 and a 200-pixel image covers 100 units; centred on x =
    // 50 its left edge is 0. A zoom of 0 gives infinity or NaN, which the next check rejects.
    const float f = displayScale / zoom;
    if (! image.isValid() || ! std::isfinite (f) || f <= 0.0f || ! std::isfinite (angle))
        return;

    const auto imageWidth = static_cast<float> (image.getWidth());
    const auto imageHeight = static_cast<float> (image.getHeight());
    const float left = centreX - imageWidth / f / 2.0f;
    const float top = centreY - imageHeight / f / 2.0f;

    // The bound also keeps the casts to int below within range.
    if (! (std::abs (left) < 1.0e8f && std::abs (top) < 1.0e8f)) // also rejects NaN
        return;

    if (f == 1.0f && angle == 0.0f)
    {
        // The casts drop the fraction: a 25-pixel image centred on 50 has its left edge at 37.5
        // and is drawn at 37.
        g.drawImageAt (image, static_cast<int> (left), static_cast<int> (top));
        return;
    }

    // The order matters: rotation uses the centre in image pixels, scaling then moves that centre
    // to (width / 2f, height / 2f), and the translation brings it to (centreX, centreY).
    g.drawImageTransformed (image, juce::AffineTransform::rotation (angle, imageWidth / 2.0f, imageHeight / 2.0f)
                                       .scaled (1.0f / f)
                                       .translated (left, top));
}

} // namespace harvelin::callback_widgets
