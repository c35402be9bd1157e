#pragma once

#include <dsp/ParameterDefinition.h>

#include <juce_core/juce_core.h>

#include <array>

namespace sarvo
{
/** Row indices of the parameter table; the parameter index equals the row. */
enum ParameterIndex
{
    inputGainIndex = 0,
    outputGainIndex = 1,
    mixIndex = 2,
    powerIndex = 3,
    bitDepthIndex = 4,
    saturationIndex = 5,
    sampleRateIndex = 6,
    jitterIndex = 7,
    preFilterIndex = 8,
    postFilterIndex = 9,
    resamplerLinkIndex = 10,
    bitcrusherLinkIndex = 11,
    rateFromDepthLinkIndex = 12,
    numParameters = 13
};

/** The parameter table: thirteen continuous rows; every host parameter spans 0..1 with the
    normalised default convertTo0to1 (default). The name doubles as the description. */
extern const std::array<harvelin::dsp::ParameterDefinition, numParameters> parameterTable;

/** "0Input Gain" ... "12RES BC lnk": the row index in decimal followed by the name. */
juce::String parameterIdentifier (int index);

/** The normalised default of a row. */
float defaultNormalisedValue (int index);

/** A normalised value fit for the engine: a non-finite value gives the row's default, anything
    else is clamped to 0..1. */
float saneNormalisedValue (int index, float value) noexcept;

/** The values in effect after the three link switches, from the thirteen normalised values:
    depth (the square of Bit Depth, 0..1), saturation (0..1), the rate factor (0..1; the rate in
    Hz is 250 + 95750 * factor) and the jitter (0..1).

      depth = P4^2, saturation = P5, rate = P6^5, jitter = P7;
      Bitcrusher Lnk above 0.5: saturation = (1 - depth)^2;
      RES BC lnk above 0.5:     rate = depth^3;
      Resampler Lnk above 0.5:  jitter = (1 - rate)^16, with the rate after the line above. */
struct LinkedValues
{
    float depth = 1.0f;
    float saturation = 0.0f;
    float rateFactor = 1.0f;
    float jitter = 0.0f;
};

LinkedValues computeLinkedValues (const std::array<float, numParameters>& normalised) noexcept;

/** The reduced sample rate in Hz for a rate factor 0..1: 250 + 95750 * factor. */
inline float reducedRateFromFactor (float factor) noexcept { return 250.0f + 95750.0f * factor; }

/** The crusher's exponent for a saturation 0..1: 1 - 0.6 * saturation. */
inline float crusherExponentFromSaturation (float saturation) noexcept { return 1.0f - 0.6f * saturation; }

/** The bits the Bit Depth knob stands for at normalised value v, as the read-out shows them:
    log2 of the crusher's levels plus 0.344, and 0.7 more above 22 bits (24.0 at 1, 3.0 at 0). */
double bitsFromBitDepth (float v) noexcept;

/** The number of bits bitsFromBitDepth gives, with 3 decimals below 5 bits, 2 below 10 and 1
    above ("3.000" at 0, "4.635" at 0.5, "24.0" at 1). */
juce::String bitDepthText (float v);

/** The text a host shows for a parameter value: "0.00 dB" for the gains, "96000 Hz" for the
    sample rate, "24.0" bits for the bit depth, "100%" for the other rows. */
juce::String hostParameterText (int index, float normalisedValue);

/** The normalised value of a text typed into a host (the inverse of hostParameterText), clamped
    to 0..1; a text that holds no number gives the row's default. */
float parseHostParameterText (int index, const juce::String& text);
} // namespace sarvo
