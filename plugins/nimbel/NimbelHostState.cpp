/*
 * Converts between NimbelHostState and its fixed-layout byte blob. write appends the fields in
 * layout order, and read walks the same order through a Reader, so a change to one needs the same
 * change in the other. Reader turns missing bytes into zeros, which lets read accept short blobs
 * without a separate path for each length. Range limits are applied on reading only; write stores
 * the fields as they are.
 */
#include "NimbelHostState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nimbel
{
namespace
{
    void putFloat (std::vector<std::uint8_t>& out, float value)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &value, sizeof (bits));
        // Shifting the bits out lowest byte first fixes the byte order whatever the machine's own
        // is: 1.0f (0x3f800000) becomes 00 00 80 3f.
        for (int i = 0; i < 4; ++i)
            out.push_back (static_cast<std::uint8_t> ((bits >> (8 * i)) & 0xffu));
    }

    /** Bounds-checked little-endian reader: a value past the end, or only partly inside the
        blob, is missing. */
    struct Reader
    {
        const std::uint8_t* bytes;
        std::size_t size;
        std::size_t position = 0;

        // position may lie beyond size after a missing value, so the comparison comes first; a
        // plain subtraction would wrap to a huge unsigned count.
        std::size_t remaining() const noexcept { return position < size ? size - position : 0; }

        std::uint8_t readByte() noexcept
        {
            const std::uint8_t value = remaining() >= 1 ? bytes[position] : 0;
            ++position;
            return value;
        }

        /** The next float32 as stored; false when it is not completely inside the blob. */
        bool readRawFloat (float& value) noexcept
        {
            const bool complete = remaining() >= 4;
            value = 0.0f;
            if (complete)
            {
                const std::uint32_t bits = static_cast<std::uint32_t> (bytes[position])
                                         | (static_cast<std::uint32_t> (bytes[position + 1]) << 8)
                                         | (static_cast<std::uint32_t> (bytes[position + 2]) << 16)
                                         | (static_cast<std::uint32_t> (bytes[position + 3]) << 24);
                std::memcpy (&value, &bits, sizeof (value));
            }
            // Moves on even when the value was cut short. Otherwise 1 to 3 leftover bytes would be
            // picked up by a later readByte as a flag.
            position += 4;
            return complete;
        }

        /** The next float32, or 0 when it is missing or not finite. */
        float readFloat() noexcept
        {
            float value;
            // The result can be ignored because value is set to 0 on failure.
            readRawFloat (value);
            return std::isfinite (value) ? value : 0.0f;
        }
    };

    float clampNormalised (float v) noexcept { return std::clamp (v, 0.0f, 1.0f); }
} // namespace

std::vector<std::uint8_t> NimbelHostState::write() const
{
    std::vector<std::uint8_t> out;
    out.reserve (size);
    out.push_back (learned ? 1 : 0);
    for (float v : profile)
        putFloat (out, v);
    for (float v : crossovers)
        putFloat (out, v);
    for (float v : parameters)
        putFloat (out, v);
    out.push_back (reserved ? 1 : 0);
    putFloat (out, gain);
    return out;
}

NimbelHostState NimbelHostState::read (const void* data, std::size_t numBytes)
{
    // A null pointer counts as an empty blob: flags false, arrays zero, Gain at its default.
    Reader reader { static_cast<const std::uint8_t*> (data), data != nullptr ? numBytes : 0 };
    NimbelHostState state;

    state.learned = reader.readByte() != 0;
    for (float& v : state.profile)
        v = std::clamp (reader.readFloat(), -profileLimitDb, profileLimitDb);
    for (float& v : state.crossovers)
        v = reader.readFloat();
    // readFloat has already replaced NaN by 0; std::clamp alone would let NaN through.
    for (float& v : state.parameters)
        v = clampNormalised (reader.readFloat());
    state.reserved = reader.readByte() != 0;

    // Tells an absent Gain from a damaged one: 162 bytes leave nothing here and give 0.5, while
    // 164 bytes leave two and give 0.
    if (reader.remaining() == 0)
    {
        state.gain = defaultGain;
    }
    else
    {
        // A Gain cut short reads as 0; one that is not a number counts as missing (default).
        float raw;
        if (! reader.readRawFloat (raw))
            state.gain = 0.0f;
        else
            state.gain = std::isfinite (raw) ? clampNormalised (raw) : defaultGain;
    }

    return state;
}

} // namespace nimbel
