#include "NimbelHostState.h"

#include "NimbelParameters.h"

#include <plugin/NormalisedValue.h>
#include <plugin/StateBlobReader.h>
#include <plugin/StateBlobWriter.h>

#include <algorithm>
#include <cmath>

namespace nimbel
{
namespace
{
    /** The next float32 of the blob, or 0 when it is missing, cut short or not finite. */
    float readFiniteFloat (harvelin::plugin::StateBlobReader& reader) noexcept
    {
        const float value = reader.readFloat();
        return std::isfinite (value) ? value : 0.0f;
    }
} // namespace

std::vector<std::uint8_t> NimbelHostState::write() const
{
    std::vector<std::uint8_t> out (size);
    harvelin::plugin::StateBlobWriter writer (out.data(), out.size());
    writer.writeByte (learned ? 1 : 0);
    for (float v : profile)
        writer.writeFloat (v);
    for (float v : crossovers)
        writer.writeFloat (v);
    for (float v : parameters)
        writer.writeFloat (v);
    writer.writeByte (reserved ? 1 : 0);
    writer.writeFloat (gain);
    return out;
}

NimbelHostState NimbelHostState::read (const void* data, int numBytes)
{
    harvelin::plugin::StateBlobReader reader (data, numBytes);
    NimbelHostState state;

    state.learned = reader.readByte() != 0;
    for (float& v : state.profile)
        v = std::clamp (readFiniteFloat (reader), -profileLimitDb, profileLimitDb);
    for (float& v : state.crossovers)
        v = readFiniteFloat (reader);
    // A parameter value cut short reads as 0, the rule for missing data; one that is not a finite
    // number was damaged and gives the parameter's default.
    for (std::size_t i = 0; i < state.parameters.size(); ++i)
        state.parameters[i] = harvelin::plugin::normalisedOr (reader.readFloat(), parameterTable[i].defaultValue0to1());
    state.reserved = reader.readByte() != 0;

    // No byte left for Gain: its default. A Gain cut short reads as 0; one that is not a number
    // counts as missing (default).
    if (reader.bytesLeft() == 0)
        state.gain = defaultGain;
    else
        state.gain = reader.hasWord() ? harvelin::plugin::normalisedOr (reader.readFloat(), defaultGain) : 0.0f;

    return state;
}

} // namespace nimbel
