/*
 * Stores each value at a cursor that moves forward as the room left shrinks, so calls must come in
 * the layout's order. Words and floats share one bounds check and byte swap; single bytes have
 * their own check.
 */
#include "plugin/StateBlobWriter.h"

#include <cstring>

namespace harvelin::plugin
{
StateBlobWriter::StateBlobWriter (void* data, size_t size) noexcept
    : bytes (static_cast<std::uint8_t*> (data)),
      remaining (data != nullptr ? size : 0)
{
}

StateBlobWriter::StateBlobWriter (juce::MemoryBlock& block, size_t numBytes)
    : bytes (nullptr),
      remaining (numBytes)
{
    const auto start = block.getSize();
    block.setSize (start + numBytes, true);
    // Taken only after setSize, which may move the storage. A block of 10 bytes grown by 8 is
    // written from byte 10.
    bytes = static_cast<std::uint8_t*> (block.getData()) + start;
}

void StateBlobWriter::writeWord (juce::uint32 word) noexcept
{
    // A word goes in whole or not at all: with 3 bytes left the cursor stays, and a later
    // writeByte still fits.
    if (remaining < 4)
    {
        jassertfalse; // the layout is larger than the room made for it
        return;
    }
    const auto littleEndian = juce::ByteOrder::swapIfBigEndian (word);
    std::memcpy (bytes, &littleEndian, sizeof (littleEndian));
    bytes += 4;
    remaining -= 4;
}

void StateBlobWriter::writeFloat (float value) noexcept
{
    juce::uint32 word;
    std::memcpy (&word, &value, sizeof (word));
    writeWord (word);
}

void StateBlobWriter::writeByte (std::uint8_t byte) noexcept
{
    if (remaining == 0)
    {
        jassertfalse; // the layout is larger than the room made for it
        return;
    }
    *bytes++ = byte;
    --remaining;
}
} // namespace harvelin::plugin
