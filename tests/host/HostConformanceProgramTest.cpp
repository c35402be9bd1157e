// The host conformance suite, programs and the host's view of the parameters as a session uses
// them: what the host shows after a program change, a parameter set right after one, a session
// saved with a program and a few changes and reopened the way a host restores it, and the bypass
// switch the host offers.
#include "HostConformanceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace harvelin::hosttest
{
namespace
{
// The parameters the checks compare: all but the framework's program switch (its value is the
// current program, which a state does not carry) and those the product's states leave alone by
// design.
std::vector<int> comparedParameters (juce::AudioProcessor& processor)
{
    std::vector<int> indices;
    const auto& parameters = processor.getParameters();
    const auto& unrestored = pluginUnderTest().unrestoredParameters;

    for (int i = 0; i < parameters.size(); ++i)
        if (! isFrameworkProgramParameter (*parameters[i]) && ! unrestored.contains (parameters[i]->getName (128)))
            indices.push_back (i);

    return indices;
}

// The continuous parameters a host may set to any value, in index order.
std::vector<int> continuousParameters (juce::AudioProcessor& processor)
{
    std::vector<int> indices;
    const auto& parameters = processor.getParameters();

    for (const auto i : comparedParameters (processor))
        if (parameters[i] != processor.getBypassParameter() && ! parameters[i]->isDiscrete())
            indices.push_back (i);

    return indices;
}

// A value for `parameter` well away from the one it has.
float anotherValue (juce::AudioProcessorParameter& parameter)
{
    const auto value = parameter.getValue();
    return value < 0.5f ? value + 0.3141f : value - 0.3141f;
}

// Every program once, each different from the one before, starting after the current one.
std::vector<int> everyProgramInTurn (juce::AudioProcessor& processor)
{
    const auto count = processor.getNumPrograms();
    const auto current = juce::jlimit (0, juce::jmax (0, count - 1), processor.getCurrentProgram());
    std::vector<int> order;

    for (int k = 1; k <= count; ++k)
        order.push_back ((current + k) % count);

    return order;
}

// A second of audio, with the message thread running between blocks as in a host that plays.
void playForASecond (juce::AudioPluginInstance& instance)
{
    juce::AudioBuffer<float> buffer (bufferChannels (instance), defaultBlock);
    SignalSource noise (Signal::noise);

    for (int done = 0; done < (int) defaultRate; done += defaultBlock)
    {
        noise.fill (buffer);
        process (instance, buffer);
        pumpMessages (1);
    }
}

std::vector<float> shownValues (juce::AudioProcessor& processor)
{
    std::vector<float> values;

    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());

    return values;
}

// What the plug-in holds, whatever the host's view of it says: its state, restored into a fresh
// instance and read there (a restored instance's view follows the plug-in; the state cases check
// that path).
std::vector<float> heldValues (juce::AudioPluginInstance& instance)
{
    const auto state = stateOf (instance);
    juce::String error;
    auto copy = createInstance (error, defaultRate, defaultBlock);

    if (copy == nullptr)
    {
        ADD_FAILURE() << "cannot load a second instance: " << error;
        return {};
    }

    copy->prepareToPlay (defaultRate, defaultBlock);
    copy->setStateInformation (state.getData(), (int) state.getSize());
    settle (*copy);
    return shownValues (*copy);
}

TEST_F (HostConformance, HostViewShowsEveryProgramsValues)
{
    if (plugin->getNumPrograms() < 2)
        GTEST_SKIP() << "the plug-in has no programs to choose";

    plugin->prepareToPlay (defaultRate, defaultBlock);
    const auto compared = comparedParameters (*plugin);

    for (const auto program : everyProgramInTurn (*plugin))
    {
        SCOPED_TRACE ("program " + std::to_string (program) + " (" + plugin->getProgramName (program).toStdString() + ")");
        plugin->setCurrentProgram (program);
        playForASecond (*plugin);

        EXPECT_EQ (plugin->getCurrentProgram(), program);

        const auto held = heldValues (*plugin);
        ASSERT_EQ (held.size(), (size_t) plugin->getParameters().size());
        juce::StringArray stale;

        for (const auto i : compared)
        {
            auto* parameter = plugin->getParameters()[i];

            if (std::abs (parameter->getValue() - held[(size_t) i]) > 1.0e-6f)
                stale.add (parameter->getName (64) + " shown " + juce::String (parameter->getValue())
                           + ", held " + juce::String (held[(size_t) i]));
        }

        EXPECT_TRUE (stale.isEmpty()) << stale.size() << " of " << compared.size() << " parameters stale in the host's view, "
                                      << stale.joinIntoString ("; ", 0, 4);
    }
}

// A host writes a parameter right after choosing a program, before the next block: the value the
// host wrote stays, in the plug-in and in the host's view, while audio plays on.
TEST_F (HostConformance, ParameterSetRightAfterAProgramKeepsItsValue)
{
    if (plugin->getNumPrograms() < 2)
        GTEST_SKIP() << "the plug-in has no programs to choose";

    plugin->prepareToPlay (defaultRate, defaultBlock);
    const auto candidates = continuousParameters (*plugin);
    ASSERT_FALSE (candidates.empty());
    size_t next = 0;

    for (const auto program : everyProgramInTurn (*plugin))
    {
        auto* parameter = plugin->getParameters()[candidates[next++ % candidates.size()]];
        SCOPED_TRACE ("program " + std::to_string (program) + ", then " + parameter->getName (64).toStdString());

        plugin->setCurrentProgram (program);
        const auto value = anotherValue (*parameter);
        parameter->setValueNotifyingHost (value);
        playForASecond (*plugin);

        EXPECT_NEAR (parameter->getValue(), value, 1.0e-6f) << "in the host's view";
        const auto held = heldValues (*plugin);
        ASSERT_EQ (held.size(), (size_t) plugin->getParameters().size());
        EXPECT_NEAR (held[(size_t) parameter->getParameterIndex()], value, 1.0e-6f) << "in the plug-in";
    }
}

// A session saved with a program chosen and a few parameters changed reopens as it was saved when
// the host restores it as a real one does: program first, then the state, then audio.
TEST_F (HostConformance, SessionWithAProgramAndChangesReopensAsSaved)
{
    plugin->prepareToPlay (defaultRate, defaultBlock);
    // A program other than the current one (two on, where there are more than two).
    const auto turn = everyProgramInTurn (*plugin);
    plugin->setCurrentProgram (turn.empty() ? 0 : turn[juce::jmin ((size_t) 1, turn.size() - 1)]);
    playForASecond (*plugin);

    // A few changes, spread over the list.
    const auto candidates = continuousParameters (*plugin);
    ASSERT_FALSE (candidates.empty());

    for (size_t k = 0; k < 3; ++k)
    {
        auto* parameter = plugin->getParameters()[candidates[(k * candidates.size()) / 3]];
        parameter->setValueNotifyingHost (anotherValue (*parameter));
    }

    playForASecond (*plugin);
    const auto saved = stateOf (*plugin);
    const auto savedProgram = plugin->getCurrentProgram();
    const auto shown = shownValues (*plugin);

    auto reopened = load();
    ASSERT_NE (reopened, nullptr);
    reopened->prepareToPlay (defaultRate, defaultBlock);
    reopened->setCurrentProgram (savedProgram);
    reopened->setStateInformation (saved.getData(), (int) saved.getSize());
    playForASecond (*reopened);

    juce::StringArray changed;

    for (const auto i : comparedParameters (*plugin))
    {
        auto* parameter = reopened->getParameters()[i];

        if (std::abs (parameter->getValue() - shown[(size_t) i]) > 1.0e-6f)
            changed.add (parameter->getName (64) + " saved " + juce::String (shown[(size_t) i]) + ", reopened "
                         + juce::String (parameter->getValue()));
    }

    EXPECT_TRUE (changed.isEmpty()) << changed.size() << " parameters reopen at other values in the host's view, "
                                    << changed.joinIntoString ("; ", 0, 4);

    EXPECT_TRUE (stateOf (*reopened) == saved) << "the reopened instance holds a different state";

    if (const auto pluginPart = extractPluginState (saved))
    {
        const auto reopenedPart = extractPluginState (stateOf (*reopened));
        ASSERT_TRUE (reopenedPart.has_value());
        EXPECT_TRUE (*reopenedPart == *pluginPart) << "the plug-in's own state differs";
    }
}

TEST_F (HostConformance, BypassIsTheHostsOnOffSwitch)
{
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr) << "the host finds no bypass";

    // A bypass that is not one of the plug-in's parameters is the format's own switch (VST2's
    // effSetBypass), an on/off call by definition.
    if (! plugin->getParameters().contains (bypass))
        GTEST_SKIP() << "bypass is the host's own setting in this format";

    EXPECT_EQ (bypass->getName (64), "Bypass");
    EXPECT_TRUE (bypass->isDiscrete()) << "a continuous bypass";
    EXPECT_EQ (bypass->getNumSteps(), 2) << "the bypass is not an on/off switch";

    int named = 0;

    for (auto* parameter : plugin->getParameters())
        if (parameter->getName (64) == "Bypass")
            ++named;

    EXPECT_EQ (named, 1) << "the host shows more than one Bypass";
}
} // namespace
} // namespace harvelin::hosttest
