#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nimbel
{

/** The processor's host state: what the host stores in a project and a preset file carries
    behind its header.

    Layout, little-endian, 166 bytes:
        0     1   learned flag (1 when a profile has been learned and is applied)
        1    64   16 float32 profile values in dB, in band-group order (value i is band
                  4 * (i % 4) + i / 4)
       65    60   15 float32 crossover frequencies in Hz
      125    36   9 float32 normalised values of the parameters Threshold ... Learn
      161     1   reserved flag (0 or 1)
      162     4   float32 normalised value of Gain

    States written before Gain existed end after the reserved flag (162 bytes). */
struct NimbelHostState
{
    static constexpr int numProfileValues = 16;
    static constexpr int numCrossovers = 15;
    static constexpr int numLeadingParameters = 9; // Threshold ... Learn
    static constexpr std::size_t sizeWithoutGain = 162;
    static constexpr std::size_t size = 166;

    /** Normalised default of Gain (0 dB), taken when a state has no byte left for it. */
    static constexpr float defaultGain = 0.5f;

    /** Profile values are limited to this magnitude in dB (learning gives -100 and above). */
    static constexpr float profileLimitDb = 200.0f;

    bool learned = false;
    std::array<float, numProfileValues> profile {};
    std::array<float, numCrossovers> crossovers {};
    std::array<float, numLeadingParameters> parameters {};
    bool reserved = false;
    float gain = defaultGain;

    /** The 166-byte blob. */
    std::vector<std::uint8_t> write() const;

    /** Reads a blob of any length (a null blob or a size of 0 or less reads as empty); never
        reads past its end.

        A value the blob does not hold completely reads as 0. A parameter value that is not a
        finite number gives the parameter's default; a profile value or crossover frequency that
        is not finite reads as 0. Gain takes its default when no byte remains for it (162-byte
        and shorter states). Normalised values are clamped to 0..1 and profile values to
        +-profileLimitDb; any non-zero reserved byte reads as 1. */
    static NimbelHostState read (const void* data, int numBytes);
};

} // namespace nimbel
