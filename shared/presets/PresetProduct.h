#pragma once

#include "PresetFileFormat.h"

namespace harvelin::presets
{
/** The constants that make a PresetLibrary one product's: its folder names, file extension,
    header words and the raw state length it accepts for files without header.

    The products that keep presets through the library (Lumeno, Sarvo, Quillon) each have one;
    the folder names can be changed by the product's processor before it builds the library.
*/
struct PresetProduct
{
    juce::String productFolderName;  // the product's folder below the maker's data folder
    juce::String appGroupId;         // held for other platforms; nothing reads it here
    juce::String extension;          // without the dot
    juce::uint32 formatVersion = PresetFileFormat::currentVersion;
    int rawStateSize = PresetFileFormat::noRawState;  // bytes; 0 none, -1 any length
    juce::uint32 pluginCode = 0;
    juce::String factoryFolderName { "Factory Presets" };
    juce::String userFolderName { "User Presets" };

    /** The product's data folder on this system (see harvelin::platform::productDataFolder);
        the folder a processor passes to its PresetLibrary. */
    juce::File dataFolder() const;

    static PresetProduct lumeno();
    static PresetProduct sarvo();
    static PresetProduct quillon();
};
} // namespace harvelin::presets
