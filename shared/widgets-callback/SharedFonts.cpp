#include "SharedFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <limits>

namespace harvelin::callback_widgets
{

namespace
{
SharedFonts* record = nullptr;
int userCount = 0;

// The framework's typeface-from-memory constructor dereferences a face that FreeType failed to
// open (and the charmap list of a face that has none), so unreadable font data would crash it.
// FreeType itself checks the data first; the framework only sees fonts it can open.
bool isReadableFont (const void* fontData, std::size_t size)
{
    if (size > static_cast<std::size_t> (std::numeric_limits<FT_Long>::max()))
        return false;

    FT_Library library = nullptr;
    if (FT_Init_FreeType (&library) != 0)
        return false;

    FT_Face face = nullptr;
    bool readable = FT_New_Memory_Face (library, static_cast<const FT_Byte*> (fontData), static_cast<FT_Long> (size), 0, &face) == 0;
    if (readable)
    {
        readable = face->num_charmaps > 0 && face->charmaps != nullptr && face->family_name != nullptr
                   && face->ascender != face->descender;
        FT_Done_Face (face);
    }
    FT_Done_FreeType (library);
    return readable;
}
} // namespace

SharedFonts::SharedFonts (juce::Font first, juce::Font second, juce::Font third)
    : font0 (std::move (first)), font1 (std::move (second)), font2 (std::move (third))
{
}

SharedFonts* SharedFonts::acquire (juce::Font first, juce::Font second, juce::Font third)
{
    ++userCount;
    if (record == nullptr)
        record = new SharedFonts (std::move (first), std::move (second), std::move (third));
    return record;
}

void SharedFonts::release()
{
    if (userCount <= 0)
        return;

    if (--userCount == 0)
    {
        delete record;
        record = nullptr;
    }
}

SharedFonts* SharedFonts::get() noexcept { return record; }

int SharedFonts::getUserCount() noexcept { return userCount; }

juce::Font SharedFonts::controlFont (float height)
{
    if (record != nullptr)
        return withHeight (record->font0, height);
    return juce::Font (height);
}

juce::Font makeEmbeddedFont (const void* fontData, std::size_t size, float height)
{
    if (fontData != nullptr && size > 0 && isReadableFont (fontData, size))
    {
        auto typeface = juce::Typeface::createSystemTypefaceFor (fontData, size);
        if (typeface != nullptr && typeface->getName().isNotEmpty())
            return juce::Font (typeface).withHeight (height);
    }
    return juce::Font (height);
}

} // namespace harvelin::callback_widgets
