/*
 * Holds one reference-counted font record for all users and hands out fonts from it. Each acquire
 * needs one matching release, since the count alone decides when the record dies.
 */
#include "SharedFonts.h"

#include <SafeMediaData.h>

#include <limits>

namespace harvelin::callback_widgets
{

namespace
{
SharedFonts* record = nullptr;
int userCount = 0;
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
    // Without this test an extra release would push the count below zero and upset later pairs.
    if (userCount <= 0)
        return;

    if (--userCount == 0)
    {
        // Pointers handed out by acquire or get dangle from here on.
        delete record;
        record = nullptr;
    }
}

SharedFonts* SharedFonts::get() noexcept { return record; }

int SharedFonts::getUserCount() noexcept { return userCount; }

juce::Font SharedFonts::controlFont (float height)
{
    // Changes the height in the shared record itself and returns a copy, so font0 keeps whatever
    // height was asked for last.
    if (record != nullptr)
        return withHeight (record->font0, height);
    return juce::Font (height);
}

juce::Font makeEmbeddedFont (const void* fontData, std::size_t size, float height)
{
    if (fontData != nullptr && size > 0 && platform::isUsableFontData (fontData, size))
    {
        auto typeface = juce::Typeface::createSystemTypefaceFor (fontData, size);
        // A typeface without a name counts as unreadable and falls through to the default font.
        if (typeface != nullptr && typeface->getName().isNotEmpty())
            return juce::Font (typeface).withHeight (height);
    }
    return juce::Font (height);
}

} // namespace harvelin::callback_widgets
