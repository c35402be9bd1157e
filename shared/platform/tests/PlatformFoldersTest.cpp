/*
 * Tests where product data folders are placed and which paths count as regular files. The XDG rule
 * is checked twice: as a function of explicit arguments, then through the process environment,
 * which a scoped helper changes and restores. The tests that touch the disk work in temporary
 * folders they delete at the end.
 */
#include "PlatformFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <optional>
#include <string>
#include <UniqueTemporaryFolder.h>

namespace
{
using harvelin::platform::productDataFolder;
using harvelin::platform::xdgProductDataFolder;

const juce::File home ("/home/musician");

TEST (PlatformXdgDataFolder, FollowsAnAbsoluteXdgDataHome)
{
    EXPECT_EQ (xdgProductDataFolder ("Lumeno", "/data/share", home).getFullPathName(),
               "/data/share/Harvelin/Lumeno");
}

TEST (PlatformXdgDataFolder, FallsBackToLocalShareWhenUnsetEmptyOrRelative)
{
    // The tilde case shows that no shell expansion takes place: the value does not start with a
    // slash, so it counts as relative.
    for (const char* value : { "", "relative/share", "./share", "~/share" })
    {
        SCOPED_TRACE (value);
        EXPECT_EQ (xdgProductDataFolder ("Sarvo", value, home).getFullPathName(),
                   "/home/musician/.local/share/Harvelin/Sarvo");
    }
}

#if JUCE_LINUX
TEST (PlatformRegularFile, AcceptsOnlyRegularFiles)
{
    const auto root = harvelin::testing::createUniqueTemporaryFolder ("harvelin-platform-test");
    ASSERT_TRUE (root.createDirectory().wasOk());

    const auto plain = root.getChildFile ("plain");
    plain.replaceWithText ("x");
    const auto pipe = root.getChildFile ("pipe");
    // The pipe has no writer, so a check that opened it for blocking reads would hang here instead
    // of failing.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    EXPECT_TRUE (harvelin::platform::isRegularFile (plain));
    EXPECT_FALSE (harvelin::platform::isRegularFile (pipe));
    EXPECT_FALSE (harvelin::platform::isRegularFile (root));
    EXPECT_FALSE (harvelin::platform::isRegularFile (root.getChildFile ("missing")));
    EXPECT_FALSE (harvelin::platform::isRegularFile (juce::File ("/dev/zero")));

    root.deleteRecursively();
}

// Sets an environment variable for the life of the object and puts the old value back after.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* nameIn, const char* value) : name (nameIn)
    {
        // The old value is copied because the pointer from getenv may become invalid once setenv
        // or unsetenv runs.
        if (const char* old = std::getenv (name))
            previous = std::string (old);

        if (value != nullptr)
            ::setenv (name, value, 1);
        else
            ::unsetenv (name);
    }

    ~ScopedEnvironmentVariable()
    {
        if (previous)
            ::setenv (name, previous->c_str(), 1);
        else
            ::unsetenv (name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name;
    // Empty means the variable was not set before, which the destructor restores by unsetting it,
    // not by setting an empty value.
    std::optional<std::string> previous;
};

TEST (PlatformProductDataFolder, ReadsXdgDataHomeFromTheEnvironment)
{
    ScopedEnvironmentVariable xdg ("XDG_DATA_HOME", "/srv/xdg");
    EXPECT_EQ (productDataFolder ("Quillon").getFullPathName(), "/srv/xdg/Harvelin/Quillon");
}

TEST (PlatformProductDataFolder, UsesHomeLocalShareWithoutXdgDataHome)
{
    ScopedEnvironmentVariable xdg ("XDG_DATA_HOME", nullptr);
    // Built from the home folder JUCE reports, so the test holds for whichever user runs it.
    const auto expected = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                              .getFullPathName()
                          + "/.local/share/Harvelin/Lumeno";
    EXPECT_EQ (productDataFolder ("Lumeno").getFullPathName(), expected);
}

TEST (PlatformProductDataFolder, CreatesNothing)
{
    const auto parent = harvelin::testing::createUniqueTemporaryFolder ("harvelin-platform-test");
    const auto root = parent.getChildFile ("data-home");
    ScopedEnvironmentVariable xdg ("XDG_DATA_HOME", root.getFullPathName().toRawUTF8());
    const auto folder = productDataFolder ("Sarvo");
    EXPECT_TRUE (folder.isAChildOf (root));
    // Checks the base folder and not just the product folder, so creating a parent on the way
    // would fail the test too.
    EXPECT_FALSE (root.exists());
    parent.deleteRecursively();
}
#endif
} // namespace
