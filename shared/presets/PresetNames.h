#pragma once

#include <juce_core/juce_core.h>

namespace harvelin::presets
{
/** The name under which a category folder, factory preset file or user preset file is listed.

    Factory names (isUser false) drop the ordering prefix: everything up to and including the
    first "_"; a name without "_" is "Unknown name". Then, for both kinds, the last "." and what
    follows it (the extension) are dropped and every other dot disappears with them:
    factory "07_Drums.Old" -> "Drums", "01_Default.lumenopreset" -> "Default",
    user "Vol.2.lumenopreset" -> "Vol2". Host states store hashes of these names, so the rule
    must stay exactly as it is.
*/
juce::String makePresetDisplayName (const juce::String& fileName, bool isUser);

/** The hash that host states store for category and preset names: h = 31 h + c over the
    name's Unicode code points, from 0, wrapping in 32 bits, read as a signed 32-bit number.
*/
juce::int32 presetNameHash (const juce::String& name) noexcept;

/** The longest preset name a user may give, in characters. */
inline constexpr int maxPresetNameLength = 100;

/** True when a name typed by the user can become a file name in the user folder on every
    platform the products run on, and cannot leave that folder: not empty, at most 100
    characters, no path separators or other characters Windows forbids (< > : " / \ | ? *),
    no control characters, no "..", no leading or trailing dot or space, and no name Windows
    reserves for devices (CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-9, LPT0-9, also with an
    extension).
*/
bool isSafePresetName (const juce::String& name);

/** The listing order of folder entries: full paths compared character by character ignoring
    letter case, with no numeric ordering ("10_x" before "2_x"). Paths equal but for case fall
    back to an exact comparison, so that the order never depends on the file system's.
    Returns true when a sorts before b.
*/
bool folderEntryPrecedes (const juce::String& a, const juce::String& b) noexcept;
} // namespace harvelin::presets
