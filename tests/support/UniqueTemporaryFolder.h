#pragma once

// A temporary folder of the test's own. ctest runs every test case as its own process, many at
// once, so a folder name chosen by "first name that does not exist yet" can be chosen by two
// processes at the same moment; mkdtemp creates the folder and picks its name in one step.

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

namespace harvelin::testing
{
/** Creates a new, empty folder below the system's temporary folder whose name starts with
    `prefix`, and returns it. The caller removes it. */
inline juce::File createUniqueTemporaryFolder (const char* prefix)
{
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
    std::string pattern = base.getChildFile (prefix).getFullPathName().toStdString() + "-XXXXXX";
    if (::mkdtemp (pattern.data()) == nullptr)
        return base.getNonexistentChildFile (prefix, "", false);
    return juce::File (juce::String (pattern));
}

/** A fresh folder of the test's own (see createUniqueTemporaryFolder), removed with everything in
    it when the object goes, read-only folders below it included. */
struct TemporaryFolder
{
    explicit TemporaryFolder (const char* prefix = "harvelin-test") : folder (createUniqueTemporaryFolder (prefix))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder()
    {
        makeWritable (folder);
        folder.deleteRecursively();
    }

    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    const juce::File folder;

private:
    static void makeWritable (const juce::File& f)
    {
        if (f.isDirectory())
        {
            f.setReadOnly (false, false);
            for (const auto& child : f.findChildFiles (juce::File::findDirectories, false))
                makeWritable (child);
        }
    }
};
} // namespace harvelin::testing
