// Ostrel's processor as a host sees it before any audio: parameters, identity, layouts, AAX ids.
#include "OstrelProcessorFixture.h"

#include <OutputBends.h>

#include <gtest/gtest.h>

namespace ostrel::test
{
// The order is part of the check: entry i must describe the processor's parameter i. The fixture's
// StateImage lists the same 13 defaults in the same order, so a reordering or a new default has to
// be made in both places.
TEST (OstrelProcessor, HasThirteenNamedParametersWithTheirDefaults)
{
    OstrelAudioProcessor processor;
    struct Expected
    {
        const char* name;
        float defaultValue;
    };
    const Expected expected[] = {
        { "Envelope length", 0.428571f },    { "Delay time factor", 0.25f },       { "Delay feedback", 0.350667f },
        { "Delay lowcut frequency", 0.323f }, { "Delay lowcut resonance", 0.265333f }, { "Delay highcut frequency", 0.707667f },
        { "Delay highcut resonance", 0.21f }, { "Highcut resonance", 0.0f },       { "Highcut range", 0.502667f },
        { "Lowcut resonance", 0.0f },         { "Lowcut range", 0.509333f },        { "Glitch range", 0.489667f },
        { "Volume range", 1.0f },
    };
    const auto& params = processor.getParameters();
    ASSERT_EQ (params.size(), 13);
    for (int i = 0; i < 13; ++i)
    {
        auto* p = dynamic_cast<juce::AudioParameterFloat*> (params[i]);
        ASSERT_NE (p, nullptr);
        // AudioParameterFloat keeps getValue and getDefaultValue private, so both are called
        // through the base class, where they are public.
        juce::AudioProcessorParameter& generic = *p;
        EXPECT_EQ (p->getName (100), juce::String (expected[i].name));
        // The identifier is the display name, spaces included. Renaming a parameter therefore also
        // changes the identifier a host may have stored for its automation.
        EXPECT_EQ (p->getParameterID(), juce::String (expected[i].name));
        EXPECT_FLOAT_EQ (generic.getDefaultValue(), expected[i].defaultValue);
        EXPECT_FLOAT_EQ (generic.getValue(), expected[i].defaultValue);
        EXPECT_EQ (p->range.start, 0.0f);
        EXPECT_EQ (p->range.end, 1.0f);
        EXPECT_EQ (p->getLabel(), juce::String());
    }
}

TEST (OstrelProcessor, ReportsNoLatencyNoTailAndOneNamedProgram)
{
    OstrelAudioProcessor processor;
    EXPECT_EQ (processor.getName(), juce::String ("Ostrel"));
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // Only a non-empty program name is required; its wording is left free.
    EXPECT_FALSE (processor.getProgramName (0).isEmpty());
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
}

TEST (OstrelProcessor, AcceptsEqualMonoOrStereoLayoutsOnly)
{
    OstrelAudioProcessor processor;
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set input, output;
        bool accepted;
    };
    // The 5.1 pair shows that equal input and output are not enough: the set itself must be mono
    // or stereo.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
    };
    for (const auto& c : cases)
    {
        const auto layout = mainBuses (c.input, c.output);
        // This call only asks about a layout and does not apply it, so one processor can answer
        // for all the cases.
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

TEST (OstrelProcessor, AnswersTheAaxPluginIdOfEachMainInputLayout)
{
    OstrelAudioProcessor processor;
    using Set = juce::AudioChannelSet;
    using harvelin::testsupport::fourCharacterCode;
    // The last argument selects the AudioSuite id. The real-time ids differ between mono and
    // stereo, while AudioSuite answers jyaa for both.
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (Set::mono(), Set::mono(), false), fourCharacterCode ("jcaa"));
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (Set::stereo(), Set::stereo(), false), fourCharacterCode ("jcab"));
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (Set::mono(), Set::mono(), true), fourCharacterCode ("jyaa"));
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (Set::stereo(), Set::stereo(), true), fourCharacterCode ("jyaa"));
}
} // namespace ostrel::test

namespace ostrel::test
{
TEST (OstrelProcessor, FilterSettingsAndTheHostBypassMoveWithoutCuttingWhileRunning)
{
    {
        // The high-cut at 20 kHz: a resonance that jumped would ring there (7 times the bend).
        OstrelAudioProcessor processor;
        prepare (processor, 44100.0, 256, mainBuses (2));
        // The bends after the change are judged against the steady tone of the same run, so the
        // limit is a ratio and does not depend on the signal's level.
        const auto bends = harvelin::testsupport::outputBendsAround (processor, 44100.0, 256, [&] {
            processor.getOstrelParameter (highCutResonance).setValueNotifyingHost (0.6f);
        });
        EXPECT_LT (bends.after, 1.5f * bends.steady());
    }

    for (const bool into : { true, false })
    {
        SCOPED_TRACE (into ? "into the bypass" : "out of it");
        OstrelAudioProcessor processor;
        prepare (processor, 44100.0, 256, mainBuses (2));
        // The default state passes a tone at nearly its own level, so a hard switch to the bypass
        // could go unnoticed. At 0.3 the two paths differ by a factor of about three, and a cut
        // between them shows.
        processor.getTable (EnvelopeEngine::volumeTable).fill (0.3f); // the processed tone is quieter
        using harvelin::testsupport::HostCall;
        // The change itself is empty because only the host's call differs: process then bypass on
        // the way in, and the reverse on the way out.
        const auto bends = harvelin::testsupport::outputBendsAround (processor, 44100.0, 256, [] {},
                                                                     into ? HostCall::process : HostCall::bypass,
                                                                     into ? HostCall::bypass : HostCall::process);
        EXPECT_LT (bends.after, 1.3f * bends.steady()); // a cut: 17 times
    }
}
} // namespace ostrel::test
