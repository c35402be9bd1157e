// The family's golden renders: for every product, a fixed set of signals through its processor
// under a fixed automation pattern, at two rates and in every channel layout it supports, with the
// state bytes at defaults and after automation. Each result is a hash of the exact output bits, so
// a change that moves a single sample of any product's sound or a single byte of its state fails
// here. The table below is the record of what the products produce; a change to it needs a reason
// that says why the sound or the state may change.
//
// Every case runs in a process of its own (ctest runs each discovered case apart): the family's
// white noise is one sequence per process, started from fixed seeds at load, so a product that
// draws noise gives the same bits only when it is the first to draw in its process.

#include <UniqueTemporaryFolder.h>

#include <HobrinAudioProcessor.h>
#include <LumenoAudioProcessor.h>
#include <MarvonAudioProcessor.h>
#include <NimbelAudioProcessor.h>
#include <OstrelAudioProcessor.h>
#include <QuillonAudioProcessor.h>
#include <SarvoAudioProcessor.h>
#include <TobrakAudioProcessor.h>
#include <ZentorAudioProcessor.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
/** 64-bit FNV-1a over raw bytes, continued from `hash`. */
std::uint64_t fnv1a (const void* data, size_t size, std::uint64_t hash = 14695981039346656037ull)
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    for (size_t i = 0; i < size; ++i)
    {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string hex (std::uint64_t value)
{
    char text[17];
    std::snprintf (text, sizeof (text), "%016llx", static_cast<unsigned long long> (value));
    return text;
}

enum class Signal
{
    noise,
    sweep,
    silence
};

/** The input sample `n` of channel `channel`: noise from a fixed-seed generator per channel, an
    exponential sine sweep from 20 Hz to 20 kHz over the render (the right channel a quarter turn
    ahead), or zeros. */
struct SignalSource
{
    SignalSource (Signal kindToUse, double rateToUse, int lengthToUse)
        : kind (kindToUse), rate (rateToUse), length (lengthToUse)
    {
    }

    float next (int channel, int n)
    {
        switch (kind)
        {
            case Signal::noise:
                return 0.5f * (2.0f * random[static_cast<size_t> (channel)].nextFloat() - 1.0f);
            case Signal::sweep:
            {
                const double seconds = length / rate;
                const double k = std::log (20000.0 / 20.0);
                const double t = n / rate;
                const double phase = 2.0 * juce::MathConstants<double>::pi * 20.0 * seconds / k
                                     * (std::exp (t / seconds * k) - 1.0);
                return static_cast<float> (0.5 * std::sin (phase + channel * 0.5 * juce::MathConstants<double>::pi));
            }
            case Signal::silence:
                break;
        }
        return 0.0f;
    }

    Signal kind;
    double rate;
    int length;
    juce::Random random[2] { juce::Random (0x5eed0001), juce::Random (0x5eed0002) };
};

/** The automation: before every fourth block, three parameters (walking through the whole list)
    take values from a fixed-seed generator. */
void automate (juce::AudioProcessor& processor, int block, juce::Random& values)
{
    if (block % 4 != 1)
        return;
    auto& parameters = processor.getParameters();
    if (parameters.isEmpty())
        return;
    for (int k = 0; k < 3; ++k)
    {
        const int index = ((block / 4) * 3 + k) % parameters.size();
        parameters[index]->setValueNotifyingHost (values.nextFloat());
    }
}

std::uint64_t stateHash (juce::AudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    const auto size = static_cast<std::uint64_t> (state.getSize());
    return fnv1a (state.getData(), state.getSize(), fnv1a (&size, sizeof (size)));
}

using ProcessorFactory = std::function<std::unique_ptr<juce::AudioProcessor>()>;

/** Renders every signal at 44.1 and 96 kHz in mono and stereo where the product takes them, and
    returns "<what>" -> hash for each render and for the states. */
std::map<std::string, std::string> renderAll (const ProcessorFactory& makeProcessor)
{
    std::map<std::string, std::string> results;
    {
        auto fresh = makeProcessor();
        results["state-default"] = hex (stateHash (*fresh));
    }

    constexpr int blockSize = 256;
    for (const double rate : { 44100.0, 96000.0 })
        for (const int channels : { 1, 2 })
            for (const auto signal : { Signal::noise, Signal::sweep, Signal::silence })
            {
                auto processor = makeProcessor();
                const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
                juce::AudioProcessor::BusesLayout layout;
                layout.inputBuses.add (set);
                layout.outputBuses.add (set);
                if (! processor->setBusesLayout (layout))
                    continue;

                processor->setRateAndBufferSizeDetails (rate, blockSize);
                processor->prepareToPlay (rate, blockSize);

                const int length = static_cast<int> (rate / 2); // half a second
                SignalSource source (signal, rate, length);
                juce::Random automationValues (0xa070);
                juce::AudioBuffer<float> buffer (channels, blockSize);
                juce::MidiBuffer midi;
                std::uint64_t hash = 14695981039346656037ull;
                int block = 0;
                for (int start = 0; start < length; start += blockSize, ++block)
                {
                    const int count = std::min (blockSize, length - start);
                    automate (*processor, block, automationValues);
                    buffer.setSize (channels, count, false, false, true);
                    for (int c = 0; c < channels; ++c)
                        for (int i = 0; i < count; ++i)
                            buffer.setSample (c, i, source.next (c, start + i));
                    {
                        const juce::ScopedLock lock (processor->getCallbackLock());
                        processor->processBlock (buffer, midi);
                    }
                    for (int c = 0; c < channels; ++c)
                        hash = fnv1a (buffer.getReadPointer (c), sizeof (float) * static_cast<size_t> (count), hash);
                }

                const char* signalName = signal == Signal::noise ? "noise" : signal == Signal::sweep ? "sweep" : "silence";
                const std::string name = std::string (signalName) + "-" + std::to_string (static_cast<int> (rate))
                                         + (channels == 1 ? "-mono" : "-stereo");
                results[name] = hex (hash);
                results["state-" + name] = hex (stateHash (*processor));
                processor->releaseResources();
            }
    return results;
}

/** Compares the renders with the recorded table. With HARVELIN_GOLDEN_PRINT set, prints the
    table's rows instead of only failing, for recording an intended change. */
void expectGolden (const char* product, const ProcessorFactory& makeProcessor,
                   const std::map<std::string, std::string>& expected)
{
    const auto actual = renderAll (makeProcessor);
    if (std::getenv ("HARVELIN_GOLDEN_PRINT") != nullptr)
    {
        std::printf ("// %s\n", product);
        for (const auto& [name, hash] : actual)
            std::printf ("        { \"%s\", \"%s\" },\n", name.c_str(), hash.c_str());
    }
    EXPECT_EQ (actual, expected) << product;
}

struct TemporaryDataFolder
{
    TemporaryDataFolder() : folder (harvelin::testing::createUniqueTemporaryFolder ("golden")) {}
    ~TemporaryDataFolder() { folder.deleteRecursively(); }
    juce::File folder;
};

std::uint32_t fixedClock() { return 1000000u; }
} // namespace

// Zentor and Marvon read a millisecond clock for their program guard; a fixed clock keeps the
// renders independent of when they run. The preset products get an empty data folder of their own,
// so they start from their built-in defaults whatever is installed on the machine.

TEST (GoldenRenders, Zentor)
{
    expectGolden ("Zentor", [] { return std::make_unique<zentor::ZentorAudioProcessor> (&fixedClock); },
                  {
#include "golden/Zentor.inc"
                  });
}

TEST (GoldenRenders, Marvon)
{
    expectGolden ("Marvon", [] { return std::make_unique<marvon::MarvonAudioProcessor> (&fixedClock); },
                  {
#include "golden/Marvon.inc"
                  });
}

TEST (GoldenRenders, Ostrel)
{
    expectGolden ("Ostrel", [] { return std::make_unique<ostrel::OstrelAudioProcessor>(); },
                  {
#include "golden/Ostrel.inc"
                  });
}

TEST (GoldenRenders, Tobrak)
{
    expectGolden ("Tobrak", [] { return std::make_unique<tobrak::TobrakAudioProcessor>(); },
                  {
#include "golden/Tobrak.inc"
                  });
}

TEST (GoldenRenders, Hobrin)
{
    expectGolden ("Hobrin", [] { return std::make_unique<hobrin::HobrinAudioProcessor>(); },
                  {
#include "golden/Hobrin.inc"
                  });
}

TEST (GoldenRenders, Nimbel)
{
    expectGolden ("Nimbel", [] { return std::make_unique<nimbel::NimbelAudioProcessor>(); },
                  {
#include "golden/Nimbel.inc"
                  });
}

TEST (GoldenRenders, Quillon)
{
    TemporaryDataFolder data;
    expectGolden ("Quillon", [&] { return std::make_unique<quillon::QuillonAudioProcessor> (data.folder); },
                  {
#include "golden/Quillon.inc"
                  });
}

TEST (GoldenRenders, Sarvo)
{
    TemporaryDataFolder data;
    expectGolden ("Sarvo", [&] { return std::make_unique<sarvo::SarvoAudioProcessor> (data.folder); },
                  {
#include "golden/Sarvo.inc"
                  });
}

TEST (GoldenRenders, Lumeno)
{
    TemporaryDataFolder data;
    // Lumeno seeds its noise burst randomly per instance; the render fixes the seed.
    expectGolden ("Lumeno",
                  [&]
                  {
                      auto processor = std::make_unique<lumeno::LumenoAudioProcessor> (data.folder);
                      processor->getNoiseBurstForTesting().setSeed (0x6010);
                      return processor;
                  },
                  {
#include "golden/Lumeno.inc"
                  });
}
