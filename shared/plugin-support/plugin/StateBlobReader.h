#pragma once

// Reads a product's flat little-endian state blob (host or preset mode) without ever reading past
// its end: a word that finds fewer than 4 bytes left consumes them and reads as 0, and a missing
// byte reads as 0, so a short blob reads as its values followed by zeros. A product whose rule
// for a cut-short value differs (it keeps the value it has) asks hasWord() first.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstring>

namespace harvelin::plugin
{
class StateBlobReader
{
public:
    /** A null pointer or a size of 0 or less reads as an empty blob. */
    StateBlobReader (const void* data, int size) noexcept
        : bytes (static_cast<const std::uint8_t*> (data)),
          remaining (data != nullptr && size > 0 ? static_cast<size_t> (size) : 0)
    {
    }

    size_t bytesLeft() const noexcept { return remaining; }

    /** True while a whole word is left. */
    bool hasWord() const noexcept { return remaining >= 4; }

    juce::uint32 readWord() noexcept
    {
        if (remaining < 4)
        {
            position += remaining;
            remaining = 0;
            return 0;
        }
        const auto word = juce::ByteOrder::littleEndianInt (bytes + position);
        position += 4;
        remaining -= 4;
        return word;
    }

    /** A word read as a two's complement int32 (hashes, indices). */
    juce::int32 readInt() noexcept { return static_cast<juce::int32> (readWord()); }

    float readFloat() noexcept
    {
        const auto word = readWord();
        float value = 0.0f;
        std::memcpy (&value, &word, sizeof (value));
        return value;
    }

    std::uint8_t readByte() noexcept
    {
        if (remaining == 0)
            return 0;
        --remaining;
        return bytes[position++];
    }

private:
    const std::uint8_t* bytes;
    size_t remaining;
    size_t position = 0;
};
} // namespace harvelin::plugin
