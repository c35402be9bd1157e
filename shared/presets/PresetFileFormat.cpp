/*
 * Recognises preset files and turns product states into them. findPresetPayload only inspects the
 * bytes and returns a range, extractPresetPayload copies that range into a new block, and
 * addFileHeader changes the caller's block in place.
 */
#include "PresetFileFormat.h"

#include <plugin/StateBlobWriter.h>

#include <cstring>
#include <limits>

namespace harvelin::presets::PresetFileFormat
{
std::optional<PayloadRange> findPresetPayload (const void* data, size_t size,
                                               juce::uint32 pluginCode, int rawStateSize) noexcept
{
    // Four bytes must be there before the first word is read, as readWord checks no bounds.
    if (size <= 3 || data == nullptr)
        return std::nullopt;

    if (readWord (data, 0) != makerMagic)
    {
        // The > 0 test keeps 0 (no raw state) and negative sizes away from the unsigned cast.
        const bool sizeMatches = rawStateSize == anyRawStateSize
                                 || (rawStateSize > 0 && size == static_cast<size_t> (rawStateSize));
        if (! sizeMatches)
            return std::nullopt;

        return PayloadRange { 0, size };
    }

    // The magic was found: this is a header, and only a complete, matching one is accepted.
    // A raw state that happens to start with the magic is refused here, never read as raw.
    if (size <= headerSize)
        return std::nullopt;

    if (readWord (data, 4) != pluginCode)
        return std::nullopt;

    if (static_cast<juce::uint64> (readWord (data, 12)) != static_cast<juce::uint64> (size))
        return std::nullopt;

    return PayloadRange { headerSize, size - headerSize };
}

std::optional<juce::MemoryBlock> extractPresetPayload (const void* data, size_t size,
                                                       juce::uint32 pluginCode, int rawStateSize)
{
    const auto range = findPresetPayload (data, size, pluginCode, rawStateSize);

    if (! range)
        return std::nullopt;

    return juce::MemoryBlock (static_cast<const char*> (data) + range->offset, range->size);
}

bool addFileHeader (juce::MemoryBlock& state, juce::uint32 pluginCode, juce::uint32 formatVersion)
{
    const auto payloadSize = state.getSize();

    // The header size is taken off the limit because adding it to payloadSize first could wrap
    // where size_t has 32 bits.
    if (payloadSize > std::numeric_limits<juce::uint32>::max() - headerSize)
        return false;

    const auto totalSize = payloadSize + headerSize;
    // Growing may move the block, so its address is fetched only afterwards.
    state.setSize (totalSize, false);

    auto* bytes = static_cast<char*> (state.getData());
    // Source and target overlap once the payload exceeds 16 bytes: 100 bytes go from 0-99 to
    // 16-115, which memcpy does not allow.
    std::memmove (bytes + headerSize, bytes, payloadSize);

    harvelin::plugin::StateBlobWriter header (bytes, headerSize);
    for (const auto word : { makerMagic, pluginCode, formatVersion, static_cast<juce::uint32> (totalSize) })
        header.writeWord (word);

    return true;
}
} // namespace harvelin::presets::PresetFileFormat
