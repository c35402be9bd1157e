#include "PlatformFolders.h"

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

namespace harvelin::platform
{
juce::File xdgProductDataFolder (const juce::String& productFolderName,
                                 const juce::String& xdgDataHome,
                                 const juce::File& homeFolder)
{
    // A relative XDG_DATA_HOME is invalid and must be ignored; a relative path would also make
    // the folder depend on the host's working directory. Only a leading "/" makes it absolute
    // ("~" is not expanded by the rules, whatever the framework's own path parser accepts).
    const auto dataHome = xdgDataHome.startsWithChar ('/')
                              ? juce::File (xdgDataHome)
                              : homeFolder.getChildFile (".local").getChildFile ("share");

    return dataHome.getChildFile (makerFolderName).getChildFile (productFolderName);
}

juce::File productDataFolder (const juce::String& productFolderName)
{
   #if JUCE_WINDOWS
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory)
        .getChildFile (makerFolderName)
        .getChildFile (productFolderName);
   #elif JUCE_LINUX || JUCE_BSD
    return xdgProductDataFolder (productFolderName,
                                 juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {}),
                                 juce::File::getSpecialLocation (juce::File::userHomeDirectory));
   #else
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (makerFolderName)
        .getChildFile (productFolderName);
   #endif
}
bool isRegularFile (const juce::File& file)
{
   #if JUCE_WINDOWS
    return file.existsAsFile();
   #else
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
   #endif
}
} // namespace harvelin::platform
