/*
 * Table-driven checks of the preset name functions: display name, hash, folder order and file-name
 * safety. Each test walks a table of literals and compares every row with a value written out or
 * computed here, so no test depends on another or on files on disk. SCOPED_TRACE puts the current
 * row into a failure message, and EXPECT rather than ASSERT lets the remaining rows run after a
 * mismatch.
 */
#include "PresetNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
using namespace harvelin::presets;

// The cast relies on juce_wchar being 32 bits wide, like char32_t. c_str() supplies the
// terminating zero at which the string constructor stops, so a zero inside the text would cut it
// short.
juce::String fromUtf32 (const std::u32string& text)
{
    return juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::juce_wchar*> (text.c_str())));
}

// The rows fit three steps for factory names: drop everything up to the first "_", drop the text
// from the last dot, then remove the dots that are left. "02_a.b.c.qulpreset" becomes
// "a.b.c.qulpreset", then "a.b.c", then "abc". User names skip the first step.
TEST (PresetDisplayName, DropsPrefixExtensionAndDotsAsListed)
{
    struct Case
    {
        const char* fileName;
        bool isUser;
        const char* expected;
    };

    // Two outcomes must stay apart for factory names: without any "_" the result is the
    // placeholder text, while a "_" with nothing usable after it gives an empty string.
    const Case table[] = {
        { "01_Default.lumenopreset", false, "Default" },
        { "07_Drums.Old", false, "Drums" },                 // a category folder with a dot
        { "01_General", false, "General" },
        { "10_Big_Room.sarvopreset", false, "Big_Room" },    // later underscores stay
        { "Default.lumenopreset", false, "Unknown name" },   // factory file without "_"
        { "Drums", false, "Unknown name" },                  // factory folder without "_"
        { "", false, "Unknown name" },
        { "03_.lumenopreset", false, "" },                   // prefix, "_" and the extension
        { "05_", false, "" },
        { "_Lead.qulpreset", false, "Lead" },                // empty prefix
        { "02_a.b.c.qulpreset", false, "abc" },
        { "Vol.2.lumenopreset", true, "Vol2" },
        { "My_Kick.lumenopreset", true, "My_Kick" },         // user names keep "_"
        { "Snare.sarvopreset", true, "Snare" },
        { "NoExtension", true, "NoExtension" },
        { "", true, "" },
        { "trailing.", true, "trailing" },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (juce::String (row.fileName) + (row.isUser ? " (user)" : " (factory)"));
        EXPECT_EQ (makePresetDisplayName (row.fileName, row.isUser), juce::String (row.expected));
    }
}

// The expected hash is recomputed here from code points, not UTF-8 bytes, so the "ü" of "Grüße"
// counts once as 252. Its first three steps are 71, then 31 * 71 + 114 = 2315, then 31 * 2315 +
// 252 = 72017.
TEST (PresetNameHash, IsThirtyOneTimesHashPlusCodePointWrappingInThirtyTwoBits)
{
    const std::u32string names[] = {
        U"", U"General", U"Default", U"User Presets", U"QUILLON", U"Grüße", U"\U0001F941 Kick",
        U"A rather long preset name that wraps the hash many times over",
    };

    for (const auto& name : names)
    {
        // Unsigned, because its overflow wraps by definition, whereas signed overflow would be
        // undefined; the long name depends on this.
        std::uint32_t h = 0;
        for (char32_t c : name)
            h = static_cast<std::uint32_t> (31u * h + static_cast<std::uint32_t> (c));
        // Only the finished hash is turned into a signed value, which keeps the same 32 bits and
        // may be negative.
        const auto expected = static_cast<std::int32_t> (h);

        const auto text = fromUtf32 (name);
        SCOPED_TRACE (text);
        EXPECT_EQ (presetNameHash (text), expected);
        EXPECT_EQ (text.hashCode(), expected);  // the framework's own string hash agrees
    }
}

// "10_Bass" precedes "2_Drums" because '1' sorts before '2'; the digits are not read as the
// numbers 10 and 2.
TEST (PresetFolderOrder, ComparesCharacterByCharacterIgnoringCaseWithoutNumericOrder)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool aFirst;
    };

    // Several pairs appear in both directions, so a comparison that answers true both ways fails.
    // Identical paths must give false, as a sort comparator requires. For "Drums" and "drums" the
    // tie is settled by 'D' (68) being below 'd' (100).
    const Case table[] = {
        { "/p/10_Bass", "/p/2_Drums", true },
        { "/p/2_Drums", "/p/10_Bass", false },
        { "/p/01_General", "/p/02_Drums", true },
        { "/p/a_Lead", "/p/B_Pad", true },           // letter case is ignored
        { "/p/B_Pad", "/p/a_Lead", false },
        { "/p/Vol.2.x", "/p/Vol2.x", true },         // '.' before '2'
        { "/p/Drums", "/p/drums", true },            // equal but for case: exact order decides
        { "/p/drums", "/p/Drums", false },
        { "/p/same", "/p/same", false },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (juce::String (row.a) + " vs " + row.b);
        EXPECT_EQ (folderEntryPrecedes (row.a, row.b), row.aFirst);
    }
}

TEST (PresetNameSafety, RefusesNamesThatCouldBecomePathsOrBadFileNames)
{
    // The groups are empty text, path separators and "..", dots or spaces at the ends, control
    // characters including 0x7f and 0x85, characters Windows forbids in file names, and its
    // reserved device names. Device names count in any letter case and also with an extension or a
    // space after them.
    const juce::String refused[] = {
        "",
        "../Factory Presets/01_General/01_Default",
        "/tmp/absolute",
        "C:\\Users\\x",
        "a/b",
        "a\\b",
        "..",
        "a..b",
        ".hidden",
        "trailing.",
        " leading",
        "trailing ",
        "tab\tname",
        "line\nbreak",
        juce::String::charToString (0x7f) + "del",
        juce::String::charToString (0x85) + "c1",
        "what?",
        "a:b",
        "a*b",
        "<x>",
        "\"quoted\"",
        "a|b",
        "CON",
        "con",
        "Nul.txt",
        "AUX",
        "PRN",
        "COM1",
        "lpt9",
        "COM1 .x",
        "CONOUT$",
        juce::String::repeatedString ("x", 101),
    };

    for (const auto& name : refused)
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (isSafePresetName (name));
    }

    // Near misses of the refused rows: 100 characters pass where 101 fail, a single inner dot
    // passes where ".." fails, and "COM10", "Com", "Console" and "CONNECT" pass because a device
    // name has to match as a whole, not as a prefix.
    const juce::String accepted[] = {
        "Default", "Vol.2", "My_Kick", "Big Room", "a", "Console", "COM10", "NULL", "Com",
        juce::String::fromUTF8 ("Grüße"), juce::String::repeatedString ("x", 100), "(1) [draft] #3 & more", "CONNECT",
    };

    for (const auto& name : accepted)
    {
        SCOPED_TRACE (name);
        EXPECT_TRUE (isSafePresetName (name));
    }
}
} // namespace
