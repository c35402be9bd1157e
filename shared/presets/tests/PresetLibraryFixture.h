#pragma once

// What the preset library's tests share: records and listings compared by value, a snapshot of a
// folder's files, and the fixture, a data folder of the test's own.

#include "PresetLibrary.h"
#include "PresetTestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

namespace harvelin::presets::test
{
// The hash host states store, computed here from its definition over UTF-32 code points.
inline juce::int32 referenceHash (const juce::String& text)
{
    std::uint32_t h = 0;
    const auto utf32 = text.toUTF32();
    for (auto p = utf32.getAddress(); *p != 0; ++p)
        h = 31u * h + static_cast<std::uint32_t> (*p);
    return static_cast<juce::int32> (h);
}

inline std::vector<juce::String> namesOf (const std::vector<PresetInfo>& presets)
{
    std::vector<juce::String> names;
    for (const auto& p : presets)
        names.push_back (p.name);
    return names;
}

inline std::vector<juce::String> categoryNamesOf (const PresetLibrary& library)
{
    std::vector<juce::String> names;
    for (const auto& c : library.getCategories())
        names.push_back (c.name);
    return names;
}

// Every file below a folder, with its bytes, to show that a refused operation touched nothing.
inline std::map<juce::String, Bytes> snapshotOf (const juce::File& root)
{
    std::map<juce::String, Bytes> files;
    for (const auto& f : root.findChildFiles (juce::File::findFiles, true))
        files[f.getRelativePathFrom (root)] = readBytes (f);
    return files;
}

inline void expectSameRecord (const PresetInfo& a, const PresetInfo& b)
{
    EXPECT_EQ (a.valid, b.valid);
    EXPECT_EQ (a.name, b.name);
    EXPECT_EQ (a.presetIndex, b.presetIndex);
    EXPECT_EQ (a.categoryIndex, b.categoryIndex);
    EXPECT_EQ (a.isUser, b.isUser);
    EXPECT_EQ (a.path, b.path);
}

/** A preset library's data folder of the test's own, with Lumeno's names and code, and presets
    written into it byte by byte. */
class PresetLibraryTest : public ::testing::Test
{
protected:
    juce::File data() const { return temp.folder.getChildFile ("Harvelin").getChildFile ("Lumeno"); }
    juce::File factory (const juce::String& category) const
    {
        return data().getChildFile ("Factory Presets").getChildFile (category);
    }
    juce::File user() const { return data().getChildFile ("User Presets"); }

    static Bytes payload (std::uint8_t first) { return makePayload (81, first); }

    static juce::File addPreset (const juce::File& folder, const juce::String& fileName, std::uint8_t first = 1)
    {
        return writeBytes (folder.getChildFile (fileName), makeFile (lumenoCode, payload (first)));
    }

    TemporaryFolder temp;
};
} // namespace harvelin::presets::test
