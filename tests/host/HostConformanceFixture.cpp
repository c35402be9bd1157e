/*
 * Loads one plug-in instance per test, drives it block by block with a test signal and checks what
 * comes out. SetUp stores the instance and its channel counts, which the cases then use to size
 * their buffers; TearDown releases it even when loading failed. Parameter helpers change values
 * through the host-notifying call, and settle then processes one block and pumps messages, so it
 * belongs between a change and reading its effect.
 */
#include "HostConformanceFixture.h"

#include <cstring>

namespace harvelin::hosttest
{
const char* signalName (Signal signal)
{
    switch (signal)
    {
        case Signal::silence:         return "silence";
        case Signal::noise:           return "noise";
        case Signal::dc:              return "DC";
        case Signal::fullScaleSquare: return "full-scale square";
        case Signal::nonFinite:       return "NaN and infinity";
    }

    return "";
}

bool isSubnormal (float value)
{
    // Tests the bit pattern, so the answer holds even where the processor treats subnormals as
    // zero in arithmetic. An exponent field of zero with a non-zero fraction is subnormal:
    // 1.0e-40f gives true, while 0.0f and -0.0f have an empty fraction and give false.
    juce::uint32 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return (bits & 0x7f800000u) == 0 && (bits & 0x007fffffu) != 0;
}

bool isSubnormal (double value)
{
    juce::uint64 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return (bits & 0x7ff0000000000000ull) == 0 && (bits & 0x000fffffffffffffull) != 0;
}

int bufferChannels (const juce::AudioProcessor& processor)
{
    // Processing is in place, so one buffer must hold the wider side: one input and two outputs
    // need 2 channels.
    return juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
}

//==============================================================================
void setRandomParameters (juce::AudioProcessor& processor, std::mt19937& random, int count)
{
    const auto& parameters = processor.getParameters();

    // Without this, the distribution below would get the range 0 to -1, which is undefined.
    if (parameters.isEmpty())
        return;

    std::uniform_int_distribution<int> pick (0, parameters.size() - 1);
    std::uniform_real_distribution<float> value (0.0f, 1.0f);

    // Draws with replacement, so one parameter may move twice; the bypass is not excluded here.
    for (int i = 0; i < count; ++i)
        parameters[pick (random)]->setValueNotifyingHost (value (random));
}

void setAllParametersRandomly (juce::AudioProcessor& processor, std::mt19937& random)
{
    std::uniform_real_distribution<float> value (0.0f, 1.0f);
    const auto& unrestored = pluginUnderTest().unrestoredParameters;

    for (auto* parameter : processor.getParameters())
        if (parameter != processor.getBypassParameter() && ! isFrameworkProgramParameter (*parameter)
            && ! unrestored.contains (parameter->getName (128)))
            parameter->setValueNotifyingHost (value (random));
}

void resetUnrestoredParameters (juce::AudioProcessor& processor)
{
    const auto& unrestored = pluginUnderTest().unrestoredParameters;

    for (auto* parameter : processor.getParameters())
        if (unrestored.contains (parameter->getName (128)))
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

void settle (juce::AudioPluginInstance& instance, int blockSize)
{
    juce::AudioBuffer<float> buffer (bufferChannels (instance), blockSize);
    buffer.clear();
    process (instance, buffer);
    pumpMessages (30);
}

//==============================================================================
void HostConformance::SetUp()
{
    plugin = load();
    ASSERT_NE (plugin, nullptr);
    channels = bufferChannels (*plugin);
    outputs = plugin->getTotalNumOutputChannels();
}

void HostConformance::TearDown()
{
    // Null when load failed or a derived SetUp skipped before loading.
    if (plugin != nullptr)
        plugin->releaseResources();

    plugin.reset();
    pumpMessages (10);
}

std::unique_ptr<juce::AudioPluginInstance> HostConformance::load (double rate, int block)
{
    juce::String error;
    auto instance = createInstance (error, rate, block);

    // A non-fatal failure, so the null still reaches the caller, which must check it.
    if (instance == nullptr)
        ADD_FAILURE() << "cannot load " << pluginUnderTest().path << ": " << error;

    return instance;
}

::testing::AssertionResult HostConformance::run (juce::AudioPluginInstance& instance, SignalSource& source, int blockSize, int numBlocks)
{
    // Distinct channel memory even for empty blocks (an empty buffer of the framework's would
    // hand the plug-in one pointer for every channel).
    juce::AudioBuffer<float> storage (bufferChannels (instance), juce::jmax (1, blockSize));
    // Only refers to storage's memory. With blockSize 0 it has no samples, yet each channel
    // pointer is still distinct.
    juce::AudioBuffer<float> buffer (storage.getArrayOfWritePointers(), storage.getNumChannels(), blockSize);

    for (int block = 0; block < numBlocks; ++block)
    {
        source.fill (buffer);
        process (instance, buffer);

        // Stops at the first bad block and adds its index to the message.
        if (auto clean = outputIsClean (buffer, instance.getTotalNumOutputChannels()); ! clean)
            return clean << " (block " << block << " of " << blockSize << " samples)";
    }

    return ::testing::AssertionSuccess();
}
} // namespace harvelin::hosttest
