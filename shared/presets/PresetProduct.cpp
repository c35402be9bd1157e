/*
 * Builds the constant sets of the three products and finds a product's data folder. Each factory
 * function passes its values through one helper and returns an independent record; dataFolder
 * looks up the path from the folder name the record holds when called, so a later change of that
 * name changes the result.
 */
#include "PresetProduct.h"

#include <PlatformFolders.h>

namespace harvelin::presets
{
namespace
{
PresetProduct makeProduct (const char* folderName, const char* groupId, const char* extension,
                           int rawStateSize, juce::uint32 pluginCode)
{
    // Fields not assigned below keep the struct's defaults: the format version and both preset
    // folder names.
    PresetProduct product;
    product.productFolderName = folderName;
    product.appGroupId = groupId;
    product.extension = extension;
    product.rawStateSize = rawStateSize;
    product.pluginCode = pluginCode;
    return product;
}
} // namespace

juce::File PresetProduct::dataFolder() const
{
    return harvelin::platform::productDataFolder (productFolderName);
}

// Raw state sizes: Lumeno accepts no headerless file; Sarvo's state is 13 float32 (52 bytes),
// Quillon's 16 float32 (64 bytes).
PresetProduct PresetProduct::lumeno()
{
    return makeProduct ("Lumeno", "group.harvelin.lumeno", "lumenopreset", 0, PluginCodes::lumeno);
}

PresetProduct PresetProduct::sarvo()
{
    return makeProduct ("Sarvo", "group.harvelin.sarvo", "sarvopreset", 52, PluginCodes::sarvo);
}

PresetProduct PresetProduct::quillon()
{
    return makeProduct ("Quillon", "group.harvelin.quillon", "qulpreset", 64, PluginCodes::quillon);
}
} // namespace harvelin::presets
