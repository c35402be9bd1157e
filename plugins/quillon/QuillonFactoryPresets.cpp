#include "QuillonFactoryPresets.h"

#include <QuillonIdentity.h>

#include <cstring>

namespace quillon
{
harvelin::presets::PresetProduct presetProduct()
{
    return harvelin::presets::PresetProduct::make (identity::dataFolderName, identity::appGroupId, identity::presetExtension,
                                                   identity::pluginCode, numParameters * 4);
}

namespace
{
// Switch positions as the editor sends them.
constexpr float highHiss = 0.0f, lowHiss = 0.1f, noHiss = 0.2f;
constexpr float normalTape = 0.0f, chromeTape = 0.1f, metalTape = 0.2f;
} // namespace

// Values in table order: input dB, output dB, mix, motor, head, tape, noise switch, tape switch,
// crossbleed, EQ 1-4 dB, noise type, noise level dB, head tilt.
const std::array<FactoryPreset, 6> factoryPresets { {
    { "00_QUILLON", { 0.0f, 0.0f, 1.0f, 1.0f, 0.7f, 0.7f, noHiss, chromeTape, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
    { "01_High Fidelity", { 0.0f, 0.0f, 1.0f, 1.0f, 0.9f, 0.9f, noHiss, metalTape, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f } },
    { "02_Warm Normal", { 3.0f, -3.0f, 1.0f, 0.98f, 0.6f, 0.6f, lowHiss, normalTape, 0.2f, 2.0f, 0.0f, -1.0f, -2.0f, 1.0f, -6.0f, 0.0f } },
    { "03_Worn Cassette", { 0.0f, 0.0f, 1.0f, 0.7f, 0.35f, 0.45f, highHiss, normalTape, 0.4f, -2.0f, 1.0f, -2.0f, -6.0f, 1.0f, 0.0f, -0.02f } },
    { "04_Metal Drive", { 9.0f, -8.0f, 1.0f, 1.0f, 0.8f, 0.75f, noHiss, metalTape, 0.1f, 1.5f, -1.0f, 1.0f, 2.0f, 0.0f, 0.0f, 0.0f } },
    { "05_Parallel Glue", { 6.0f, -4.0f, 0.5f, 1.0f, 0.7f, 0.7f, noHiss, chromeTape, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
} };

juce::MemoryBlock makeFactoryPresetState (const FactoryPreset& preset)
{
    juce::MemoryBlock state;
    for (int index = 0; index < numParameters; ++index)
    {
        const auto& row = parameterTable[static_cast<size_t> (index)];
        const float value = (index == noiseIndex || index == tapeIndex)
                                ? preset.values[static_cast<size_t> (index)]
                                : row.convertTo0to1 (preset.values[static_cast<size_t> (index)]);
        std::uint32_t word = 0;
        const float normalised = saneNormalisedValue (index, value);
        std::memcpy (&word, &normalised, sizeof (word));
        const auto littleEndian = juce::ByteOrder::swapIfBigEndian (word);
        state.append (&littleEndian, sizeof (littleEndian));
    }
    return state;
}

bool writeFactoryPresets (const juce::File& dataFolder)
{
    const auto product = presetProduct();
    bool allWritten = true;
    for (const auto& preset : factoryPresets)
        allWritten = product.writeFactoryPreset (dataFolder, factoryCategoryFolder, preset.fileName, makeFactoryPresetState (preset))
                     && allWritten;
    return allWritten;
}
} // namespace quillon
