#include "LumenoFactoryPresets.h"

#include <LumenoIdentity.h>

namespace lumeno
{
harvelin::presets::PresetProduct presetProduct()
{
    return harvelin::presets::PresetProduct::make (identity::dataFolderName, identity::appGroupId, identity::presetExtension,
                                                   identity::pluginCode, harvelin::presets::PresetFileFormat::noRawState);
}

// Values in table order: trig frequency Hz, trig width cents, trig floor, trig level dB, solo,
// oscillator attack ms, release ms, frequency Hz, pitch drop, low cut Hz, gain dB, noise attack
// ms, release ms, low cut Hz, high cut Hz, stereo width, gain dB, output gain dB.
const std::array<FactoryPreset, 7> factoryPresets { {
    { "01_General", "01_Default",     { 400.0f, 800.0f, 0.0f, 0.0f, 0.0f, 5.0f, 260.0f, 70.0f, 0.45f, 20.0f, 0.0f, 5.0f, 50.0f, 20.0f, 20000.0f, 1.0f, 0.0f, 0.0f } },
    { "01_General", "02_Gentle Lift", { 400.0f, 1200.0f, 0.3f, -3.0f, 0.0f, 5.0f, 200.0f, 65.0f, 0.4f, 25.0f, -9.0f, 3.0f, 40.0f, 300.0f, 12000.0f, 0.8f, -15.0f, 0.0f } },
    { "02_Kick", "01_Sub Thump",      { 70.0f, 1200.0f, 0.35f, 0.0f, 0.0f, 4.0f, 420.0f, 52.0f, 0.35f, 20.0f, -3.0f, 2.0f, 20.0f, 2000.0f, 14000.0f, 0.3f, -80.0f, 0.0f } },
    { "02_Kick", "02_Punch Click",    { 90.0f, 1500.0f, 0.4f, 0.0f, 0.0f, 2.0f, 180.0f, 65.0f, 0.5f, 30.0f, -6.0f, 1.0f, 15.0f, 3000.0f, 16000.0f, 0.5f, -8.0f, 0.0f } },
    { "03_Snare", "01_Body Boost",    { 220.0f, 1000.0f, 0.4f, 0.0f, 0.0f, 3.0f, 140.0f, 185.0f, 0.2f, 90.0f, -6.0f, 2.0f, 110.0f, 800.0f, 11000.0f, 1.0f, -6.0f, 0.0f } },
    { "03_Snare", "02_Crisp Snap",    { 250.0f, 1400.0f, 0.45f, 2.0f, 0.0f, 1.0f, 60.0f, 200.0f, 0.15f, 120.0f, -20.0f, 1.0f, 70.0f, 2500.0f, 16000.0f, 1.0f, -2.0f, -1.0f } },
    { "04_Toms", "01_Round Toms",     { 120.0f, 900.0f, 0.3f, 0.0f, 0.0f, 6.0f, 500.0f, 95.0f, 0.3f, 40.0f, -4.0f, 4.0f, 60.0f, 500.0f, 8000.0f, 0.6f, -18.0f, 0.0f } },
} };

juce::MemoryBlock makeFactoryPresetState (const FactoryPreset& preset)
{
    juce::MemoryBlock state;
    juce::MemoryOutputStream out (state, false);
    out.writeInt (0x00010000);
    out.writeInt (6);
    // Values are stored by position, so each list in the table must follow the parameter order.
    // Sub Thump's 420 ms release becomes sqrt ((420 - 1) / 999) = 0.6476.
    for (int index = 0; index < numParameters; ++index)
        out.writeFloat (saneNormalisedValue (index, normalisedFromReal (index, preset.values[(size_t) index])));
    out.writeByte (0);
    // The stream may grow the block beyond what it has written; flushing trims it to 4 + 4 + 18 *
    // 4 + 1 = 81 bytes before it is returned.
    out.flush();
    return state;
}

bool writeFactoryPresets (const juce::File& dataFolder)
{
    const auto product = presetProduct();
    bool allWritten = true;
    for (const auto& preset : factoryPresets)
        allWritten = product.writeFactoryPreset (dataFolder, preset.categoryFolder, preset.fileStem, makeFactoryPresetState (preset))
                     && allWritten;
    return allWritten;
}
} // namespace lumeno
