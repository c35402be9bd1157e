#pragma once

#include <juce_core/juce_core.h>

namespace harvelin::platform
{
/** The folder in which a product keeps its factory presets, user presets and asset archive.

    Windows: the all-users application-data folder, its child "Harvelin", and in that the
    product's folder. Linux, where that kind of folder is not writable by users:
    $XDG_DATA_HOME/Harvelin/<product>, or ~/.local/share/Harvelin/<product> when XDG_DATA_HOME is
    unset, empty or not an absolute path (as the XDG base-directory rules ask). Other systems: the
    user's application-data folder, then Harvelin/<product>.

    Nothing is created: the folder may not exist yet. productFolderName is the product's folder
    name, for example "Lumeno"; it is a constant of the product, never user input.
*/
juce::File productDataFolder (const juce::String& productFolderName);

/** The Linux rule of productDataFolder with its inputs passed in, so that it can be checked
    without touching the process environment. xdgDataHome is the variable's value ("" when
    unset); homeFolder is the user's home folder.
*/
juce::File xdgProductDataFolder (const juce::String& productFolderName,
                                 const juce::String& xdgDataHome,
                                 const juce::File& homeFolder);

/** True when file is a regular file (after following links): not a folder, and not a named
    pipe, socket or device, which could block or never end when opened and read. */
bool isRegularFile (const juce::File& file);

/** The maker's folder name below the data location, shared by every product. */
inline constexpr const char* makerFolderName = "Harvelin";
} // namespace harvelin::platform
