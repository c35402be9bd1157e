#pragma once

// State blobs built in tests: values written as the products store them.

#include <juce_core/juce_core.h>

#include <cstring>
#include <vector>

namespace harvelin::testsupport
{
/** The values as consecutive 32-bit little-endian floats. */
inline juce::MemoryBlock blobOf (const std::vector<float>& values)
{
    juce::MemoryBlock blob;
    for (float v : values)
    {
        juce::uint32 bits;
        std::memcpy (&bits, &v, 4);
        const juce::uint8 bytes[4] = { (juce::uint8) bits, (juce::uint8) (bits >> 8), (juce::uint8) (bits >> 16),
                                       (juce::uint8) (bits >> 24) };
        blob.append (bytes, 4);
    }
    return blob;
}
} // namespace harvelin::testsupport
