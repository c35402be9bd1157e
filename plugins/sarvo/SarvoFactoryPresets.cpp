/*
 * Binds the product's identity to the preset library's settings and writes the factory table to
 * disk with them.
 */
#include "SarvoFactoryPresets.h"

#include <SarvoIdentity.h>

namespace sarvo
{
harvelin::presets::PresetProduct presetProduct()
{
    return harvelin::presets::PresetProduct::make (identity::dataFolderName, identity::appGroupId, identity::presetExtension,
                                                   identity::pluginCode, numParameters * 4);
}

bool writeFactoryPresets (const juce::File& dataFolder)
{
    const auto product = presetProduct();
    bool allWritten = true;
    // The write stands left of && so that one failure does not skip the presets after it.
    for (const auto& preset : factoryPresets)
        allWritten = product.writeFactoryPreset (dataFolder, preset.categoryFolder, preset.fileStem, presetState (preset))
                     && allWritten;
    return allWritten;
}
} // namespace sarvo
