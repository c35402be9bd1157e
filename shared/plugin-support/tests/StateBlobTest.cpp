/*
 * Fixes the byte layout shared by StateBlobReader and StateBlobWriter, and what each does at the
 * end of its buffer. Both walk forward through packed little-endian values without padding or type
 * marks, so values must be read in the order they were written. The reader turns missing data into
 * zeros, the writer drops values that do not fit, and the last test joins the two, bit for bit.
 */
#include <plugin/StateBlobReader.h>
#include <plugin/StateBlobWriter.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace
{
using harvelin::plugin::StateBlobReader;
using harvelin::plugin::StateBlobWriter;

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

//==============================================================================
TEST (StateBlobReader, ReadsLittleEndianWordsFloatsAndBytesInOrder)
{
    // 0x3f800000 is 1.0f; 0xc0490fdb is -3.14159274f.
    const Bytes blob { 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3f, 0xdb, 0x0f, 0x49, 0xc0,
                       0xfe, 0xff, 0xff, 0xff, 0x7a };
    StateBlobReader reader (blob.data(), static_cast<int> (blob.size()));
    EXPECT_EQ (reader.readWord(), 0x01020304u);
    EXPECT_EQ (reader.readFloat(), 1.0f);
    EXPECT_EQ (reader.readFloat(), -3.14159274f);
    // Five bytes are left here: the four of -2 (0xfffffffe) and a single one, which is too few for
    // another word.
    EXPECT_TRUE (reader.hasWord());
    EXPECT_EQ (reader.readInt(), -2);
    EXPECT_FALSE (reader.hasWord());
    EXPECT_EQ (reader.bytesLeft(), 1u);
    EXPECT_EQ (reader.readByte(), 0x7a);
    EXPECT_EQ (reader.bytesLeft(), 0u);
}

TEST (StateBlobReader, NeverReadsPastTheEndAndReadsWhatIsMissingAsZero)
{
    const Bytes blob { 0x01, 0x00, 0x00, 0x00, 0xaa, 0xbb, 0xcc };
    // first and second are the words expected from two reads; the byte and the float read after
    // them must be zero in each case.
    struct Case { const char* what; const void* data; int size; juce::uint32 first, second; size_t leftAfterTwo; };
    const Case cases[] = {
        { "a word and a cut-short word", blob.data(), 7, 1, 0, 0 },
        { "one word", blob.data(), 4, 1, 0, 0 },
        { "three bytes", blob.data(), 3, 0, 0, 0 },
        { "empty", blob.data(), 0, 0, 0, 0 },
        { "a negative size", blob.data(), -5, 0, 0, 0 },
        { "a null pointer with a size", nullptr, 64, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        StateBlobReader reader (c.data, c.size);
        EXPECT_EQ (reader.readWord(), c.first);
        EXPECT_EQ (reader.readWord(), c.second); // a cut-short word is consumed and reads as 0
        EXPECT_EQ (reader.bytesLeft(), c.leftAfterTwo);
        EXPECT_EQ (reader.readByte(), 0);
        EXPECT_EQ (reader.readFloat(), 0.0f);
    }
}

//==============================================================================
TEST (StateBlobWriter, WritesLittleEndianWordsFloatsAndBytesInOrder)
{
    juce::MemoryBlock block;
    {
        // Four words and one byte make 17, so the room is used up exactly.
        StateBlobWriter writer (block, 17);
        writer.writeWord (0x01020304u);
        writer.writeFloat (1.0f);
        writer.writeFloat (-3.14159274f);
        writer.writeInt (-2);
        writer.writeByte (0x7a);
        EXPECT_EQ (writer.bytesLeft(), 0u);
    }
    EXPECT_EQ (bytesOf (block), (Bytes { 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3f, 0xdb, 0x0f, 0x49, 0xc0,
                                         0xfe, 0xff, 0xff, 0xff, 0x7a }));
}

TEST (StateBlobWriter, AppendsToWhatTheBlockHoldsAndZeroesWhatItLeavesUnwritten)
{
    juce::MemoryBlock block;
    block.append ("ab", 2);
    // The 8 is room added behind the two bytes already there, giving 10 in all; the word fills
    // four of them and the last four must be zero.
    StateBlobWriter writer (block, 8);
    writer.writeWord (0xdeadbeefu);
    EXPECT_EQ (bytesOf (block), (Bytes { 'a', 'b', 0xef, 0xbe, 0xad, 0xde, 0, 0, 0, 0 }));
}

TEST (StateBlobWriter, DropsWhatDoesNotFitTheRoomMadeForIt)
{
    // The writer is told of only 5 of the 6 bytes; the sixth keeps its 0x55 to show that nothing
    // is written past the room.
    Bytes room (6, 0x55);
    StateBlobWriter writer (room.data(), 5);
    writer.writeWord (0x11223344u);
    writer.writeWord (0x55667788u); // one byte left: dropped
    // A dropped word uses up no room, so the last free byte still takes 0x99. The reader differs:
    // it consumes a cut-short word.
    writer.writeByte (0x99);
    writer.writeByte (0x99);        // none left: dropped
    EXPECT_EQ (room, (Bytes { 0x44, 0x33, 0x22, 0x11, 0x99, 0x55 }));
    EXPECT_EQ (writer.bytesLeft(), 0u);
}

TEST (StateBlob, WhatTheWriterWritesTheReaderReadsBack)
{
    const float values[] = { 0.0f, -0.0f, 0.5f, 1.0f, std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() };
    juce::MemoryBlock block;
    {
        // Seven floats, an int and a byte: 28 + 4 + 1 = 33 bytes.
        StateBlobWriter writer (block, sizeof (values) + 4 + 1);
        for (const float v : values)
            writer.writeFloat (v);
        writer.writeInt (std::numeric_limits<juce::int32>::min());
        writer.writeByte (1);
    }

    StateBlobReader reader (block.getData(), static_cast<int> (block.getSize()));
    for (const float v : values)
    {
        const float back = reader.readFloat();
        // Compared as bytes because == would take -0.0f for 0.0f and would reject a NaN that came
        // back intact.
        EXPECT_EQ (std::memcmp (&back, &v, sizeof (v)), 0) << v;
    }
    EXPECT_EQ (reader.readInt(), std::numeric_limits<juce::int32>::min());
    EXPECT_EQ (reader.readByte(), 1);
    EXPECT_EQ (reader.bytesLeft(), 0u);
}
} // namespace
