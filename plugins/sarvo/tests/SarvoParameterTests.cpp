/*
 * Pins down the parameter table and the conversions around it: identifiers, defaults, the link
 * switches, host texts in both directions and the clean-up of bad values. The link tests build a
 * full set of thirteen values with valuesWith and compare computeLinkedValues with the same
 * formulas worked out in double precision. The text tests go through hostParameterText and
 * parseHostParameterText as a pair, so a change to one format usually has to be matched in the
 * other.
 */
#include "SarvoParameters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sarvo
{
namespace
{
TEST (SarvoParameters, IdentifiersAreTheIndexFollowedByTheName)
{
    EXPECT_EQ (parameterIdentifier (0), "0Input Gain");
    EXPECT_EQ (parameterIdentifier (6), "6Sample Rate");
    EXPECT_EQ (parameterIdentifier (8), "8LP (pre)");
    EXPECT_EQ (parameterIdentifier (12), "12RES BC lnk");
    // 13 equals numParameters, so this asks for the row just past the end of the table.
    EXPECT_EQ (parameterIdentifier (13), "");
}

TEST (SarvoParameters, NormalisedDefaultsComeFromTheTable)
{
    const float expected[numParameters] = { 0.5f, 0.5f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f };
    for (int i = 0; i < numParameters; ++i)
        EXPECT_FLOAT_EQ (defaultNormalisedValue (i), expected[i]) << i;
}

std::array<float, numParameters> valuesWith (float depthKnob, float saturation, float rateKnob, float jitter,
                                             bool resamplerLink, bool bitcrusherLink, bool rateLink)
{
    // Rows that play no part in the links hold their defaults; a switch is written as 1 or 0,
    // clear of the 0.5 threshold.
    std::array<float, numParameters> p { 0.5f, 0.5f, 1.0f, 1.0f, depthKnob, saturation, rateKnob, jitter, 0.5f, 0.0f,
                                         resamplerLink ? 1.0f : 0.0f, bitcrusherLink ? 1.0f : 0.0f, rateLink ? 1.0f : 0.0f };
    return p;
}

TEST (SarvoParameters, LinkSwitchesTieTheKnobsTogether)
{
    struct Case { const char* what; float depthKnob, saturation, rateKnob, jitter; bool l10, l11, l12; };
    const Case cases[] = {
        { "no links", 0.7f, 0.3f, 0.6f, 0.2f, false, false, false },
        { "saturation follows the depth", 0.7f, 0.3f, 0.6f, 0.2f, false, true, false },
        { "rate follows the depth", 0.7f, 0.3f, 0.6f, 0.2f, false, false, true },
        { "jitter follows the rate", 0.7f, 0.3f, 0.6f, 0.2f, true, false, false },
        { "jitter follows the linked rate", 0.7f, 0.3f, 0.6f, 0.2f, true, false, true },
        { "all links at full depth", 1.0f, 0.3f, 0.2f, 0.9f, true, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto linked = computeLinkedValues (valuesWith (c.depthKnob, c.saturation, c.rateKnob, c.jitter, c.l10, c.l11, c.l12));

        // For knob 0.7 the depth is 0.49, the linked saturation 0.51^2 = 0.260 and the linked rate
        // 0.49^3 = 0.118. The order counts: jitter uses the rate after its link, so with both
        // links on it is about 0.135, against 0.274 from the rate knob at 0.6.
        const double depth = (double) c.depthKnob * c.depthKnob;
        const double saturation = c.l11 ? (1.0 - depth) * (1.0 - depth) : c.saturation;
        const double rate = c.l12 ? depth * depth * depth : std::pow ((double) c.rateKnob, 5.0);
        const double jitter = c.l10 ? std::pow (1.0 - rate, 16.0) : c.jitter;

        EXPECT_NEAR (linked.depth, depth, 1.0e-6);
        EXPECT_NEAR (linked.saturation, saturation, 1.0e-6);
        EXPECT_NEAR (linked.rateFactor, rate, 1.0e-6);
        EXPECT_NEAR (linked.jitter, jitter, 1.0e-6);
    }

    // Exact comparison works here because depth 1 makes each formula come out at exactly 0 or 1.
    // The knob values 0.3, 0.2 and 0.9 must leave no trace.
    const auto full = computeLinkedValues (valuesWith (1.0f, 0.3f, 0.2f, 0.9f, true, true, true));
    EXPECT_EQ (full.rateFactor, 1.0f);
    EXPECT_EQ (full.jitter, 0.0f);
    EXPECT_EQ (full.saturation, 0.0f);
}

TEST (SarvoParameters, LinksSwitchAboveOneHalf)
{
    auto p = valuesWith (0.5f, 0.3f, 0.6f, 0.2f, false, false, false);
    // Exactly one half still counts as off, so the knob's own 0.3 remains. Just above it, depth
    // 0.5^2 = 0.25 gives 0.75^2 = 0.5625.
    p[bitcrusherLinkIndex] = 0.5f;
    EXPECT_FLOAT_EQ (computeLinkedValues (p).saturation, 0.3f);
    p[bitcrusherLinkIndex] = 0.51f;
    EXPECT_FLOAT_EQ (computeLinkedValues (p).saturation, (1.0f - 0.25f) * (1.0f - 0.25f));
}

TEST (SarvoParameters, HostTextsShowTheUnits)
{
    EXPECT_EQ (hostParameterText (outputGainIndex, 0.5f), "0.00 dB");
    EXPECT_EQ (hostParameterText (inputGainIndex, 0.0f), "-24.0 dB");
    EXPECT_EQ (hostParameterText (mixIndex, 1.0f), "100%");
    EXPECT_EQ (hostParameterText (sampleRateIndex, 1.0f), "96000 Hz");
    // log2 of 8388609.5 levels is 23.0; adding 0.344 and the 0.7 that applies above 22 bits gives
    // 24.04, shown as 24.0. At the other end log2 (6.30) + 0.344 is 3.000.
    EXPECT_EQ (hostParameterText (bitDepthIndex, 1.0f), "24.0 bits");
    EXPECT_EQ (hostParameterText (bitDepthIndex, 0.0f), "3.000 bits");
}

TEST (SarvoParameters, HostTextsParseBackToTheirValues)
{
    for (int index = 0; index < numParameters; ++index)
        for (const float v : { 0.0f, 0.25f, 0.5f, 0.8f, 1.0f })
        {
            // Text is compared with text, not parsed with v, because the rounding in the text
            // loses digits.
            const float parsed = parseHostParameterText (index, hostParameterText (index, v));
            // The texts are rounded; they must land near the value they show.
            EXPECT_EQ (hostParameterText (index, parsed), hostParameterText (index, v)) << index << " at " << v;
        }
    // Mix defaults to 1, so this tells the fallback apart from a parse that merely yields 0.
    EXPECT_FLOAT_EQ (parseHostParameterText (mixIndex, "no number"), defaultNormalisedValue (mixIndex));
}

TEST (SarvoParameters, SaneValuesAreFiniteAndInRange)
{
    // Mix is used for NaN because its default of 1 cannot be mistaken for a plain 0. Jitter
    // defaults to 0, so the 1 expected for an input of 3 can only come from clamping.
    EXPECT_EQ (saneNormalisedValue (mixIndex, std::nanf ("")), 1.0f);
    EXPECT_EQ (saneNormalisedValue (jitterIndex, -3.0f), 0.0f);
    EXPECT_EQ (saneNormalisedValue (jitterIndex, 3.0f), 1.0f);
}
} // namespace
} // namespace sarvo
