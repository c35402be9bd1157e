#include "NimbelPresetFile.h"
#include "NimbelTestSupport.h"
#include "ReferenceFilterBank.h"

#include <gtest/gtest.h>

namespace nimbel
{
namespace
{
    juce::MemoryBlock header (juce::uint32 magic, juce::uint32 code, juce::uint32 version, juce::uint32 length)
    {
        juce::MemoryBlock block (16);
        const juce::uint32 words[] = { magic, code, version, length };
        for (size_t i = 0; i < 4; ++i)
            for (size_t b = 0; b < 4; ++b)
                block[i * 4 + b] = static_cast<char> ((words[i] >> (8 * b)) & 0xffu);
        return block;
    }

    constexpr juce::uint32 magic = 0x48617276;   // 'Harv'
    constexpr juce::uint32 nimbelCode = 0x4d6d616c; // 'Mmal'
    constexpr juce::uint32 lumenoCode = 0x56386e6c;
    constexpr juce::uint32 version = 0x01000000;

    struct TemporaryFolder
    {
        TemporaryFolder() { folder.createDirectory(); }
        ~TemporaryFolder() { folder.deleteRecursively(); }
        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("nimbel-preset-tests-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    };
} // namespace

TEST (NimbelPresetFile, AcceptsOnlyAnExactNimbelHeader)
{
    const struct { juce::uint32 magic, code, version; int lengthOffset; size_t payload; bool accepted; } cases[] = {
        { magic, nimbelCode, version, 0, 0, true },        // exactly 16 bytes: an empty state
        { magic, nimbelCode, version, 0, 166, true },
        { magic, nimbelCode, version, 1, 166, false },     // length word one too big
        { magic, nimbelCode, version, -1, 166, false },    // one too small
        { magic, lumenoCode, version, 0, 166, false },     // another product's preset
        { magic, nimbelCode, 0x02000000, 0, 166, false },  // another format version
        { 0x12345678, nimbelCode, version, 0, 166, false },
    };
    for (const auto& c : cases)
    {
        auto file = header (c.magic, c.code, c.version, static_cast<juce::uint32> (16 + static_cast<int> (c.payload) + c.lengthOffset));
        file.append (juce::MemoryBlock (c.payload, true).getData(), c.payload);
        const auto state = NimbelPresetFile::extractState (file.getData(), file.getSize());
        EXPECT_EQ (state.has_value(), c.accepted) << c.code << " " << c.lengthOffset << " " << c.payload;
        if (state.has_value())
        {
            EXPECT_EQ (state->getSize(), c.payload);
        }
    }

    const char tooShort[15] = {};
    EXPECT_FALSE (NimbelPresetFile::extractState (tooShort, sizeof (tooShort)).has_value());
    EXPECT_FALSE (NimbelPresetFile::extractState (nullptr, 100).has_value());
}

TEST (NimbelPresetFile, SavedFileLoadsBackTheSameStateAndRefusesBadFiles)
{
    TemporaryFolder temp;
    const auto file = temp.folder.getChildFile ("Hiss.nblpreset");

    auto source = test::makeProcessor (44100.0, 256);
    test::setNormalised (*source, releaseIndex, 0.37f);
    test::learnNoise (*source, { test::makeNoise (22050, 1, 0.2f), test::makeNoise (22050, 2, 0.2f) }, 256);
    ASSERT_TRUE (NimbelPresetFile::save (*source, file));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    ASSERT_EQ (bytes.getSize(), 182u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + 12), 182u);

    auto target = test::makeProcessor (44100.0, 256);
    ASSERT_TRUE (NimbelPresetFile::load (*target, file));
    EXPECT_TRUE (target->isLearned());
    EXPECT_EQ (test::stateOf (*target), test::stateOf (*source));

    // A 16-byte file hands over an empty state: every value 0, Gain at its default.
    const auto empty = temp.folder.getChildFile ("Empty.nblpreset");
    const auto emptyBytes = header (magic, nimbelCode, version, 16);
    ASSERT_TRUE (empty.replaceWithData (emptyBytes.getData(), emptyBytes.getSize()));
    ASSERT_TRUE (NimbelPresetFile::load (*target, empty));
    EXPECT_FALSE (target->isLearned());
    EXPECT_EQ (target->getNimbelParameter (mixIndex).getValue(), 0.0f);
    EXPECT_EQ (target->getNimbelParameter (gainIndex).getValue(), 0.5f);

    // Refused files leave the processor alone.
    test::setNormalised (*target, mixIndex, 0.6f);
    bytes[12] = static_cast<char> (183);
    const auto broken = temp.folder.getChildFile ("Broken.nblpreset");
    ASSERT_TRUE (broken.replaceWithData (bytes.getData(), bytes.getSize()));
    EXPECT_FALSE (NimbelPresetFile::load (*target, broken));
    EXPECT_FALSE (NimbelPresetFile::load (*target, temp.folder.getChildFile ("Missing.nblpreset")));
    EXPECT_EQ (target->getNimbelParameter (mixIndex).getValue(), 0.6f);

    // A save that cannot be written fails and leaves the old file.
    EXPECT_FALSE (NimbelPresetFile::save (*source, temp.folder.getChildFile ("no-such-folder").getChildFile ("x.nblpreset")));
    EXPECT_EQ (file.getSize(), 182);
}

} // namespace nimbel
