/*
 * Holds the factory presets as constant data and turns a row into the bytes and the file name it
 * is stored under. Each row lists its values in parameter index order, already in preset form, so
 * the first row's 0.228012964 stands for 250 + 95750 * 0.228012964, about 22082 Hz. Row order
 * counts as well: the program that writes the embedded states compares the build's list of names
 * with the table position by position.
 */
#include "SarvoFactoryPresetTable.h"

#include <cstdint>
#include <cstring>

namespace sarvo
{
// Columns: input gain, output gain, mix, power, depth (Bit Depth squared), saturation,
// rate factor (Sample Rate to the fifth: 250 + 95750 * factor Hz), jitter, LP (pre), LP (post),
// Resampler Lnk, Bitcrusher Lnk, RES BC lnk.
const std::array<FactoryPreset, 28> factoryPresets { {
    { "01_General", "01_Default",            { 0.5f, 0.5f, 1.0f, 1.0f, 0.596133471f, 0.0f, 0.228012964f, 0.101612888f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f } },
    { "01_General", "02_Blast to the past",  { 0.5f, 0.5f, 1.0f, 1.0f, 0.62f, 0.1f, 0.27f, 0.05f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f } },
    { "01_General", "03_Calling Neo",        { 0.55f, 0.5f, 1.0f, 1.0f, 0.42f, 0.2f, 0.081f, 0.15f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f } },
    { "01_General", "04_Fattener",           { 0.6f, 0.45f, 0.6f, 1.0f, 0.8f, 0.7f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
    { "01_General", "05_Gentle crisp",       { 0.5f, 0.5f, 0.5f, 1.0f, 0.7f, 0.15f, 0.46f, 0.05f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f } },
    { "01_General", "06_Synth lead spice",   { 0.55f, 0.48f, 0.7f, 1.0f, 0.5f, 0.3f, 0.2f, 0.1f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f } },
    { "01_General", "07_The Drop 1",         { 0.5f, 0.5f, 1.0f, 1.0f, 0.5f, 0.0f, 0.05f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f } },
    { "01_General", "08_The Drop 2",         { 0.5f, 0.5f, 1.0f, 1.0f, 0.4f, 0.0f, 0.02f, 0.0f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f } },
    { "01_General", "09_The Drop 3",         { 0.5f, 0.5f, 1.0f, 1.0f, 0.3f, 0.0f, 0.008f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f } },
    { "01_General", "10_Vocal whisper",      { 0.5f, 0.5f, 0.35f, 1.0f, 0.45f, 0.25f, 0.15f, 0.4f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f } },

    { "02_Vintage", "01_80s sampler",        { 0.5f, 0.5f, 1.0f, 1.0f, 0.6f, 0.0f, 0.285f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f } },
    { "02_Vintage", "02_90s sampler",        { 0.5f, 0.5f, 1.0f, 1.0f, 0.75f, 0.0f, 0.33f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f } },
    { "02_Vintage", "03_A500 1",             { 0.5f, 0.5f, 1.0f, 1.0f, 0.43f, 0.0f, 0.298f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f } },
    { "02_Vintage", "04_A500 2",             { 0.5f, 0.5f, 1.0f, 1.0f, 0.43f, 0.0f, 0.169f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f } },
    { "02_Vintage", "05_C64 1",              { 0.5f, 0.5f, 1.0f, 1.0f, 0.25f, 0.1f, 0.081f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f } },
    { "02_Vintage", "06_C64 2",              { 0.55f, 0.5f, 1.0f, 1.0f, 0.22f, 0.2f, 0.045f, 0.05f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f } },
    { "02_Vintage", "07_SNES",               { 0.5f, 0.5f, 1.0f, 1.0f, 0.6f, 0.0f, 0.332f, 0.0f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f } },
    { "02_Vintage", "08_Sound Blaster 1",    { 0.5f, 0.5f, 1.0f, 1.0f, 0.43f, 0.0f, 0.228f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f } },
    { "02_Vintage", "09_Sound Blaster 2",    { 0.5f, 0.5f, 1.0f, 1.0f, 0.43f, 0.0f, 0.1125f, 0.02f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f } },

    { "04_Saturation", "01_Gentle saturation", { 0.55f, 0.47f, 1.0f, 1.0f, 1.0f, 0.35f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
    { "04_Saturation", "02_Heavy saturation",  { 0.65f, 0.4f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
    { "04_Saturation", "03_Glowing",           { 0.58f, 0.45f, 0.8f, 1.0f, 0.85f, 0.6f, 0.6f, 0.05f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f } },
    { "04_Saturation", "04_Bitless",           { 0.5f, 0.5f, 1.0f, 1.0f, 0.2f, 0.0f, 1.0f, 0.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.0f } },
    { "04_Saturation", "05_WarmWurst",         { 0.6f, 0.45f, 0.9f, 1.0f, 0.7f, 0.8f, 0.4f, 0.1f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f } },

    { "05_Extreme", "01_Analogue Modem",     { 0.5f, 0.5f, 1.0f, 1.0f, 0.3f, 0.3f, 0.03f, 0.5f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f } },
    { "05_Extreme", "02_Headache",           { 0.6f, 0.45f, 1.0f, 1.0f, 0.25f, 0.5f, 0.01f, 0.8f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f } },
    { "05_Extreme", "03_Pain",               { 0.7f, 0.4f, 1.0f, 1.0f, 0.15f, 0.9f, 0.004f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f } },
    { "05_Extreme", "04_WAT",                { 0.5f, 0.5f, 1.0f, 1.0f, 0.35f, 0.2f, 0.02f, 0.3f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f } },
} };

// The block has no header, and the parameter index alone fixes the place of a value: index i
// starts at byte 4 * i, so Bit Depth (4) lies at 16 and Sample Rate (6) at 24. Reordering the
// parameters would change the meaning of states already written.
juce::MemoryBlock presetState (const FactoryPreset& preset)
{
    juce::MemoryBlock block;
    for (const float value : preset.state)
    {
        // Copies the bit pattern, not the number: 0.5f becomes 0x3F000000, where a numeric
        // conversion would give 0. Going through memcpy also avoids reading a float through an
        // integer pointer, which the language does not allow.
        std::uint32_t word = 0;
        std::memcpy (&word, &value, sizeof (word));
        // Does nothing on a little-endian machine and reverses the bytes on a big-endian one, so
        // 0.5f is stored as 00 00 00 3F on both.
        const std::uint32_t littleEndian = juce::ByteOrder::swapIfBigEndian (word);
        block.append (&littleEndian, sizeof (littleEndian));
    }
    return block;
}

// The bank comes from the category and the number within the bank from the stem: "02_Vintage" with
// "08_Sound Blaster 1" gives "_02_08_Sound_Blaster_1.svp".
juce::String embeddedPresetFileName (const FactoryPreset& preset)
{
    // Takes the first two characters as they are, so a category folder has to begin with a
    // two-digit prefix; "5_Extreme" would give "5_" and a doubled underscore.
    const juce::String bank = juce::String (preset.categoryFolder).substring (0, 2);
    // Only blanks are replaced; case and other characters stay. The embedding program compares
    // this name exactly, so renaming a stem means changing the build's list too.
    return "_" + bank + "_" + juce::String (preset.fileStem).replaceCharacter (' ', '_') + ".svp";
}
} // namespace sarvo
