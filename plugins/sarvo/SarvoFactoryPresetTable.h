#pragma once

// Sarvo's factory presets as data: the one table from which both the installed preset files and
// the states embedded in the product's resource table are written, so the two never differ.

#include "SarvoParameters.h"

#include <juce_core/juce_core.h>

#include <array>

namespace sarvo
{
/** One factory preset: where it lies below the factory folder and its preset-mode state (the
    13 normalised values with Bit Depth squared and Sample Rate to the fifth power). */
struct FactoryPreset
{
    const char* categoryFolder; // "01_General": ordering prefix, "_", display name
    const char* fileStem;       // "01_Default": ordering prefix, "_", display name
    std::array<float, numParameters> state;
};

/** The 28 factory presets in bank order; the first is "Default" in "General", the state every
    new instance starts from. */
extern const std::array<FactoryPreset, 28> factoryPresets;

/** The preset's 52-byte preset-mode state: its 13 values as little-endian float32. */
juce::MemoryBlock presetState (const FactoryPreset& preset);

/** The file name under which a preset's state is embedded: "_", the two-digit bank of its
    category, "_", its file stem with blanks as "_", and ".svp" ("_01_01_Default.svp", found in
    the resource table as "_01_01_Default_svp"). */
juce::String embeddedPresetFileName (const FactoryPreset& preset);
} // namespace sarvo
