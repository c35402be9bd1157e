#pragma once

#include "LumenoParameters.h"

#include <PresetProduct.h>
#include <juce_core/juce_core.h>

#include <array>

namespace lumeno
{
/** Lumeno's preset settings, from its identity. Every preset file has the header: no headerless
    file is accepted. */
harvelin::presets::PresetProduct presetProduct();

/** One factory preset: where it lies below the factory folder and its eighteen values in their
    units (Hz, cents, 0..1 for the "%" rows, dB, ms; Trig Solo 0). */
struct FactoryPreset
{
    const char* categoryFolder; // "01_General": ordering prefix, "_", display name
    const char* fileStem;       // "01_Default": ordering prefix, "_", display name
    std::array<float, numParameters> values;
};

/** The factory presets in bank order; the first is "Default" in "General", the table defaults,
    which the processor selects at construction. */
extern const std::array<FactoryPreset, 7> factoryPresets;

/** The preset's 81-byte preset-mode state: the state header (0x00010000, version 6), the
    eighteen normalised values as little-endian float32 and a lock byte of 0. */
juce::MemoryBlock makeFactoryPresetState (const FactoryPreset& preset);

/** Writes every factory preset file (header and state) to
    dataFolder/"Factory Presets"/<category>/<stem>.lumenopreset, creating folders as needed.
    False when a file could not be written. */
bool writeFactoryPresets (const juce::File& dataFolder);
} // namespace lumeno
