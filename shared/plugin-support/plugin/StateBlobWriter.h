#pragma once

// Writes a product's flat little-endian state blob: words, floats and bytes in order, into bytes
// the caller has made room for. It never writes past them: a value that does not fit is dropped
// (and asserted in debug builds), since a product's layout fixes its size before writing.

#include <juce_core/juce_core.h>

#include <cstdint>

namespace harvelin::plugin
{
class StateBlobWriter
{
public:
    /** Writes into the size bytes at data. */
    StateBlobWriter (void* data, size_t size) noexcept;

    /** Appends numBytes zero bytes to block and writes into them. Nothing may resize block while
        the writer is in use; the writer allocates nothing after this (so it may write under a
        lock). */
    StateBlobWriter (juce::MemoryBlock& block, size_t numBytes);

    size_t bytesLeft() const noexcept { return remaining; }

    void writeWord (juce::uint32 word) noexcept;
    /** A two's complement int32 (hashes, indices) as a word. */
    void writeInt (juce::int32 value) noexcept { writeWord (static_cast<juce::uint32> (value)); }
    /** The float's bits as a word. */
    void writeFloat (float value) noexcept;
    void writeByte (std::uint8_t byte) noexcept;

private:
    std::uint8_t* bytes;
    size_t remaining;
};
} // namespace harvelin::plugin
