#pragma once

// The fonts that all open editors of a product share, and the font helpers of the kit.
//
// One record of three fonts exists per loaded plug-in library, from the first editor that
// acquires it to the last one that releases it; later editors get the first editor's fonts.
// The kit's controls draw all their text with font 0, setting the height they need just before
// drawing (9 for captions and labels, 10 for the value read-out); fonts 1 and 2 are for the
// product editors. Each product makes its three fonts from a typeface it embeds.
//
// Namespace: harvelin::callback_widgets. Message thread only: the record pointer and the user
// count are touched by editor constructors and destructors.

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace harvelin::callback_widgets
{

class SharedFonts
{
public:
    juce::Font font0;
    juce::Font font1;
    juce::Font font2;

    /** Adds one user. The first call creates the record from the three fonts; later calls drop
        their arguments and hand back the existing record. */
    static SharedFonts* acquire (juce::Font first, juce::Font second, juce::Font third);

    /** Removes one user; the last one deletes the record. A release without a matching acquire
        changes nothing. */
    static void release();

    /** The record, or null while no editor holds it. */
    static SharedFonts* get() noexcept;

    static int getUserCount() noexcept;

    /** Font 0 at the given height, as the controls draw their text with it; the framework's
        default sans-serif font at that height while no record exists. */
    static juce::Font controlFont (float height);

private:
    SharedFonts (juce::Font first, juce::Font second, juce::Font third);
};

/** Sets a font's height and hands the font back. */
inline juce::Font& withHeight (juce::Font& font, float height)
{
    font.setHeight (height);
    return font;
}

/** A font of the given height made from embedded font file data (TrueType or OpenType). Data
    that is missing or that no typeface can be read from gives the framework's default
    sans-serif font at that height. The data must outlive every font made from it (embedded
    resources do). */
juce::Font makeEmbeddedFont (const void* fontData, std::size_t size, float height);

} // namespace harvelin::callback_widgets
