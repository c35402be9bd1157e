/*
 * Decodes PNG bytes into images with libpng's simplified read API and tests font bytes by opening
 * them with FreeType. Neither function keeps state between calls: bad input is reported through
 * the result, an invalid image or false. For PNG the order matters, because the header is parsed
 * and its dimensions are checked before pixel memory is allocated.
 */
#include "SafeMediaData.h"

#include <png.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <limits>
#include <vector>

namespace harvelin::platform
{
namespace
{
bool dimensionsFit (std::uint32_t width, std::uint32_t height) noexcept
{
    // Both sides can pass while the area fails: 16384 x 4096 is exactly 2^26 pixels and fits,
    // 16384 x 4097 is refused.
    return width > 0 && height > 0
           && width <= static_cast<std::uint32_t> (maxPngDimension)
           && height <= static_cast<std::uint32_t> (maxPngDimension)
           && static_cast<long long> (width) * static_cast<long long> (height) <= maxPngPixels;
}
} // namespace

juce::Image decodePng (const void* data, std::size_t size)
{
    if (data == nullptr || size < 8 || png_sig_cmp (static_cast<png_const_bytep> (data), 0, 8) != 0)
        return {};

    png_image png {};
    png.version = PNG_IMAGE_VERSION;

    if (png_image_begin_read_from_memory (&png, data, size) == 0)
        return {};

    if (! dimensionsFit (png.width, png.height))
    {
        png_image_free (&png);
        return {};
    }

    // The format must be set before PNG_IMAGE_SIZE, which depends on it. RGBA makes libpng convert
    // grey and palette files too, so the loop can step four bytes per pixel.
    png.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels (PNG_IMAGE_SIZE (png));

    if (png_image_finish_read (&png, nullptr, pixels.data(), 0, nullptr) == 0)
    {
        png_image_free (&png);
        return {};
    }

    const auto width = static_cast<int> (png.width);
    const auto height = static_cast<int> (png.height);
    juce::Image image (juce::Image::ARGB, width, height, false);
    juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        const auto* source = pixels.data() + static_cast<std::size_t> (y) * static_cast<std::size_t> (width) * 4;

        for (int x = 0; x < width; ++x, source += 4)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (bitmap.getPixelPointer (x, y));
            pixel->setARGB (source[3], source[0], source[1], source[2]);
            // libpng delivers straight alpha here, while JUCE's ARGB pixels hold colour already
            // multiplied by alpha.
            pixel->premultiply();
        }
    }

    return image;
}

bool isUsableFontData (const void* data, std::size_t size)
{
    // A size above FT_Long's maximum would not survive the cast below.
    if (data == nullptr || size == 0 || size > static_cast<std::size_t> (std::numeric_limits<FT_Long>::max()))
        return false;

    FT_Library library = nullptr;

    if (FT_Init_FreeType (&library) != 0)
        return false;

    FT_Face face = nullptr;
    bool usable = false;

    if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), static_cast<FT_Long> (size), 0, &face) == 0)
    {
        usable = face->num_glyphs > 0 && face->num_charmaps > 0 && face->charmaps != nullptr
                 && face->family_name != nullptr && face->ascender != face->descender;
        FT_Done_Face (face);
    }

    FT_Done_FreeType (library);
    return usable;
}
} // namespace harvelin::platform
