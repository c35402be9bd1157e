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

/** One factory preset: its file name (ordering prefix, "_", display name), the name of its
    embedded state file in the editor's resources (stateName + ".qul") and the sixteen parameter
    values in their units (dB, 0..1 shares, -1..1 tilt; the two switches as their normalised
    switch positions). */
struct FactoryPreset
{
    const char* fileName;
    const char* stateName;
    std::array<float, numParameters> values;
};

/** The factory category folder below "Factory Presets"; its display name is "Factory Presets",
    the category the processor selects its default from. */
inline constexpr const char* factoryCategoryFolder = "01_Factory Presets";

/** The display name of the default factory preset, selected at construction. */
inline constexpr const char* defaultPresetName = "QUILLON";

/** Quillon's factory presets; the first is the default ("QUILLON", the table defaults, embedded
    as "default.qul"). */
extern const std::array<FactoryPreset, 7> factoryPresets;

/** The preset's 64-byte preset-mode state: the sixteen normalised values as little-endian
    float32, as QuillonAudioProcessor::writeState writes it in preset mode. */
juce::MemoryBlock makeFactoryPresetState (const FactoryPreset& preset);

/** Writes every factory preset file (header and state) below dataFolder, as
    dataFolder/"Factory Presets"/<category folder>/<file name>.qulpreset. False when a file
    could not be written. */
bool writeFactoryPresets (const juce::File& dataFolder);

/** Writes every factory preset's bare 64-byte state as folder/<state name>.qul, the files the
    editor embeds, so embedded and installed presets come from this one table. False when a
    file could not be written. */
bool writeFactoryPresetStates (const juce::File& folder);
} // namespace quillon
