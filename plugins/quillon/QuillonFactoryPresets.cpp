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
// crossbleed, EQ 1-4 dB (60, 400, 2000, 7500 Hz), noise type, noise level dB, head tilt.
const std::array<FactoryPreset, 7> factoryPresets { {
    // The table defaults.
    { "00_QUILLON", "default", { 0.0f, 0.0f, 1.0f, 1.0f, 0.7f, 0.7f, noHiss, chromeTape, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
    // A pocket player on the move: a little flutter, soft top end, some hiss.
    { "01_Freestyle", "freestyle", { 2.0f, -2.0f, 1.0f, 0.8f, 0.55f, 0.6f, lowHiss, normalTape, 0.1f, 2.0f, 0.5f, -1.0f, -4.0f, 1.0f, -3.0f, 0.0f } },
    // A clean deck on metal tape: steady, bright and quiet.
    { "02_High Fidelity", "high_fidelity", { 0.0f, 0.0f, 1.0f, 1.0f, 0.9f, 0.9f, noHiss, metalTape, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f } },
    // A tired, much-copied tape: worn heads, wow, crosstalk and plenty of hiss.
    { "03_LAC", "LAC", { 0.0f, 0.0f, 1.0f, 0.6f, 0.35f, 0.4f, highHiss, normalTape, 0.3f, -3.0f, 1.0f, -2.0f, -6.0f, 0.0f, 0.0f, -0.05f } },
    // Warm chrome driven a little harder, the lows lifted.
    { "04_Palmers", "palmers", { 4.0f, -4.0f, 1.0f, 0.97f, 0.7f, 0.75f, lowHiss, chromeTape, 0.05f, 2.0f, 0.5f, 0.0f, -1.0f, 1.0f, -6.0f, 0.0f } },
    // A four-track recorder pushed into saturation.
    { "05_Portapro", "portapro", { 6.0f, -5.0f, 1.0f, 0.92f, 0.6f, 0.65f, lowHiss, normalTape, 0.15f, 1.5f, 1.0f, 0.0f, -2.0f, 1.0f, -3.0f, 0.02f } },
    // Tape glue in parallel with the dry track.
    { "06_Track 1", "track1", { 2.0f, -2.0f, 0.6f, 1.0f, 0.8f, 0.8f, noHiss, chromeTape, 0.0f, 0.5f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f } },
} };

juce::MemoryBlock makeFactoryPresetState (const FactoryPreset& preset)
{
    juce::MemoryBlock state;
    for (int index = 0; index < numParameters; ++index)
    {
        const auto& row = parameterTable[static_cast<size_t> (index)];
        // Switch entries are already normalised positions (metal is 0.2), so they skip the unit
        // conversion the other entries need.
        const float value = (index == noiseIndex || index == tapeIndex)
                                ? preset.values[static_cast<size_t> (index)]
                                : row.convertTo0to1 (preset.values[static_cast<size_t> (index)]);
        std::uint32_t word = 0;
        const float normalised = saneNormalisedValue (index, value);
        std::memcpy (&word, &normalised, sizeof (word));
        // Must match the byte order of the processor's appendLittleEndian, or presets would load
        // with wrong values.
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

bool writeFactoryPresetStates (const juce::File& folder)
{
    if (! folder.createDirectory())
        return false;
    bool allWritten = true;
    for (const auto& preset : factoryPresets)
    {
        const auto state = makeFactoryPresetState (preset);
        allWritten = folder.getChildFile (juce::String (preset.stateName) + ".qul").replaceWithData (state.getData(), state.getSize())
                     && allWritten;
    }
    return allWritten;
}
} // namespace quillon
