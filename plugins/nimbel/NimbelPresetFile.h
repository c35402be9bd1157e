#pragma once

#include <NimbelIdentity.h>
#include <juce_core/juce_core.h>

#include <optional>

namespace nimbel
{
class NimbelAudioProcessor;

/** Nimbel's single preset files: the 16-byte preset file header (maker magic, plug-in code
    "Mmal", format version 0x01000000, total file length) followed by the processor's complete
    host state. The editor's Load and Save buttons use these with files the user picks. */
namespace NimbelPresetFile
{
    /** The file chooser's pattern. */
    inline constexpr const char* filePattern = identity::presetFilePattern;

    /** Files larger than this are never read (a state is 166 bytes). */
    inline constexpr juce::int64 maximumFileSize = 1 << 20;

    /** The state inside a preset file's bytes, or nothing when the file is refused. Accepted only
        with all of: at least 16 bytes, the maker magic, the code "Mmal", the format version
        0x01000000, and a fourth word equal to the size. The state may be empty (a 16-byte file). */
    std::optional<juce::MemoryBlock> extractState (const void* data, size_t size);

    /** The file bytes for a state: the header in front of it. */
    juce::MemoryBlock withHeader (const juce::MemoryBlock& state);

    /** Reads `file` and restores its state into the processor. False, with the processor
        untouched, when the file is missing, cannot be read, is larger than maximumFileSize
        (it is then never read whole) or is refused. */
    bool load (NimbelAudioProcessor& processor, const juce::File& file);

    /** Writes the processor's state as a preset file: to a temporary file first, which then
        replaces `file`, so a failed write leaves the old file as it was. False when it failed
        and when `file` is empty or names a folder (which is never replaced). */
    bool save (const NimbelAudioProcessor& processor, const juce::File& file);
} // namespace NimbelPresetFile

} // namespace nimbel
