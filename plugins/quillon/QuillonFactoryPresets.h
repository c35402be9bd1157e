#pragma once

#include "QuillonParameters.h"

#include <PresetProduct.h>
#include <juce_core/juce_core.h>

#include <array>

namespace quillon
{
/** Quillon's preset settings, from its identity. A headerless file is accepted when it is one
    state: the 16 values as float32, 64 bytes. */
harvelin::presets::PresetProduct presetProduct();

/** One factory preset: its file name (ordering prefix, "_", display name) and the sixteen
    parameter values in their units (dB, 0..1 shares, -1..1 tilt; the two switches as their
    normalised switch positions). */
struct FactoryPreset
{
    const char* fileName;
    std::array<float, numParameters> values;
};

/** The factory category folder below "Factory Presets"; its display name is "Factory Presets",
    the category the processor selects its default from. */
inline constexpr const char* factoryCategoryFolder = "01_Factory Presets";

/** The display name of the default factory preset, selected at construction. */
inline constexpr const char* defaultPresetName = "QUILLON";

/** Quillon's factory presets; the first is the default ("QUILLON", the table defaults). */
extern const std::array<FactoryPreset, 6> factoryPresets;

/** The preset's 64-byte preset-mode state: the sixteen normalised values as little-endian
    float32, as QuillonAudioProcessor::writeState writes it in preset mode. */
juce::MemoryBlock makeFactoryPresetState (const FactoryPreset& preset);

/** Writes every factory preset file (header and state) below dataFolder, as
    dataFolder/"Factory Presets"/<category folder>/<file name>.qulpreset. False when a file
    could not be written. */
bool writeFactoryPresets (const juce::File& dataFolder);
} // namespace quillon
