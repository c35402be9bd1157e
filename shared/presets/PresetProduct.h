#pragma once

#include "PresetFileFormat.h"

namespace harvelin::presets
{
/** The constants that make a PresetLibrary one product's: its folder names, file extension,
    header words and the raw state length it accepts for files without header.

    Each product that keeps presets through the library builds its own from its identity; the
    folder names can be changed by the product's processor before it builds the library.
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

    /** A product's settings: the given folder name, application group, extension (without the
        dot), plug-in code and raw state size; the current format version and the usual factory
        and user folder names. */
    static PresetProduct make (juce::String productFolderName, juce::String appGroupId, juce::String extension,
                               juce::uint32 pluginCode, int rawStateSize);

    /** The product's data folder on this system (see harvelin::platform::productDataFolder);
        the folder a processor passes to its PresetLibrary. */
    juce::File dataFolder() const;

    /** Writes one factory preset file: state behind the file header, as
        dataFolder/factoryFolderName/categoryFolder/fileStem.extension, creating the folders and
        replacing an older file (see ProductDataFolder::replaceFileWithData). False when it could
        not be written. */
    bool writeFactoryPreset (const juce::File& dataFolder, const juce::String& categoryFolder,
                             const juce::String& fileStem, juce::MemoryBlock state) const;
};
} // namespace harvelin::presets
