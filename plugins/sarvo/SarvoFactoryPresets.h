#pragma once

#include "SarvoFactoryPresetTable.h"

#include <PresetProduct.h>

namespace sarvo
{
/** Sarvo's preset settings, from its identity. A headerless file is accepted when it is one
    state: the 13 values as float32, 52 bytes. */
harvelin::presets::PresetProduct presetProduct();

/** Writes every factory preset as a preset file (header + 52-byte state) to
    dataFolder/"Factory Presets"/<category>/<stem>.sarvopreset, creating folders as needed.
    Returns false when a file could not be written. */
bool writeFactoryPresets (const juce::File& dataFolder);
} // namespace sarvo
