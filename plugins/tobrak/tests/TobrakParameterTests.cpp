// Tobrak's parameter table, its mappings to the engine and the value texts.

#include "TobrakAudioProcessor.h"
#include "TobrakParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace tobrak
{
TEST (TobrakParameters, TableGivesFiveHostParametersInOrder)
{
    using Kind = harvelin::dsp::ParameterKind;
    struct Row { const char* identifier; const char* name; float defaultValue; std::int32_t kind; };
    // Position matters: the loop uses one index for these rows, parameterTable and the processor's
    // list, so moving a parameter means moving its row here too. Each identifier is the index
    // followed by the name, as in "3Output Gain".
    const Row rows[] = { { "0Level", "Level", 0.3f, Kind::continuous }, { "1Bite", "Bite", 0.3333f, Kind::continuous },
                         { "2Range", "Range", 0.4f, Kind::continuous }, { "3Output Gain", "Output Gain", 1.0f, Kind::continuous },
                         { "4Bypass", "Bypass", 0.0f, Kind::onOff } };

    TobrakAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // An ASSERT rather than an EXPECT, because the loop below indexes the list up to numParameters
    // and must not run on a shorter one.
    ASSERT_EQ (parameters.size(), numParameters);

    for (int i = 0; i < numParameters; ++i)
    {
        SCOPED_TRACE (rows[i].name);
        const auto& row = parameterTable[(size_t) i];
        EXPECT_EQ (row.index, i);
        EXPECT_EQ (row.kind, rows[i].kind);
        EXPECT_STREQ (row.unit, "%");
        EXPECT_STREQ (row.description, row.name);
        EXPECT_EQ (row.choices, nullptr);

        // The switch row must pass this cast too. Values and steps are read through parameters[i],
        // since AudioParameterFloat makes its overrides of getValue, getDefaultValue and
        // getNumSteps private.
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), rows[i].identifier);
        EXPECT_EQ (parameter->getName (100), rows[i].name);
        EXPECT_EQ (parameter->getLabel(), "");
        EXPECT_EQ (parameter->getParameterIndex(), i);
        EXPECT_FLOAT_EQ (parameters[i]->getDefaultValue(), rows[i].defaultValue);
        EXPECT_FLOAT_EQ (parameters[i]->getValue(), rows[i].defaultValue);
        // A range of 0 to 1 with no interval and a skew of 1 makes the plain and the normalised
        // value the same number, so no conversion is needed and no value is snapped.
        EXPECT_EQ (parameter->range.start, 0.0f);
        EXPECT_EQ (parameter->range.end, 1.0f);
        EXPECT_EQ (parameter->range.interval, 0.0f);
        EXPECT_EQ (parameter->range.skew, 1.0f);

        // Hosts see the on/off row as a switch of two steps, the others as continuous.
        const bool onOff = rows[i].kind == Kind::onOff;
        EXPECT_EQ (parameters[i]->isDiscrete(), onOff);
        EXPECT_EQ (parameters[i]->isBoolean(), onOff);
        if (onOff)
            EXPECT_EQ (parameters[i]->getNumSteps(), 2);
        else
            EXPECT_EQ (parameters[i]->getNumSteps(), juce::AudioProcessor::getDefaultNumParameterSteps());
    }
}

TEST (TobrakParameters, BypassSwitchKeepsTheValueItIsGivenAndReadsHalfAsOn)
{
    // The switch holds any normalised value, so a state saves what it was given; the engine and
    // the host's text read 0.5 and above as on.
    TobrakAudioProcessor processor;
    auto* bypass = processor.getParameters()[bypassIndex];

    // The first element fixes the pair type for the whole list; the bare braces after it rely on
    // that.
    for (const auto& [value, text] : { std::pair { 0.0f, "Off" }, { 0.3f, "Off" }, { 0.4999f, "Off" },
                                       { 0.5f, "On" }, { 0.7f, "On" }, { 1.0f, "On" } })
    {
        bypass->setValueNotifyingHost (value);
        // Exact equality is intended: 0.3 must come back as 0.3, not rounded to 0 or 1, although
        // its text is "Off".
        EXPECT_EQ (bypass->getValue(), value);
        EXPECT_EQ (bypass->getCurrentValueAsText(), text) << value;

        juce::MemoryBlock state;
        processor.getStateInformation (state);
        ASSERT_EQ (state.getSize(), (size_t) numParameters * 4);
        float saved = 0.0f;
        // The state holds one four-byte float per parameter in index order, so with five
        // parameters it is 20 bytes and the switch starts at byte 16. The copy avoids reading a
        // float through a pointer that may not be aligned for it.
        std::memcpy (&saved, static_cast<const char*> (state.getData()) + 4 * bypassIndex, sizeof (saved));
        EXPECT_EQ (saved, value);
    }
}

TEST (TobrakParameters, MappingsMatchTheirFormulas)
{
    for (float v : { 0.0f, 0.1f, 0.3f, 0.4f, 0.77f, 1.0f })
    {
        // The expected values are worked out in double: 0.4 to the power 1.5 is about 0.253,
        // giving a drive of about 6.32 and a frequency of about 327.7. The frequency gets the
        // wider tolerance because neighbouring floats just below 1000 are already about 6e-5
        // apart.
        EXPECT_NEAR (driveFromLevel (v), std::pow ((double) v, 1.5) * 25.0, 1.0e-5) << v;
        EXPECT_NEAR (frequencyFromRange (v), std::pow ((double) v, 1.5) * 900.0 + 100.0, 1.0e-3) << v;
        EXPECT_EQ (gainFromOutputGain (v), v);
    }
    EXPECT_EQ (driveFromLevel (1.0f), 25.0f);
    EXPECT_EQ (driveFromLevel (0.0f), 0.0f);
    EXPECT_EQ (frequencyFromRange (0.0f), 100.0f);
    EXPECT_EQ (frequencyFromRange (1.0f), 1000.0f);

    struct BiteCase { float value; double q; };
    // Bite selects one of three fixed q values instead of sweeping. The first step ends exactly at
    // 0.3, as 0.2999 still gives 0.3 and 0.3f gives 1.225; the second change is only pinned to lie
    // above 0.5 and no higher than 0.6. The default of 0.3333 falls in the middle step.
    for (const auto& c : { BiteCase { 0.0f, 0.3 }, BiteCase { 0.2999f, 0.3 }, BiteCase { 0.3f, 1.225 },
                           BiteCase { 0.3333f, 1.225 }, BiteCase { 0.5f, 1.225 }, BiteCase { 0.6f, 4.0 },
                           BiteCase { 0.6667f, 4.0 }, BiteCase { 1.0f, 4.0 } })
        EXPECT_NEAR (qFromBite (c.value), c.q, 1.0e-6) << c.value;

    for (const auto& [value, target] : { std::pair { 0.0f, 0.0f }, { 0.4999f, 0.0f }, { 0.5f, 1.0f }, { 1.0f, 1.0f } })
        EXPECT_EQ (bypassTarget (value), target) << value;
}

TEST (TobrakParameters, ValueTextsShowPercentOrDecibels)
{
    struct Case { int index; float value; const char* text; };
    // Gain texts are 20 * log10 (value) with three significant digits: 0.32 is -9.897 and shows as
    // -9.90, while 0.3 is -10.458 and shows as -10.5. A gain of 1e-5, which is -100 dB, already
    // reads as -inf. The switch gives "50%" here because On and Off come from the parameter's own
    // text, not from this function.
    const Case cases[] = {
        { outputGainIndex, 0.0f, "-inf dB" },     { outputGainIndex, 1.0e-5f, "-inf dB" },
        { outputGainIndex, 0.5f, "-6.02 dB" },    { outputGainIndex, 0.1f, "-20.0 dB" },
        { outputGainIndex, 1.0f, "0.00 dB" },     { outputGainIndex, 0.3f, "-10.5 dB" },
        { outputGainIndex, 0.32f, "-9.90 dB" },
        { levelIndex, 0.3f, "30%" },              { biteIndex, 0.3333f, "33%" },
        { rangeIndex, 1.0f, "100%" },             { bypassIndex, 0.5f, "50%" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (formatParameterText (c.index, c.value), c.text) << c.index << " at " << c.value;

    TobrakAudioProcessor processor;
    processor.getParameterAt (outputGainIndex).setValueNotifyingHost (0.5f);
    EXPECT_EQ (processor.getParameterValueText (outputGainIndex), "-6.02 dB");
    // Level was not touched, so this shows its default of 0.3.
    EXPECT_EQ (processor.getParameterValueText (levelIndex), "30%");
}

TEST (TobrakParameters, HostTextsRoundTrip)
{
    TobrakAudioProcessor processor;
    auto& bypass = processor.getParameterAt (bypassIndex);
    EXPECT_EQ (bypass.getText (0.0f, 100), "Off");
    EXPECT_EQ (bypass.getText (0.5f, 100), "On");
    EXPECT_EQ (bypass.getValueForText ("On"), 1.0f);
    EXPECT_EQ (bypass.getValueForText ("Off"), 0.0f);

    auto& gain = processor.getParameterAt (outputGainIndex);
    EXPECT_EQ (gain.getText (0.5f, 100), "-6.02 dB");
    // The text is rounded to two decimals, so parsing gives about 0.50003 rather than 0.5.
    EXPECT_NEAR (gain.getValueForText ("-6.02 dB"), 0.5f, 1.0e-3);
    EXPECT_EQ (gain.getValueForText ("-inf dB"), 0.0f);
    // +12 dB would be a gain of about 3.98, so the result is limited to the top of the range.
    EXPECT_EQ (gain.getValueForText ("+12 dB"), 1.0f);

    auto& level = processor.getParameterAt (levelIndex);
    EXPECT_EQ (level.getText (0.42f, 100), "42%");
    EXPECT_NEAR (level.getValueForText ("42%"), 0.42f, 1.0e-6);
    // Text without a number falls back to 0.3 instead of 0. That is both the default and the
    // current value of level here, so the check does not tell the two apart.
    EXPECT_EQ (level.getValueForText ("garbage"), 0.3f);
}
} // namespace tobrak
