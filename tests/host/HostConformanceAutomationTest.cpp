// The host conformance suite, automation: a host moves every parameter at a block boundary, from
// its default to a far value and back, and the output around each move is no rougher than the
// steady sound before and after it.
//
// Roughness is the largest second difference (x[n] - 2 x[n-1] + x[n-2]) of the output heard
// through a 10 kHz low-pass: a step or a kink in the waveform, or a filter ringing after its
// coefficients jumped, which is what a listener hears as a click, shows there many times larger
// than a tone's or a noise's own curvature. The low-pass makes the figure the same at every sample
// rate: a raw second difference grows with the rate for a ramp of the same length in
// milliseconds, the band-limited one does not.
//
// With HARVELIN_CLICK_REPORT set in the environment, the case prints every parameter's figure.
#include "HostConformanceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace harvelin::hosttest
{
namespace
{
// The output around a move may be at most this much rougher than the rougher of the steady
// stretches on either side of it. Click-free moves (ramps of a millisecond or more, crossfades,
// glides) stay below 2.7 on every product; a gain, a mix or a filter design that reaches the
// sound in one sample, a delay that jumps or a switch that cuts gives 3.5 and far more.
constexpr float allowedRoughness = 3.0f;

// Stretches, in seconds: the warm-up before the first move of a configuration, and each stretch
// that is measured (the steady sound, and the sound right after a move, which covers the
// products' latencies of up to 40 ms).
constexpr double warmUpSeconds = 0.4;
constexpr double stretchSeconds = 0.05;

// Below this the steady sound counts as silence (the move into silence is then measured against
// this floor).
constexpr float silentRoughness = 1.0e-9f;

// The low-pass the output is heard through: second order, Butterworth.
constexpr double listeningBandTop = 10000.0;

// Parameters whose meaning is a jump: a move of theirs is an event, not a change of the sound,
// and is not measured.
struct JumpByNature
{
    const char* product;
    const char* parameter;
    const char* reason;
};

constexpr JumpByNature jumpsByNature[] = {
    { "Nimbel", "Learn", "holding it records a new noise profile; what it changes is the profile, at its release" },
};

enum class ClickSignal
{
    tone,
    noise
};

const char* clickSignalName (ClickSignal signal) { return signal == ClickSignal::tone ? "1 kHz tone" : "noise"; }

// A 1 kHz sine at -12 dBFS on every channel, or white noise of the same peak level with a fixed
// seed, continuous from block to block.
class ClickSource
{
public:
    ClickSource (ClickSignal kindToMake, double rateToUse) : kind (kindToMake), rate (rateToUse) {}

    void fill (juce::AudioBuffer<float>& buffer)
    {
        constexpr double amplitude = 0.25118864315095801; // -12 dBFS
        std::uniform_real_distribution<float> uniform ((float) -amplitude, (float) amplitude);

        for (int i = 0; i < buffer.getNumSamples(); ++i, ++position)
        {
            const auto tone = (float) (amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) position / rate));

            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                buffer.setSample (channel, i, kind == ClickSignal::tone ? tone : uniform (random));
        }
    }

private:
    ClickSignal kind;
    double rate;
    std::mt19937 random { 7001u };
    juce::int64 position = 0;
};

// The largest second difference over [start, start + length) of the recorded output channels.
float roughness (const juce::AudioBuffer<float>& recording, int numChannels, int start, int length)
{
    float worst = 0.0f;

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto* x = recording.getReadPointer (channel);

        for (int n = juce::jmax (2, start); n < start + length; ++n)
            worst = juce::jmax (worst, std::abs (x[n] - 2.0f * x[n - 1] + x[n - 2]));
    }

    return worst;
}

// The far value of a move from `value` (the parameter's default): at least 0.45 away, on the other
// side of 0.5, so that every switch (on at or above 0.5) changes too.
float farValueFrom (float value)
{
    return value < 0.5f ? juce::jmax (value + 0.45f, 0.55f) : juce::jmin (value - 0.45f, 0.45f);
}

const char* jumpReason (juce::AudioProcessor& processor, juce::AudioProcessorParameter& parameter)
{
    if (isFrameworkProgramParameter (parameter))
        return "the program index: choosing a program replaces every other value";

    const auto product = processor.getName();
    const auto name = parameter.getName (128);

    for (const auto& jump : jumpsByNature)
        if (product == jump.product && name == jump.parameter)
            return jump.reason;

    return nullptr;
}

struct Worst
{
    float ratio = 0.0f;
    std::string where;
};

// Plays one configuration and moves each parameter in turn: a steady stretch at the default, the
// move to the far value and a steady stretch there, the move back and a steady stretch at the
// default again. Each move is measured against the steady stretches on both sides of it.
class AutomationRun
{
public:
    AutomationRun (juce::AudioPluginInstance& instanceToUse, ClickSignal signalToUse, double rateToUse, int blockToUse)
        : instance (instanceToUse), source (signalToUse, rateToUse), block (blockToUse),
          channels (bufferChannels (instanceToUse)), outputs (juce::jmin (2, channels, instanceToUse.getTotalNumOutputChannels())),
          stretch (wholeBlocks (stretchSeconds * rateToUse)),
          recording (channels, 5 * stretch), scratch (channels, block)
    {
        const auto coefficients = juce::IIRCoefficients::makeLowPass (rateToUse, listeningBandTop);

        for (auto& filter : listening)
            filter.setCoefficients (coefficients);

        instance.releaseResources();
        instance.prepareToPlay (rateToUse, block);
        play (wholeBlocks (warmUpSeconds * rateToUse), nullptr);
    }

    // The worse of the two moves' roughness over the steady sound, for a move from home to its
    // far value and back.
    float measure (juce::AudioProcessorParameter& parameter, float home)
    {
        const auto away = farValueFrom (home);
        int at = 0;

        play (stretch, &at);
        parameter.setValueNotifyingHost (away);
        play (2 * stretch, &at);
        parameter.setValueNotifyingHost (home);
        play (2 * stretch, &at);

        // Stretches 0, 2 and 4 are steady; 1 and 3 start with a move.
        const auto of = [&] (int index) { return roughness (recording, outputs, index * stretch, stretch); };
        const auto steady = [] (float a, float b) { return juce::jmax (a, b, silentRoughness); };

        return juce::jmax (of (1) / steady (of (0), of (2)), of (3) / steady (of (2), of (4)));
    }

private:
    int wholeBlocks (double samples) const { return block * (int) std::ceil (samples / block); }

    // Plays `length` samples (whole blocks); records them from `at` onwards when given.
    void play (int length, int* at)
    {
        for (int done = 0; done < length; done += block)
        {
            source.fill (scratch);
            process (instance, scratch);

            for (int channel = 0; channel < outputs; ++channel)
                listening[(size_t) channel].processSamples (scratch.getWritePointer (channel), block);

            if (at != nullptr)
            {
                for (int channel = 0; channel < outputs; ++channel)
                    recording.copyFrom (channel, *at, scratch, channel, 0, block);

                *at += block;
            }
        }
    }

    juce::AudioPluginInstance& instance;
    ClickSource source;
    int block, channels, outputs, stretch;
    juce::AudioBuffer<float> recording, scratch;
    std::array<juce::IIRFilter, 2> listening;
};

TEST_F (HostConformance, AutomatedParametersMoveWithoutClicks)
{
    auto& parameters = plugin->getParameters();
    std::vector<Worst> worst ((size_t) parameters.size());

    // Each parameter moves from its default and back, with every other parameter at its default.
    // A VST2 host knows no defaults: there the values after loading (the plug-in's defaults) are.
    std::vector<float> home;
    for (auto* parameter : parameters)
    {
        const bool knowsDefault = pluginUnderTest().format == PluginFormat::vst3;
        home.push_back (knowsDefault ? parameter->getDefaultValue() : parameter->getValue());
        if (jumpReason (*plugin, *parameter) == nullptr)
            parameter->setValueNotifyingHost (home.back());
    }
    const bool report = std::getenv ("HARVELIN_CLICK_REPORT") != nullptr;

    for (const auto rate : { 44100.0, 96000.0 })
        for (const auto block : { 64, 512 })
            for (const auto signal : { ClickSignal::tone, ClickSignal::noise })
            {
                AutomationRun run (*plugin, signal, rate, block);

                for (int i = 0; i < parameters.size(); ++i)
                {
                    auto& parameter = *parameters[i];

                    if (jumpReason (*plugin, parameter) != nullptr)
                        continue;

                    const auto ratio = run.measure (parameter, home[(size_t) i]);

                    if (ratio > worst[(size_t) i].ratio)
                        worst[(size_t) i] = { ratio, std::string (clickSignalName (signal)) + " at " + std::to_string ((int) rate)
                                                         + " Hz in blocks of " + std::to_string (block) };
                }
            }

    for (int i = 0; i < parameters.size(); ++i)
    {
        auto& parameter = *parameters[i];
        const auto name = parameter.getName (128);

        if (const auto* reason = jumpReason (*plugin, parameter))
        {
            if (report)
                std::cout << "jump by nature: \"" << name << "\" (" << reason << ")\n";
            continue;
        }

        const auto& [ratio, where] = worst[(size_t) i];

        if (report)
            std::cout << "roughness " << ratio << ": \"" << name << "\" (" << where << ")\n";

        EXPECT_LE (ratio, allowedRoughness) << "moving \"" << name << "\" clicks: the output around the move is " << ratio
                                           << " times as rough as the steady sound (" << where << ")";
    }
}
} // namespace
} // namespace harvelin::hosttest
