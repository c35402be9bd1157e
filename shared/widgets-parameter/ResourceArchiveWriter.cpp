/*
 * Packs named blocks of bytes into one contiguous archive with little-endian numbers. A first pass
 * over the items checks the names and adds up the total size, and gives up before anything is
 * allocated. The second pass fills the name, offset and size tables and the data area in step,
 * relying on those checks instead of repeating them.
 */
#include "ResourceArchiveWriter.h"

#include <cstring>
#include <limits>

namespace harvelin::parameter_widgets
{
namespace
{
    void putUint32 (char* destination, juce::uint32 value) noexcept
    {
        // memcpy is used because a char pointer promises no alignment for a 32-bit store.
        const auto little = juce::ByteOrder::swapIfBigEndian (value);
        std::memcpy (destination, &little, 4);
    }
} // namespace

std::optional<juce::MemoryBlock> writeResourceArchive (const std::vector<ResourceArchiveItem>& items)
{
    constexpr auto limit = static_cast<juce::int64> (std::numeric_limits<juce::int32>::max());
    const auto count = static_cast<juce::int64> (items.size());
    const auto indexSize = archive_format::indexSize (count);

    auto total = indexSize;

    for (const auto& item : items)
    {
        if (item.name.empty() || item.name.size() > static_cast<size_t> (archive_format::maxNameLength)
            || item.name.find ('\0') != std::string::npos
            || ! juce::CharPointer_UTF8::isValidString (item.name.c_str(), static_cast<int> (item.name.size())))
            return std::nullopt;

        total += static_cast<juce::int64> (item.data.getSize());

        // Tested after each addition in 64 bits, so the casts to 32 bits further down lose
        // nothing.
        if (total > limit)
            return std::nullopt;
    }

    // The zero fill pads each name field behind the copied bytes, which carry no terminator of
    // their own.
    juce::MemoryBlock archive (static_cast<size_t> (total), true);
    auto* bytes = static_cast<char*> (archive.getData());

    putUint32 (bytes, archive_format::magic);
    putUint32 (bytes + 4, static_cast<juce::uint32> (count));

    auto* names = bytes + archive_format::headerSize;
    auto* offsets = names + items.size() * archive_format::nameFieldSize;
    auto* sizes = offsets + items.size() * 4;
    auto position = indexSize;

    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        std::memcpy (names + i * archive_format::nameFieldSize, item.name.data(), item.name.size());
        // Offsets count from the start of the archive. Items of 3 and 5 bytes get indexSize and
        // indexSize + 3; an empty item shares its offset with the item after it.
        putUint32 (offsets + i * 4, static_cast<juce::uint32> (position));
        putUint32 (sizes + i * 4, static_cast<juce::uint32> (item.data.getSize()));

        // An empty block may have a null data pointer, which memcpy must not get even for zero
        // bytes.
        if (item.data.getSize() > 0)
            std::memcpy (bytes + position, item.data.getData(), item.data.getSize());

        position += static_cast<juce::int64> (item.data.getSize());
    }

    return archive;
}
} // namespace harvelin::parameter_widgets
