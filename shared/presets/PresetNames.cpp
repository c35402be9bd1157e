/*
 * Derives listed names from file names, hashes names, vets names typed by a user and orders folder
 * entries, as free functions without shared state. A display name comes from two splits: at
 * underscores, to drop a factory prefix, then at dots, to drop the extension. Both splits keep
 * empty tokens, so leading, trailing and doubled separators still count when pieces are dropped or
 * rejoined.
 */
#include "PresetNames.h"

namespace harvelin::presets
{
namespace
{
// Splits at every separator, keeping empty tokens; an empty text gives no tokens.
juce::StringArray splitKeepingEmpty (const juce::String& text, juce::juce_wchar separator)
{
    juce::StringArray tokens;

    if (text.isEmpty())
        return tokens;

    int start = 0;

    for (;;)
    {
        const auto found = text.indexOfChar (start, separator);

        if (found < 0)
        {
            tokens.add (text.substring (start));
            return tokens;
        }

        tokens.add (text.substring (start, found));
        // After a separator at the very end, start equals the length and the next pass adds an
        // empty token: "a." gives "a" and "".
        start = found + 1;
    }
}

bool isForbiddenCharacter (juce::juce_wchar c) noexcept
{
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f))  // C0 controls, DEL, C1 controls
        return true;

    switch (c)
    {
        case '<': case '>': case ':': case '"': case '/': case '\\': case '|': case '?': case '*':
            return true;
        default:
            return false;
    }
}

bool isReservedDeviceName (const juce::String& name)
{
    // Windows reserves these with any extension too ("NUL.txt"), and ignores trailing spaces
    // before the dot.
    const auto stem = name.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();

    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$"
        || stem == "CONOUT$")
        return true;

    if (stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT")))
    {
        const auto last = stem.getLastCharacter();
        // The superscript digits one, two and three (0xb9, 0xb2, 0xb3) count like plain ones.
        // "COM10" has five characters, so it never gets here and is allowed.
        return (last >= '0' && last <= '9') || last == 0xb9 || last == 0xb2 || last == 0xb3;
    }

    return false;
}
} // namespace

juce::String makePresetDisplayName (const juce::String& fileName, bool isUser)
{
    juce::String working = fileName;

    if (! isUser)
    {
        const auto parts = splitKeepingEmpty (fileName, '_');

        if (parts.size() < 2)
            return "Unknown name";

        // Joining from token 1 restores the later underscores: "01_My_Pad.x" becomes "My_Pad.x".
        working = parts.joinIntoString ("_", 1);
    }

    const auto pieces = splitKeepingEmpty (working, '.');

    if (pieces.size() < 2)
        return working;

    // A name whose only dot comes first, such as ".x", ends up empty.
    return pieces.joinIntoString ({}, 0, pieces.size() - 1);
}

juce::int32 presetNameHash (const juce::String& name) noexcept
{
    // Unsigned, because the wrap is then well defined. "ab" gives 31 * 97 + 98 = 3105.
    juce::uint32 h = 0;

    for (auto p = name.getCharPointer(); ! p.isEmpty();)
        h = 31u * h + static_cast<juce::uint32> (p.getAndAdvance());

    return static_cast<juce::int32> (h);
}

bool isSafePresetName (const juce::String& name)
{
    if (name.isEmpty() || name.length() > maxPresetNameLength)
        return false;

    for (auto p = name.getCharPointer(); ! p.isEmpty();)
        if (isForbiddenCharacter (p.getAndAdvance()))
            return false;

    if (name.contains (".."))
        return false;

    const auto first = name[0];
    const auto last = name.getLastCharacter();

    if (first == '.' || first == ' ' || last == '.' || last == ' ')
        return false;

    return ! isReservedDeviceName (name);
}

bool folderEntryPrecedes (const juce::String& a, const juce::String& b) noexcept
{
    const auto folded = a.compareIgnoreCase (b);

    if (folded != 0)
        return folded < 0;

    // Identical strings give false in both directions, as std::sort requires of its comparison.
    return a.compare (b) < 0;
}
} // namespace harvelin::presets
