/*
 * Turns a base name into a decoded image in stages: the display scale picks the resource name, the
 * lookup yields its bytes, and the image cache or the PNG decoder yields the image. The shorter
 * overloads fill in the registered lookup and the main display's scale, then forward to the full
 * ones. Until a lookup is registered, those shorter forms give a null image.
 */
#include "EmbeddedImages.h"

#include <SafeMediaData.h>

#include <atomic>

namespace harvelin::legacy_widgets
{
namespace
{
std::atomic<ResourceLookup> registeredLookup { nullptr };
}

void setResourceLookup (ResourceLookup lookup) noexcept
{
    registeredLookup.store (lookup);
}

ResourceLookup getResourceLookup() noexcept
{
    return registeredLookup.load();
}

float mainDisplayScale (const juce::Array<juce::Displays::Display>& displays) noexcept
{
    for (const auto& display : displays)
        if (display.isMain)
            return static_cast<float> (display.scale);

    return 1.0f;
}

float getMainDisplayScale()
{
    return mainDisplayScale (juce::Desktop::getInstance().getDisplays().displays);
}

juce::String imageResourceName (const char* baseName, float displayScale)
{
    const juce::String base (juce::CharPointer_UTF8 (baseName != nullptr ? baseName : ""));
    return base + (displayScale > 1.0f ? "2x_png" : "_png");
}

juce::Image loadImageResource (const char* resourceName, ResourceLookup lookup)
{
    if (lookup == nullptr || resourceName == nullptr || *resourceName == 0)
        return {};

    int size = 0;
    const char* data = lookup (resourceName, size);
    if (data == nullptr || size <= 0)
        return {};

    // Cached under the data's address, the key the framework's getFromMemory uses, so each
    // resource is decoded once; decoded with the error-safe reader, since the framework's own
    // PNG decoder brings the process down on damaged bytes.
    const auto cacheKey = static_cast<juce::int64> (reinterpret_cast<juce::pointer_sized_int> (data));
    // The key is the address alone, so the bytes must stay in place: other data later put at the
    // same address would get the image still cached for it.
    if (auto cached = juce::ImageCache::getFromHashCode (cacheKey); cached.isValid())
        return cached;

    auto image = platform::decodePng (data, static_cast<std::size_t> (size));
    // Failures are not cached, so damaged bytes are decoded again on each request.
    if (image.isValid())
        juce::ImageCache::addImageToCache (image, cacheKey);
    return image;
}

juce::Image loadImageResource (const char* resourceName)
{
    return loadImageResource (resourceName, getResourceLookup());
}

juce::Image loadImage (const char* baseName, float displayScale, ResourceLookup lookup)
{
    // Checked here because imageResourceName treats null as an empty base, and "_png" would then
    // be looked up.
    if (baseName == nullptr)
        return {};

    return loadImageResource (imageResourceName (baseName, displayScale).toRawUTF8(), lookup);
}

juce::Image loadImage (const char* baseName)
{
    return loadImage (baseName, getMainDisplayScale(), getResourceLookup());
}

} // namespace harvelin::legacy_widgets
