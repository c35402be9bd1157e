/*
 * Fills in a product's preset constants and uses them to locate its data folder and to write its
 * factory preset files.
 */
#include "PresetProduct.h"

#include "ProductDataFolder.h"

#include <PlatformFolders.h>

namespace harvelin::presets
{
PresetProduct PresetProduct::make (juce::String productFolderName, juce::String appGroupId, juce::String extension,
                                   juce::uint32 pluginCode, int rawStateSize)
{
    // formatVersion and the two folder names keep their default member values.
    PresetProduct product;
    product.productFolderName = std::move (productFolderName);
    product.appGroupId = std::move (appGroupId);
    product.extension = std::move (extension);
    product.rawStateSize = rawStateSize;
    product.pluginCode = pluginCode;
    return product;
}

juce::File PresetProduct::dataFolder() const
{
    return harvelin::platform::productDataFolder (productFolderName);
}

// state is taken by value, so the header goes into this call's copy and the caller's block keeps
// its bare payload.
bool PresetProduct::writeFactoryPreset (const juce::File& dataFolder, const juce::String& categoryFolder,
                                        const juce::String& fileStem, juce::MemoryBlock state) const
{
    const auto folder = dataFolder.getChildFile (factoryFolderName).getChildFile (categoryFolder);
    // The folder has to exist first because replaceFileWithData refuses a missing one; it stays
    // behind if a later step fails.
    if (! folder.createDirectory() || ! PresetFileFormat::addFileHeader (state, pluginCode, formatVersion))
        return false;
    const auto file = folder.getChildFile (fileStem + "." + extension);
    return ProductDataFolder::replaceFileWithData (file, state.getData(), state.getSize());
}
} // namespace harvelin::presets
