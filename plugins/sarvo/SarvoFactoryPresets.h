#pragma once

#include "SarvoParameters.h"

#include <PresetProduct.h>
#include <juce_core/juce_core.h>

#include <array>

namespace sarvo
{
/** Sarvo's preset settings, from its identity. A headerless file is accepted when it is one
    state: the 13 values as float32, 52 bytes. */
harvelin::presets::PresetProduct presetProduct();

/** One factory preset: where it lies below the factory folder and its preset-mode state (the
    13 normalised values with Bit Depth squared and Sample Rate to the fifth power). */
struct FactoryPreset
{
    const char* categoryFolder; // "01_General": ordering prefix, "_", display name
    const char* fileStem;       // "01_Default": ordering prefix, "_", display name
    std::array<float, numParameters> state;
};

/** The 28 factory presets in bank order; the first is "Default" in "General", whose state is
    the built-in default state. */
extern const std::array<FactoryPreset, 28> factoryPresets;

/** Writes every factory preset as a preset file (header + 52-byte state) to
    dataFolder/"Factory Presets"/<category>/<stem>.sarvopreset, creating folders as needed.
    Returns false when a file could not be written. */
bool writeFactoryPresets (const juce::File& dataFolder);
} // namespace sarvo
