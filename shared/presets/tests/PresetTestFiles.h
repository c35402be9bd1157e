#pragma once

// Helpers for the preset tests: preset files built byte by byte here (independently of the code
// under test), in temporary folders of the tests' own, and preset settings shaped like three
// products' own.

#include "PresetProduct.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>
#include <UniqueTemporaryFolder.h>

namespace harvelin::presets::test
{
using Bytes = std::vector<std::uint8_t>;

using harvelin::testing::TemporaryFolder;

// Writes the low byte first whatever the host's byte order: 0x48617276 becomes 76 72 61 48.
inline void appendWord (Bytes& bytes, std::uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back (static_cast<std::uint8_t> ((word >> shift) & 0xffu));
}

/** payloadSize bytes counting up from `first`. */
inline Bytes makePayload (size_t payloadSize, std::uint8_t first = 1)
{
    Bytes payload (payloadSize);
    // The cast wraps at 256, so with first = 250 the seventh byte is 0.
    for (size_t i = 0; i < payloadSize; ++i)
        payload[i] = static_cast<std::uint8_t> (first + i);
    return payload;
}

/** A header with the given words followed by the payload. */
inline Bytes makeFile (std::uint32_t code, const Bytes& payload, std::uint32_t version = 0x01000000,
                       long lengthAdjustment = 0, std::uint32_t magic = 0x48617276)
{
    Bytes bytes;
    appendWord (bytes, magic);
    appendWord (bytes, code);
    appendWord (bytes, version);
    // The stored length covers the four header words (16 bytes) plus the payload: 4 payload bytes
    // give 20. A lengthAdjustment of -1 stores 19 while the bytes written stay the same, which
    // yields a header that disagrees with its file.
    appendWord (bytes, static_cast<std::uint32_t> (static_cast<long> (payload.size() + 16) + lengthAdjustment));
    bytes.insert (bytes.end(), payload.begin(), payload.end());
    return bytes;
}

inline juce::File writeBytes (const juce::File& file, const Bytes& bytes)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    // Empty content needs its own branch, since replaceWithData with zero bytes deletes the file
    // instead of leaving an empty one.
    if (bytes.empty())
        file.create();
    else
        file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

// A file that can't be loaded gives an empty vector, the same as an empty file; check existence
// separately where that matters.
inline Bytes readBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    const auto* begin = static_cast<const std::uint8_t*> (block.getData());
    return Bytes (begin, begin + block.getSize());
}

inline Bytes toBytes (const juce::MemoryBlock& block)
{
    const auto* begin = static_cast<const std::uint8_t*> (block.getData());
    return Bytes (begin, begin + block.getSize());
}

inline juce::MemoryBlock toBlock (const Bytes& bytes)
{
    return juce::MemoryBlock (bytes.data(), bytes.size());
}

inline constexpr std::uint32_t lumenoCode = 0x56386e6c; // 'V8nl'
inline constexpr std::uint32_t sarvoCode = 0x4d786968;  // 'Mxih'
inline constexpr std::uint32_t quillonCode = 0x526e7474; // 'Rntt'

// Settings like those of the products that keep presets through the library: no headerless file
// (Lumeno), headerless files of 52 bytes (Sarvo) and of 64 bytes (Quillon).
inline PresetProduct lumenoSettings()
{
    return PresetProduct::make ("Lumeno", "group.harvelin.lumeno", "lumenopreset", lumenoCode, 0);
}

inline PresetProduct sarvoSettings()
{
    return PresetProduct::make ("Sarvo", "group.harvelin.sarvo", "sarvopreset", sarvoCode, 52);
}

inline PresetProduct quillonSettings()
{
    return PresetProduct::make ("Quillon", "group.harvelin.quillon", "qulpreset", quillonCode, 64);
}
} // namespace harvelin::presets::test
