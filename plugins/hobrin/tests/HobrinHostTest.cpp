// Several Hobrin instances loaded from the built VST3 bundle into one process, as a host loads
// them on parallel tracks: they share the bundle's process-wide pool.
#include "PluginHost.h"
#include "RealtimeBracket.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#ifndef HOBRIN_VST3_BUNDLE
 #error "HOBRIN_VST3_BUNDLE must name the built Hobrin.vst3"
#endif

namespace
{
// Every instance is prepared with this rate and block size, and process() cuts its input to fit,
// so a plug-in callback gets at most the 256 samples it was prepared for.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr double pi = 3.14159265358979323846;

std::unique_ptr<juce::AudioPluginInstance> loadHobrin()
{
    // The error text goes no further than this function. A failed load shows only as the null
    // result, which load() turns into a test failure.
    juce::String error;
    auto instance = harvelin::hosttest::createInstance (error, sampleRate, blockSize);
    if (instance != nullptr)
    {
        // The buses are switched on before prepareToPlay, because the channel layout has to be
        // settled when the plug-in prepares for playback.
        instance->enableAllBuses();
        instance->prepareToPlay (sampleRate, blockSize);
    }
    return instance;
}

// Returns the first parameter whose name matches exactly, or null. The tests use the result
// directly, so the names they pass must be the ones the plug-in reports.
juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* p : instance.getParameters())
        if (p->getName (100) == name)
            return p;
    return nullptr;
}

// Bands count from 0 in the tests and from 1 in the parameter names: band 0 gives "Band 1 Active".
juce::String bandName (int band) { return "Band " + juce::String (band + 1) + " Active"; }

// Blocks of blockSize, each plug-in callback inside the real-time bracket.
void process (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& buffer)
{
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        // The last block may be shorter: 72000 samples make 281 full blocks and one of 64.
        const int n = std::min (blockSize, buffer.getNumSamples() - start);
        // The view refers to the caller's samples from start onwards and owns none, so the
        // plug-in's output replaces the input in place.
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        harvelin::hosttest::process (instance, view);
    }
}

// Sets the bands of an instance through the host and lets one block carry them in.
void setBands (juce::AudioPluginInstance& instance, std::array<bool, 4> on)
{
    for (int b = 0; b < 4; ++b)
        parameterNamed (instance, bandName (b))->setValueNotifyingHost (on[(size_t) b] ? 1.0f : 0.0f);
    // Silence carries the parameter change in, so the test's own signal is the first to meet the
    // new bands.
    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    process (instance, buffer);
}

// The fixed seed makes a run repeatable. One generator fills channel 0 and then channel 1, so the
// two channels differ and a swap or a mono mix would show.
juce::AudioBuffer<float> noise (int n, unsigned seed)
{
    juce::AudioBuffer<float> buffer (2, n);
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-0.5f, 0.5f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < n; ++i)
            buffer.setSample (c, i, distribution (generator));
    return buffer;
}

// The processor's own 36-byte state, taken out of the host's VST3 state: the component state is
// the VST2-compatible bank chunk ('CcnK' ... 'FBCh'), whose opaque chunk starts at byte 160 with
// the processor's bytes (the framework appends data of its own behind them). The record must
// carry Hobrin's plug-in code 'Hobr' as its id.
std::vector<unsigned char> processorState (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (xml == nullptr || xml->getChildByName ("IComponent") == nullptr)
        return {};
    juce::MemoryBlock component;
    // JUCE's own base64 form, which begins with the byte count, so it takes the matching
    // MemoryBlock call to read it.
    component.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText());
    const auto* bytes = static_cast<const unsigned char*> (component.getData());
    const size_t size = component.getSize();
    // The header may start at any byte. Asking for 160 bytes from start keeps all fixed offsets
    // below inside the data, and writing it as a sum avoids an unsigned wrap when size is under
    // 160.
    for (size_t start = 0; start + 160 <= size; ++start)
    {
        if (std::memcmp (bytes + start, "CcnK", 4) != 0 || std::memcmp (bytes + start + 8, "FBCh", 4) != 0)
            continue;
        if (std::memcmp (bytes + start + 16, "Hobr", 4) != 0)
            return {};
        // The length is stored with the highest byte first: 00 00 01 2C reads as 300. The floats
        // inside the record use the opposite order, see storedFloat().
        const size_t chunkSize = ((size_t) bytes[start + 156] << 24) | ((size_t) bytes[start + 157] << 16)
                               | ((size_t) bytes[start + 158] << 8) | (size_t) bytes[start + 159];
        if (start + 160 + chunkSize > size)
            return {};
        if (chunkSize < 36)
            return {};
        // Two pointers cannot convert to unsigned char, so the braces pick the range constructor
        // and copy exactly 36 bytes. Each failure above returns an empty vector instead, which
        // callers can tell by its size.
        return { bytes + start + 160, bytes + start + 160 + 36 };
    }
    return {};
}

// Reads four bytes, lowest first: 00 00 7A 44 becomes 0x447A0000, which is 1000.0f. The state must
// hold at least offset + 4 bytes.
float storedFloat (const std::vector<unsigned char>& state, size_t offset)
{
    juce::uint32 word = 0;
    for (int k = 0; k < 4; ++k)
        word |= (juce::uint32) state[offset + (size_t) k] << (8 * k);
    float value;
    std::memcpy (&value, &word, 4);
    return value;
}

// Values and gestures go into one count, so zero proves that neither kind of callback came.
struct NotificationCounter : juce::AudioProcessorParameter::Listener
{
    int count = 0;
    void parameterValueChanged (int, float) override { ++count; }
    void parameterGestureChanged (int, bool) override { ++count; }
};

class HobrinHost : public ::testing::Test
{
protected:
    // The instances stay alive together, which is what makes them a group. A failed load leaves a
    // null entry and does not stop the test, so callers check HasFailure() before they use an
    // instance.
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> load (int count)
    {
        std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
        for (int i = 0; i < count; ++i)
        {
            instances.push_back (loadHobrin());
            if (instances.back() == nullptr)
                ADD_FAILURE() << "cannot load " << HOBRIN_VST3_BUNDLE;
        }
        return instances;
    }
};
} // namespace

TEST_F (HobrinHost, InstancesOfAGroupStartWithBandsOneToFourThenOneAgain)
{
#if HARVELIN_RTSAN
    EXPECT_TRUE (harvelin::hosttest::isRealtimeCheckActive());
#endif
    auto instances = load (5);
    ASSERT_FALSE (HasFailure());
    // Instance i starts with only band i mod 4 on, so the fifth wraps round to the first band. The
    // other three bands are checked to be off as well.
    const int expectedBand[] = { 0, 1, 2, 3, 0 };
    for (size_t i = 0; i < instances.size(); ++i)
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ (parameterNamed (*instances[i], bandName (b))->getValue(), b == expectedBand[i] ? 1.0f : 0.0f)
                << "instance " << i + 1 << ", band " << b + 1;
}

TEST_F (HobrinHost, CrossoverMovedOnOneMemberReachesTheOthersAfterOneBlockWithoutNotification)
{
    auto instances = load (3);
    ASSERT_FALSE (HasFailure());
    auto buffer = noise (blockSize, 1);
    // Each instance runs one block before the listeners are attached, so that changes from
    // starting up are not counted.
    for (auto& instance : instances)
        process (*instance, buffer);

    std::vector<std::unique_ptr<NotificationCounter>> counters;
    for (size_t i = 1; i < instances.size(); ++i)
        for (auto* p : instances[i]->getParameters())
        {
            // Each counter has its own heap allocation, because the parameters keep its address
            // while the vector grows and moves its elements.
            counters.push_back (std::make_unique<NotificationCounter>());
            p->addListener (counters.back().get());
        }

    const float v = 0.35f;
    parameterNamed (*instances[0], "Crossover Frequency 2")->setValueNotifyingHost (v);
    ASSERT_NEAR (storedFloat (processorState (*instances[1]), 8), 1000.0f, 0.05f); // not yet
    process (*instances[0], buffer); // one block of the moving instance

    // The parameter follows a square law from 20 to 20000 Hz: 0.35 squared is 0.1225, times 19980
    // plus 20 gives 2467.55 Hz. The receiving members have run no block since the change.
    const float expectedHz = v * v * 19980.0f + 20.0f;
    for (size_t i = 1; i < instances.size(); ++i)
    {
        const auto state = processorState (*instances[i]);
        ASSERT_EQ (state.size(), 36u);
        EXPECT_NEAR (storedFloat (state, 8), expectedHz, expectedHz * 1e-5f) << "instance " << i + 1;
        EXPECT_NEAR (storedFloat (state, 4), 160.0f, 0.01f);
        EXPECT_NEAR (storedFloat (state, 12), 5000.0f, 0.1f);
    }
    for (auto& counter : counters)
        EXPECT_EQ (counter->count, 0);

    // Walks the parameters in the order in which the listeners were added, so counters[next] is
    // the one to remove. This must happen before the counters are destroyed, which is earlier than
    // the instances.
    size_t next = 0;
    for (size_t i = 1; i < instances.size(); ++i)
        for (auto* p : instances[i]->getParameters())
            p->removeListener (counters[next++].get());
}

TEST_F (HobrinHost, InstancesWithBandsOneTwoAndThreeFourSumFlat)
{
    auto instances = load (2);
    ASSERT_FALSE (HasFailure());
    setBands (*instances[0], { true, true, false, false });
    setBands (*instances[1], { false, false, true, true });

    const int settle = 24000, window = 48000; // whole periods of whole-Hz sines
    for (double frequency : { 40.0, 160.0, 450.0, 1000.0, 2200.0, 5000.0, 11000.0, 18000.0 })
    {
        SCOPED_TRACE (frequency);
        juce::AudioBuffer<float> input (2, settle + window);
        for (int i = 0; i < settle + window; ++i)
        {
            const float x = 0.5f * (float) std::sin (2.0 * pi * frequency * (i + 0.25) / sampleRate);
            input.setSample (0, i, x);
            input.setSample (1, i, x);
        }
        // Two copies, as processing works in place and the untouched input is still needed for the
        // comparison.
        auto low = input, high = input;
        process (*instances[0], low);
        process (*instances[1], high);
        for (int c = 0; c < 2; ++c)
        {
            double sumSquares = 0.0, inputSquares = 0.0;
            for (int i = settle; i < settle + window; ++i)
            {
                // The samples are added before squaring, so phase counts too: two halves of equal
                // level but 90 degrees apart would come out 3 dB low.
                const double s = (double) low.getSample (c, i) + high.getSample (c, i);
                sumSquares += s * s;
                inputSquares += (double) input.getSample (c, i) * input.getSample (c, i);
            }
            EXPECT_NEAR (10.0 * std::log10 (sumSquares / inputSquares), 0.0, 0.01) << "channel " << c;
        }
    }
}

TEST_F (HobrinHost, AllBandsPassTheInputBitForBitAndNoneIsSilent)
{
    auto instances = load (1);
    ASSERT_FALSE (HasFailure());
    auto& instance = *instances[0];

    setBands (instance, { true, true, true, true });
    const auto input = noise (4 * blockSize, 2);
    auto all = input;
    process (instance, all);
    // The comparison starts at the very first sample, so the band change must be complete after
    // the one block in setBands(), with no delay or fade left over.
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (std::memcmp (all.getReadPointer (c), input.getReadPointer (c), sizeof (float) * 4 * blockSize), 0);

    setBands (instance, { false, false, false, false });
    auto none = input;
    process (instance, none);
    EXPECT_EQ (none.getMagnitude (0, none.getNumSamples()), 0.0f);
}

TEST_F (HobrinHost, WithTheTransportStoppedTheEditorsPassACrossoverTheHostSetsToTheOtherMember)
{
    const auto* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == '\0')
        GTEST_SKIP() << "no X display (run under xvfb-run)";

    auto instances = load (2);
    ASSERT_FALSE (HasFailure());

    // Both editors open on screen, as on two tracks; no block is processed.
    std::vector<std::unique_ptr<juce::AudioProcessorEditor>> editors;
    // The caller owns each editor. The vector is declared after the instances, so even an early
    // return deletes the editors before their processors.
    for (size_t i = 0; i < instances.size(); ++i)
    {
        editors.emplace_back (instances[i]->createEditorIfNeeded());
        ASSERT_NE (editors.back(), nullptr);
        editors.back()->setTopLeftPosition (40 + 420 * (int) i, 40);
        editors.back()->addToDesktop (0);
        editors.back()->setVisible (true);
    }
    harvelin::hosttest::pumpMessages (300);

    const float v = 0.7f;
    const float expectedHz = v * v * 19980.0f + 20.0f;
    parameterNamed (*instances[0], "Crossover Frequency 3")->setValueNotifyingHost (v);
    const bool reached = harvelin::hosttest::pumpMessagesUntil ([&]
    {
        // The size is tested first because an empty state must not reach storedFloat(). The target
        // is 0.49 * 19980 + 20 = 9810.2 Hz.
        const auto state = processorState (*instances[1]);
        return state.size() == 36 && std::abs (storedFloat (state, 12) - expectedHz) < expectedHz * 1e-5f;
    }, 5000);
    EXPECT_TRUE (reached) << "the second member kept " << storedFloat (processorState (*instances[1]), 12) << " Hz";

    // The editors go first, then the message loop runs once more so that messages left from
    // closing them are handled while the plug-ins still exist.
    editors.clear();
    harvelin::hosttest::pumpMessages (50);
}
