#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace harvelin::platform
{
/** PNG images whose header claims more than this many pixels in either direction, or more than
    maxPngPixels in all, are not decoded: no editor draws anything that large, and a damaged
    header must not make the decoder allocate gigabytes. */
inline constexpr int maxPngDimension = 16384;
inline constexpr long long maxPngPixels = 1LL << 26;

/** The PNG in data as a premultiplied ARGB image (the pixels the framework's own decoder gives
    for a valid file), or an invalid image when the bytes are not a complete PNG or claim a
    picture beyond the limits above.

    Images are decoded here with libpng's error-safe reader instead of the framework's loader:
    the framework's PNG error handler, as built against the system libpng, returns into a stale
    jump buffer, so damaged PNG bytes would bring the whole host down. */
juce::Image decodePng (const void* data, std::size_t size);

/** True when the bytes are a font face the framework's typeface can use: FreeType opens it, and
    it has glyphs, a character map, a family name and a height. The framework's typeface-from-
    memory constructor dereferences a face FreeType failed to open, so bytes that fail this check
    must never reach it. */
bool isUsableFontData (const void* data, std::size_t size);
} // namespace harvelin::platform
