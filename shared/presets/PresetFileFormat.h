#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace harvelin::presets
{
/** The preset file: one product state in preset mode, normally behind a 16-byte header.

    Header, four unsigned 32-bit little-endian words:
      offset  0  maker magic 'Harv' (0x48617276, bytes "vraH" on disk)
      offset  4  the product's plug-in code (each product's identity holds its own)
      offset  8  format version (written, never examined when reading)
      offset 12  total file length in bytes, header included
    then the payload. A file without header (a raw state) is the payload alone; a product
    accepts one only when its length equals the product's raw state size.

    Writing always produces the header form. Reading applies the acceptance rule of
    findPresetPayload; the payload itself is not examined here (the product's state reader
    copes with data of another length).
*/
namespace PresetFileFormat
{
    inline constexpr juce::uint32 makerMagic = 0x48617276;   // 'Harv'
    inline constexpr juce::uint32 currentVersion = 0x01000000;
    inline constexpr size_t headerSize = 16;

    /** Raw state size meaning "no headerless file is accepted" (any file must have a header). */
    inline constexpr int noRawState = 0;
    /** Raw state size meaning "a headerless file of any length is accepted". */
    inline constexpr int anyRawStateSize = -1;

    /** Where the payload lies inside an accepted byte string. */
    struct PayloadRange
    {
        size_t offset = 0;
        size_t size = 0;
    };

    /** The acceptance rule for a byte string of `size` bytes, with the product's plug-in code and
        raw state size:
        - 3 bytes or fewer: refused;
        - first word not the magic: a raw state, accepted when size equals rawStateSize (or
          rawStateSize is anyRawStateSize); the payload is the whole string;
        - first word the magic: accepted when size > 16, the second word is pluginCode and the
          fourth word equals size; the payload follows the header. The version is ignored.
        Returns nothing when refused (also for a null pointer with a non-zero size).
    */
    std::optional<PayloadRange> findPresetPayload (const void* data, size_t size,
                                                   juce::uint32 pluginCode, int rawStateSize) noexcept;

    /** The accepted payload as a new block, or nothing when refused. */
    std::optional<juce::MemoryBlock> extractPresetPayload (const void* data, size_t size,
                                                           juce::uint32 pluginCode, int rawStateSize);

    /** Grows state by 16 bytes, moves its n bytes to offset 16 and writes the header in front:
        magic, pluginCode, formatVersion, n + 16.
        Returns false, leaving state untouched, when n + 16 would not fit the length word.
    */
    bool addFileHeader (juce::MemoryBlock& state, juce::uint32 pluginCode,
                        juce::uint32 formatVersion = currentVersion);

    /** The little-endian 32-bit word at byte offset `offset` (the caller checks the bounds). */
    inline juce::uint32 readWord (const void* data, size_t offset) noexcept
    {
        return juce::ByteOrder::littleEndianInt (static_cast<const char*> (data) + offset);
    }
} // namespace PresetFileFormat

} // namespace harvelin::presets
