#pragma once

// State blobs in tests: built and read here as the products store them, 32-bit little-endian
// words and floats, independently of the products' own readers and writers.

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace harvelin::testsupport
{
/** Appends the word, lowest byte first. */
inline void appendWord (juce::MemoryBlock& blob, juce::uint32 word)
{
    const juce::uint8 bytes[4] = { (juce::uint8) word, (juce::uint8) (word >> 8), (juce::uint8) (word >> 16),
                                   (juce::uint8) (word >> 24) };
    blob.append (bytes, 4);
}

inline juce::uint32 bitsOf (float value)
{
    juce::uint32 bits;
    std::memcpy (&bits, &value, 4);
    return bits;
}

/** The values as consecutive 32-bit little-endian floats, then the words. */
inline juce::MemoryBlock blobOf (const std::vector<float>& values, std::initializer_list<juce::uint32> words = {})
{
    juce::MemoryBlock blob;
    for (float v : values)
        appendWord (blob, bitsOf (v));
    for (auto word : words)
        appendWord (blob, word);
    return blob;
}

/** The little-endian word at byteOffset of data. */
inline juce::uint32 wordAt (const void* data, size_t byteOffset)
{
    const auto* bytes = static_cast<const juce::uint8*> (data) + byteOffset;
    return (juce::uint32) bytes[0] | ((juce::uint32) bytes[1] << 8) | ((juce::uint32) bytes[2] << 16)
           | ((juce::uint32) bytes[3] << 24);
}

/** The little-endian float at byteOffset of data. */
inline float floatAt (const void* data, size_t byteOffset)
{
    const auto bits = wordAt (data, byteOffset);
    float value;
    std::memcpy (&value, &bits, 4);
    return value;
}

inline juce::uint32 wordAt (const juce::MemoryBlock& blob, size_t byteOffset)
{
    jassert (byteOffset + 4 <= blob.getSize());
    return wordAt (blob.getData(), byteOffset);
}

/** The little-endian word at byteOffset of blob, read as a signed integer (a hash, an index). */
inline juce::int32 intAt (const juce::MemoryBlock& blob, size_t byteOffset)
{
    return static_cast<juce::int32> (wordAt (blob, byteOffset));
}

inline float floatAt (const juce::MemoryBlock& blob, size_t byteOffset)
{
    jassert (byteOffset + 4 <= blob.getSize());
    return floatAt (blob.getData(), byteOffset);
}

inline float floatAt (const std::vector<std::uint8_t>& blob, size_t byteOffset)
{
    jassert (byteOffset + 4 <= blob.size());
    return floatAt (blob.data(), byteOffset);
}

/** Writes the word at byteOffset of blob, lowest byte first. */
inline void putWordAt (std::vector<std::uint8_t>& blob, size_t byteOffset, juce::uint32 word)
{
    for (size_t k = 0; k < 4; ++k)
        blob[byteOffset + k] = static_cast<std::uint8_t> ((word >> (8 * k)) & 0xffu);
}

inline void putFloatAt (std::vector<std::uint8_t>& blob, size_t byteOffset, float value)
{
    putWordAt (blob, byteOffset, bitsOf (value));
}

/** The whole blob read as consecutive little-endian floats (a trailing part word left out). */
inline std::vector<float> floatsOf (const juce::MemoryBlock& blob)
{
    std::vector<float> values (blob.getSize() / 4);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = floatAt (blob, 4 * i);
    return values;
}

/** The processor's state as a host saves it. */
inline juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

/** The state as bytes, which a failing comparison prints. */
inline std::vector<std::uint8_t> bytesOf (const juce::MemoryBlock& block)
{
    const auto* bytes = static_cast<const std::uint8_t*> (block.getData());
    return { bytes, bytes + block.getSize() };
}

/** Restores the processor from blob, as a host loads a saved state. */
inline void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
}

inline void restore (juce::AudioProcessor& processor, const std::vector<std::uint8_t>& blob)
{
    processor.setStateInformation (blob.data(), static_cast<int> (blob.size()));
}
} // namespace harvelin::testsupport
