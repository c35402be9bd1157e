/*
 * Drives whole processors as a host would: parameters, group and state are set, blocks go through
 * hostCallback, and the tests judge the output samples, the parameter values and the saved bytes.
 * Instances share one process-wide pool whose rows are the groups, so instances alive at the same
 * time in one group influence each other's crossovers, and the place in the row decides the band a
 * new one starts with. That is why the fixture asks for an empty row 0 before a test, and why the
 * processors are locals that end with it.
 */
#include "HobrinAudioProcessor.h"

#include <OutputBends.h>
#include <ProcessorHarness.h>
#include <StateBlobs.h>
#include <TestSignals.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace hobrin
{
namespace
{
using harvelin::testsupport::bytesOf;
using harvelin::testsupport::floatAt;
using harvelin::testsupport::hostCallback;
using harvelin::testsupport::pi;
using harvelin::testsupport::prepare;
using harvelin::testsupport::processInBlocks;
using harvelin::testsupport::restore;

// Counts only changes announced to the processor's listeners. In JUCE setValue is silent and
// setValueNotifyingHost announces, so the count tells a quiet copy between instances from one the
// host hears of.
struct NotificationCounter : juce::AudioProcessorListener
{
    int parameterChanges = 0;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++parameterChanges; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

// Indices 0 to 2 are the crossovers and 3 to 6 the bands. The index has to be valid: JUCE's array
// gives null outside its range, which would be dereferenced here.
juce::AudioProcessorParameter& parameter (HobrinAudioProcessor& p, int index)
{
    return *p.getParameters()[index];
}

void setBands (HobrinAudioProcessor& p, std::array<bool, 4> on)
{
    for (int b = 0; b < 4; ++b)
        parameter (p, 3 + b).setValue (on[(size_t) b] ? 1.0f : 0.0f);
}

/** Seeded noise at half scale on each channel. */
juce::AudioBuffer<float> noiseBuffer (int channels, int n, unsigned seed)
{
    harvelin::testsupport::Channels signal;
    for (int c = 0; c < channels; ++c)
        signal.push_back (harvelin::testsupport::noise (n, 0.5f, seed + 1000u * (unsigned) c));
    return harvelin::testsupport::bufferOf (signal);
}

// Compares bit patterns, which is stricter than == for zeros (0 and -0 differ) and lets equal NaN
// patterns match.
bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}

std::vector<unsigned char> stateOf (HobrinAudioProcessor& p)
{
    return bytesOf (harvelin::testsupport::stateOf (p));
}

// Lays out a state by hand: the group at byte 0, three crossovers in Hz at 4, 8 and 12, four bands
// at 16 to 28 and the zoom at 32, four bytes each, 36 in all.
std::vector<unsigned char> blobOf (juce::int32 group, std::array<float, 3> hz, std::array<float, 4> bands, float zoom)
{
    std::vector<unsigned char> blob (36);
    harvelin::testsupport::putWordAt (blob, 0, (juce::uint32) group);
    for (size_t i = 0; i < 3; ++i)
        harvelin::testsupport::putFloatAt (blob, 4 + 4 * i, hz[i]);
    for (size_t b = 0; b < 4; ++b)
        harvelin::testsupport::putFloatAt (blob, 16 + 4 * b, bands[b]);
    harvelin::testsupport::putFloatAt (blob, 32, zoom);
    return blob;
}

class HobrinProcessor : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, which would otherwise run with a
    // neighbour in its group and, for example, start with band 2 instead of band 1.
    void SetUp() override
    {
        ASSERT_EQ (AudioProcessorPool::getInstance().getRowSize (0), 0) << "an earlier test left an instance in row 0";
    }
};
} // namespace

TEST_F (HobrinProcessor, ParametersFollowTheTableWithSquareLawCrossovers)
{
    HobrinAudioProcessor p;
    EXPECT_EQ (p.getName(), "Hobrin");
    const auto& parameters = p.getParameters();
    ASSERT_EQ (parameters.size(), 7);
    const char* names[] = { "Crossover Frequency 1", "Crossover Frequency 2", "Crossover Frequency 3",
                            "Band 1 Active", "Band 2 Active", "Band 3 Active", "Band 4 Active" };
    const double defaultHz[] = { 160.0, 1000.0, 5000.0 };
    for (int i = 0; i < 7; ++i)
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->getParameterID(), names[i]);
        EXPECT_EQ (withId->getName (100), names[i]);
        EXPECT_EQ (withId->getLabel(), "");
        if (i < 3)
        {
            // Inverse of Hz = v^2 * 19980 + 20: for 160 Hz, v = sqrt (140 / 19980) = 0.0837079.
            // The literals further down state the same results without the formula.
            const double expected = std::sqrt ((defaultHz[i] - 20.0) / 19980.0);
            EXPECT_NEAR (parameters[i]->getDefaultValue(), expected, 1e-7);
            EXPECT_NEAR (parameters[i]->getValue(), expected, 1e-7);
            EXPECT_NEAR (p.getCrossoverFrequency (i), defaultHz[i], 1e-3);
        }
    }
    EXPECT_NEAR (parameters[0]->getDefaultValue(), 0.0837079, 1e-7);
    EXPECT_NEAR (parameters[1]->getDefaultValue(), 0.2214702, 1e-7);
    EXPECT_NEAR (parameters[2]->getDefaultValue(), 0.4992487, 1e-7);
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getProgramName (0), "Hobrin");
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (p.getLatencySamples(), 0);
}

TEST_F (HobrinProcessor, NewInstancesOfAGroupStartWithTheBandOfTheirPlace)
{
    std::vector<std::unique_ptr<HobrinAudioProcessor>> group;
    for (int i = 0; i < 5; ++i)
        group.push_back (std::make_unique<HobrinAudioProcessor>());
    // All five stay alive together, since the place in the row counts; the fifth begins again with
    // band 1.
    const int expectedBand[] = { 0, 1, 2, 3, 0 };
    for (int i = 0; i < 5; ++i)
        for (int b = 0; b < 4; ++b)
        {
            const bool on = b == expectedBand[i];
            EXPECT_EQ (group[(size_t) i]->isBandActive (b), on) << "instance " << i + 1 << " band " << b + 1;
            EXPECT_EQ (parameter (*group[(size_t) i], 3 + b).getDefaultValue(), on ? 1.0f : 0.0f);
        }
}

TEST_F (HobrinProcessor, BandSwitchesRoundAtOneHalf)
{
    HobrinAudioProcessor p;
    parameter (p, 4).setValue (0.49f);
    EXPECT_FALSE (p.isBandActive (1));
    parameter (p, 4).setValue (0.5f);
    EXPECT_TRUE (p.isBandActive (1));
    EXPECT_FALSE (p.areAllBandsActive());
    setBands (p, { true, true, true, true });
    EXPECT_TRUE (p.areAllBandsActive());
}

TEST_F (HobrinProcessor, CrossoverReachesTheGroupInOneBlockWithoutEcho)
{
    HobrinAudioProcessor a, b, c;
    c.setGroup (4); // another group
    for (auto* p : { &a, &b, &c })
        prepare (*p, 48000.0, 256);
    // One block each comes first, because an instance's first block spreads its crossovers by
    // itself; only then does a later spread come from the change under test.
    auto buffer = noiseBuffer (2, 256, 1);
    for (auto* p : { &a, &b, &c })
        hostCallback (*p, buffer);

    NotificationCounter counter;
    b.addListener (&counter);

    parameter (a, 1).setValue (0.3f);
    hostCallback (a, buffer);
    EXPECT_EQ (parameter (b, 1).getValue(), 0.3f);
    EXPECT_NE (parameter (c, 1).getValue(), 0.3f);
    EXPECT_EQ (counter.parameterChanges, 0);

    // The user moves a again before b processes: b, having seen 0.3 already, sends nothing back.
    parameter (a, 1).setValue (0.4f);
    // b still holds 0.3 while a is at 0.4. Were b to take its 0.3 for a change of its own, it
    // would push it into a and undo the user's move.
    hostCallback (b, buffer);
    EXPECT_EQ (parameter (a, 1).getValue(), 0.4f);
    hostCallback (a, buffer);
    EXPECT_EQ (parameter (b, 1).getValue(), 0.4f);
    b.removeListener (&counter);
}

TEST_F (HobrinProcessor, BusyPoolDefersTheSpreadToTheNextBlock)
{
    HobrinAudioProcessor a, b;
    prepare (a, 48000.0, 64);
    auto buffer = noiseBuffer (2, 64, 9);
    hostCallback (a, buffer);

    // Another audio thread walks the row and holds it until told to let go.
    std::atomic<bool> inside { false }, letGo { false };
    std::thread walker ([&]
    {
        // The visitor runs while the row is held, so spinning inside it keeps the pool busy for as
        // long as the test needs.
        AudioProcessorPool::getInstance().tryVisitRowOf (&b, [&] (const AudioProcessorPool::Row&)
        {
            inside.store (true);
            while (! letGo.load())
                std::this_thread::yield();
        });
    });
    // Without this wait a's block could run before the walker holds the row, and the spread would
    // go through.
    while (! inside.load())
        std::this_thread::yield();

    parameter (a, 0).setValue (0.42f);
    hostCallback (a, buffer); // the rows are busy: a carries on without waiting
    EXPECT_NE (parameter (b, 0).getValue(), 0.42f);
    // a follows its own change even though the spread was put off: 0.42^2 * 19980 + 20 = 3544.5
    // Hz.
    EXPECT_NEAR (a.getCrossoverFrequency (0), 0.42f * 0.42f * 19980.0f + 20.0f, 0.01f);

    // The flag has to be set before join, or the walker would spin and this thread would wait
    // forever. An ASSERT failing above would return early and destroy a joinable thread, which
    // ends the program; EXPECT lets the test reach this point.
    letGo.store (true);
    walker.join();
    // The parameter has not moved since, so the pending spread must have been remembered from the
    // failed attempt.
    hostCallback (a, buffer);
    EXPECT_EQ (parameter (b, 0).getValue(), 0.42f);
}

TEST_F (HobrinProcessor, FirstBlockSpreadsTheCrossoversOfAnInstance)
{
    HobrinAudioProcessor a, b;
    // Restored before any block: the values spread with a's first block.
    restore (a, blobOf (0, { 300.0f, 2000.0f, 9000.0f }, { 1, 0, 0, 0 }, 1.0f));
    // b is neither prepared nor given a block: a's callback writes the crossovers into it.
    prepare (a, 44100.0, 64);
    auto buffer = noiseBuffer (2, 64, 2);
    hostCallback (a, buffer);
    EXPECT_NEAR (b.getCrossoverFrequency (0), 300.0f, 0.01);
    EXPECT_NEAR (b.getCrossoverFrequency (1), 2000.0f, 0.05);
    EXPECT_NEAR (b.getCrossoverFrequency (2), 9000.0f, 0.1);
}

TEST_F (HobrinProcessor, JoiningAGroupTakesItsCrossoversAndAddsRows)
{
    auto& pool = AudioProcessorPool::getInstance();
    HobrinAudioProcessor a, b;
    a.setGroup (2);
    // No block runs in this test, so the values reach b through setGroup itself and not through
    // a's spread.
    parameter (a, 0).setValue (0.5f);
    parameter (a, 2).setValue (0.9f);

    NotificationCounter counter;
    b.addListener (&counter);
    b.setGroup (2);
    EXPECT_EQ (b.getGroup(), 2);
    EXPECT_EQ (parameter (b, 0).getValue(), 0.5f);
    EXPECT_EQ (parameter (b, 2).getValue(), 0.9f);
    // One call per crossover, including the second, whose value was the default in both and did
    // not change.
    EXPECT_EQ (counter.parameterChanges, 3); // the host hears of the copied crossovers
    EXPECT_EQ (pool.getRowMembers (2), (AudioProcessorPool::Row { &a, &b }));
    EXPECT_TRUE (b.isBandActive (1)); // bands stay as they were

    // The pool is shared by the tests and may have grown already, so the count is compared with
    // its earlier value; index 10 needs at least 11 rows.
    const int rowsBefore = pool.getNumRows();
    a.setGroup (10);
    EXPECT_EQ (pool.getNumRows(), std::max (rowsBefore, 11));
    EXPECT_EQ (pool.findRow (&a), 10);
    EXPECT_EQ (pool.getRowMembers (2), (AudioProcessorPool::Row { &b }));
    a.setGroup (-1); // refused
    EXPECT_EQ (a.getGroup(), 10);
    a.setGroup (0);
    b.setGroup (0);
    b.removeListener (&counter);
}

TEST_F (HobrinProcessor, AllBandsPassTheInputBitForBitAndNoneIsSilent)
{
    HobrinAudioProcessor p;
    prepare (p, 48000.0, 512);
    const auto input = noiseBuffer (2, 512, 3);

    // Switched after prepare but before the first block: the very first samples must already be
    // the input, so no fade runs before audio has started. The input has to come back as it is,
    // not as the sum of the split bands, whose phases are turned.
    setBands (p, { true, true, true, true });
    auto all = input;
    hostCallback (p, all);
    EXPECT_TRUE (sameSamples (all, input));

    // Switched while audio runs, the bands fade out over 5 ms; silence from then on.
    setBands (p, { false, false, false, false });
    auto none = input;
    hostCallback (p, none);
    // 5 ms are 240 samples at 48 kHz, so the fade ends well inside the 512-sample block and its
    // tail can be checked for exact zeros.
    const int fade = harvelin::plugin::shortFadeSamples (48000.0);
    EXPECT_EQ (none.getMagnitude (0, fade, 512 - fade), 0.0f);
    none = input;
    hostCallback (p, none);
    EXPECT_EQ (none.getMagnitude (0, 512), 0.0f);
}

TEST_F (HobrinProcessor, BandOneOfSilenceIsTheZeroInputConstant)
{
    HobrinAudioProcessor p; // first of its group: band 1
    prepare (p, 48000.0, 4800);
    juce::AudioBuffer<float> silence (2, 4800);
    for (int k = 0; k < 10; ++k)
    {
        // The callback writes its output over the input, so the silence has to be renewed for each
        // of the ten blocks, one second in all.
        silence.clear();
        hostCallback (p, silence);
    }
    EXPECT_NEAR (silence.getSample (0, 4799), 1e-6, 1e-9);
    EXPECT_NEAR (silence.getSample (1, 4799), 1e-6, 1e-9);
}

TEST_F (HobrinProcessor, LongBlocksMatchShortBlocksAndPreparingAgainKeepsTheFilters)
{
    auto input = noiseBuffer (2, 70001, 4);
    HobrinAudioProcessor a, b;
    setBands (a, { false, true, false, true });
    setBands (b, { false, true, false, true });
    prepare (a, 48000.0, 256);
    prepare (b, 48000.0, 256);
    auto whole = input;
    // A single block of 70001 samples after prepare announced 256: blocks longer than announced
    // have to work, and give the same bits as short ones.
    processInBlocks (a, whole, 70001);

    juce::AudioBuffer<float> first (2, 30000), second (2, 40001);
    for (int c = 0; c < 2; ++c)
    {
        first.copyFrom (c, 0, input, c, 0, 30000);
        second.copyFrom (c, 0, input, c, 30000, 40001);
    }
    processInBlocks (b, first, 256);
    b.releaseResources();
    prepare (b, 48000.0, 4096); // same rate: states and smoothers stay
    processInBlocks (b, second, 4096);

    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (std::memcmp (whole.getReadPointer (c), first.getReadPointer (c), 30000 * sizeof (float)), 0);
        EXPECT_EQ (std::memcmp (whole.getReadPointer (c) + 30000, second.getReadPointer (c), 40001 * sizeof (float)), 0);
    }
}

TEST_F (HobrinProcessor, SampleRateChangeRedesignsTheCrossover)
{
    // Band 1 passes a sine at its split frequency at half amplitude, at any rate.
    for (double fs : { 44100.0, 96000.0, 22050.0 })
    {
        SCOPED_TRACE (fs);
        HobrinAudioProcessor p;
        prepare (p, 44100.0, 512);
        // Prepared at 44.1 kHz first, so a design left over from there would put the split in the
        // wrong place at the other two rates.
        prepare (p, fs, 512);
        setBands (p, { true, false, false, false });
        const double f = p.getCrossoverFrequency (0);
        const int n = (int) fs;
        juce::AudioBuffer<float> buffer (1, n);
        for (int i = 0; i < n; ++i)
            buffer.setSample (0, i, 0.5f * (float) std::sin (2.0 * pi * f * (i + 0.5) / fs));
        juce::AudioBuffer<float> stereo (2, n);
        stereo.copyFrom (0, 0, buffer, 0, 0, n);
        stereo.copyFrom (1, 0, buffer, 0, 0, n);
        hostCallback (p, stereo);
        const int settle = n / 2;
        const double gain = stereo.getRMSLevel (0, settle, n - settle) / buffer.getRMSLevel (0, settle, n - settle);
        // Two Butterworth sections in series give 0.7071 * 0.7071 = 0.5 at the split; the first
        // half second is left out for settling.
        EXPECT_NEAR (gain, 0.5, 0.002);
    }
}

TEST_F (HobrinProcessor, OddRatesAndBadSamplesGiveFiniteOutput)
{
    for (double fs : { 8000.0, 1234.5678, 384000.0, 11025.0 })
    {
        SCOPED_TRACE (fs);
        HobrinAudioProcessor p;
        setBands (p, { false, true, true, false });
        parameter (p, 2).setValue (1.0f); // 20 kHz, above half of most rates here
        prepare (p, fs, 512);
        // 2048 samples against the 512 announced. The bad samples come early: a recursive filter
        // that took in one NaN would keep it, and the rest of the block would show it.
        auto buffer = noiseBuffer (2, 2048, 5);
        buffer.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
        buffer.setSample (1, 20, std::numeric_limits<float>::infinity());
        buffer.setSample (0, 30, -std::numeric_limits<float>::infinity());
        hostCallback (p, buffer);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 2048; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << c << ", " << i;
    }

    // With every band on, non-finite, subnormal and absurdly large input samples come out as 0,
    // and every other sample as it went in.
    HobrinAudioProcessor p;
    setBands (p, { true, true, true, true });
    prepare (p, 48000.0, 8);
    juce::AudioBuffer<float> buffer (2, 8);
    buffer.clear();
    buffer.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
    buffer.setSample (1, 4, std::numeric_limits<float>::infinity());
    buffer.setSample (0, 5, std::numeric_limits<float>::denorm_min());
    // -3.0e38 is a finite float (the largest is about 3.4e38), so a test for finiteness alone
    // would let it through.
    buffer.setSample (1, 6, -3.0e38f);
    buffer.setSample (0, 7, -0.25f);
    hostCallback (p, buffer);
    EXPECT_EQ (buffer.getSample (0, 3), 0.0f);
    EXPECT_EQ (buffer.getSample (1, 4), 0.0f);
    EXPECT_EQ (buffer.getSample (0, 5), 0.0f);
    EXPECT_EQ (buffer.getSample (1, 6), 0.0f);
    EXPECT_EQ (buffer.getSample (0, 7), -0.25f);
}

TEST_F (HobrinProcessor, ZeroAndOneSampleBlocksAndMonoWork)
{
    HobrinAudioProcessor p;
    prepare (p, 48000.0, 64);
    juce::AudioBuffer<float> empty (2, 0);
    hostCallback (p, empty);
    juce::AudioBuffer<float> none (0, 16);
    hostCallback (p, none);
    auto one = noiseBuffer (2, 1, 6);
    hostCallback (p, one);
    EXPECT_TRUE (std::isfinite (one.getSample (0, 0)));

    EXPECT_TRUE (p.setChannelLayoutOfBus (true, 0, juce::AudioChannelSet::mono()));
    EXPECT_TRUE (p.setChannelLayoutOfBus (false, 0, juce::AudioChannelSet::mono()));
    auto mono = noiseBuffer (1, 256, 7);
    hostCallback (p, mono);
    EXPECT_TRUE (std::isfinite (mono.getSample (0, 255)));
}

TEST_F (HobrinProcessor, AcceptsOneOrTwoMatchingChannels)
{
    HobrinAudioProcessor p;
    using Set = juce::AudioChannelSet;
    struct Case { Set in, out; bool supported; };
    // Input and output must match; a disabled pair matches too but has no channels, so it is
    // refused.
    const Case cases[] = { { Set::mono(), Set::mono(), true }, { Set::stereo(), Set::stereo(), true },
                           { Set::mono(), Set::stereo(), false }, { Set::stereo(), Set::mono(), false },
                           { Set::create5point1(), Set::create5point1(), false }, { Set::disabled(), Set::disabled(), false } };
    for (const auto& c : cases)
    {
        const auto layout = harvelin::testsupport::mainBuses (c.in, c.out);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.supported) << c.in.getDescription() << " to " << c.out.getDescription();
    }
    using harvelin::testsupport::fourCharacterCode;
    EXPECT_EQ (p.getAAXPluginIDForMainBusConfig (Set::mono(), Set::mono(), false), fourCharacterCode ("jcaa"));
    EXPECT_EQ (p.getAAXPluginIDForMainBusConfig (Set::stereo(), Set::stereo(), false), fourCharacterCode ("jcab"));
    EXPECT_EQ (p.getAAXPluginIDForMainBusConfig (Set::stereo(), Set::stereo(), true), fourCharacterCode ("jyaa"));
}

TEST_F (HobrinProcessor, StateIsThirtySixLittleEndianBytesAndRoundTrips)
{
    HobrinAudioProcessor p;
    p.setGroup (3);
    parameter (p, 0).setValue (0.1f);
    parameter (p, 1).setValue (0.3f);
    parameter (p, 2).setValue (0.7f);
    setBands (p, { false, true, false, true });
    p.setZoom (1.5f);

    auto hz = [] (double v) { return (float) (v * v * 19980.0 + 20.0); };
    const auto expected = blobOf (3, { hz (0.1f), hz (0.3f), hz (0.7f) }, { 0, 1, 0, 1 }, 1.5f);
    const auto state = stateOf (p);
    ASSERT_EQ (state.size(), 36u);
    for (size_t k = 0; k < 36; ++k)
    {
        // Bytes 4 to 15, the crossovers, are compared by value below: the formula above runs in
        // double, and the processor's result may differ in the last bits.
        if (k < 4 || k >= 16)
        {
            EXPECT_EQ (state[k], expected[k]) << "byte " << k;
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        const float want = floatAt (expected, 4 + 4 * (size_t) i);
        EXPECT_NEAR (floatAt (state, 4 + 4 * (size_t) i), want, want * 1e-6f);
    }

    HobrinAudioProcessor q;
    restore (q, state);
    EXPECT_EQ (q.getGroup(), 3);
    EXPECT_EQ (q.getZoom(), 1.5f);
    EXPECT_NEAR (parameter (q, 0).getValue(), 0.1f, 1e-6);
    EXPECT_NEAR (parameter (q, 1).getValue(), 0.3f, 1e-6);
    EXPECT_NEAR (parameter (q, 2).getValue(), 0.7f, 1e-6);
    // p and q must write identical bytes, so restoring loses nothing even in the crossovers, whose
    // parameter values are only required to come back within 1e-6.
    EXPECT_EQ (stateOf (q), state);

    p.setGroup (0);
    q.setGroup (0);
}

TEST_F (HobrinProcessor, RestoredCrossoversWriteBackTheSameBytes)
{
    // Hz = v^2 * 19980 + 20 in float and back: the restore finds a value that gives the stored
    // frequency again, so a state survives any number of round trips unchanged.
    HobrinAudioProcessor p, q;
    std::mt19937 generator (11);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (int k = 0; k < 500; ++k)
    {
        for (int i = 0; i < 3; ++i)
            parameter (p, i).setValue (unit (generator));
        const auto state = stateOf (p);
        restore (q, state);
        ASSERT_EQ (stateOf (q), state) << "round " << k;
    }
}

TEST_F (HobrinProcessor, BadStateWordsAreRepairedOrLeftAlone)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        std::vector<unsigned char> blob;
        int group;
        std::array<float, 3> hz;   // expected crossovers
        // Expected raw parameter values, not switches: 0.7 stays 0.7 after a restore.
        std::array<float, 4> bands;
        float zoom;
    };
    const std::array<float, 3> defaultHz { 160.0f, 1000.0f, 5000.0f };
    auto cut = [] (std::vector<unsigned char> blob, size_t size) { blob.resize (size); return blob; };
    const auto full = blobOf (5, { 300.0f, 2000.0f, 8000.0f }, { 0, 1, 1, 0 }, 1.5f);

    // Two kinds of damage are covered. A cut keeps the whole words before it and leaves defaults
    // from there on: 10 bytes hold the group and crossover 1, and the two bytes of crossover 2 are
    // ignored. A bad word affects only itself: NaN and infinite crossovers fall back to the
    // default, -50 Hz becomes 20, 1e9 becomes 20000, a band of 2 becomes 1, and a zoom of 3
    // becomes 1.5. A stored group of 8 or -3 becomes 0, although setGroup itself accepts 10.
    const std::vector<Case> cases {
        { "whole", full, 5, { 300.0f, 2000.0f, 8000.0f }, { 0, 1, 1, 0 }, 1.5f },
        { "group above the eight", blobOf (8, defaultHz, { 1, 0, 0, 0 }, 1.0f), 0, defaultHz, { 1, 0, 0, 0 }, 1.0f },
        { "negative group", blobOf (-3, defaultHz, { 1, 0, 0, 0 }, 1.0f), 0, defaultHz, { 1, 0, 0, 0 }, 1.0f },
        { "cut inside crossover 2", cut (full, 10), 5, { 300.0f, 1000.0f, 5000.0f }, { 1, 0, 0, 0 }, 1.0f },
        { "cut before zoom", cut (full, 32), 5, { 300.0f, 2000.0f, 8000.0f }, { 0, 1, 1, 0 }, 1.0f },
        { "cut inside the group", cut (full, 3), 0, defaultHz, { 1, 0, 0, 0 }, 1.0f },
        { "empty", {}, 0, defaultHz, { 1, 0, 0, 0 }, 1.0f },
        { "non-finite words", blobOf (1, { nan, inf, 700.0f }, { nan, 0.7f, -inf, 2.0f }, nan), 1, { 160.0f, 1000.0f, 700.0f }, { 1, 0.7f, 0, 1 }, 1.0f },
        { "frequencies out of range", blobOf (2, { 0.0f, -50.0f, 1.0e9f }, { -1, 0, 0, 0 }, 0.5f), 2, { 20.0f, 20.0f, 20000.0f }, { 0, 0, 0, 0 }, 1.0f },
        { "zoom above range", blobOf (0, defaultHz, { 1, 0, 0, 0 }, 3.0f), 0, defaultHz, { 1, 0, 0, 0 }, 1.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HobrinAudioProcessor p; // fresh: group 0, default crossovers, band 1, zoom 1
        p.setStateInformation (c.blob.empty() ? nullptr : c.blob.data(), (int) c.blob.size());
        EXPECT_EQ (p.getGroup(), c.group);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR (p.getCrossoverFrequency (i), c.hz[(size_t) i], c.hz[(size_t) i] * 1e-5) << "crossover " << i + 1;
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ (parameter (p, 3 + b).getValue(), c.bands[(size_t) b]) << "band " << b + 1;
        EXPECT_EQ (p.getZoom(), c.zoom);
        p.setGroup (0);
    }
}

TEST_F (HobrinProcessor, SpectrumIsTheUnscaledTransformOfTheScaledMonoSum)
{
    HobrinAudioProcessor p;
    // With all bands on the output equals the input bit for bit, so the expected spectrum is the
    // same whether it is taken before or after the split.
    setBands (p, { true, true, true, true });
    prepare (p, 48000.0, 1024);
    EXPECT_EQ (p.takeSpectrum(), nullptr);

    const int n = 1024;
    auto buffer = noiseBuffer (2, n, 8);
    // 37 whole periods in 1024 samples put the tone into bin 37 alone among the 512. It is on the
    // left channel only and contributes a magnitude of 0.25 * 512 * sin (pi / 2048) = 0.196 there.
    for (int i = 0; i < n; ++i)
        buffer.addSample (0, i, 0.25f * (float) std::sin (2.0 * pi * 37.0 * i / n));
    const auto input = buffer;

    // These buffers refer to the samples of the large one without copying, hence the copy kept as
    // input. 1000 samples leave the block 24 short, so nothing is ready; the next 24 complete it.
    juce::AudioBuffer<float> firstPart (buffer.getArrayOfWritePointers(), 2, 0, 1000);
    hostCallback (p, firstPart);
    EXPECT_EQ (p.takeSpectrum(), nullptr);
    juce::AudioBuffer<float> rest (buffer.getArrayOfWritePointers(), 2, 1000, 24);
    hostCallback (p, rest);

    const float* spectrum = p.takeSpectrum();
    ASSERT_NE (spectrum, nullptr);
    EXPECT_EQ (p.takeSpectrum(), nullptr); // taken once

    const double scale = std::sin (pi / 2048.0);
    // A direct sum in double serves as the model, so it shares nothing with the FFT. Magnitudes
    // sit at even indices: bin 37 is at 74.
    for (int k = 0; k < 512; ++k)
    {
        std::complex<double> sum = 0.0;
        for (int t = 0; t < n; ++t)
        {
            const double x = ((double) input.getSample (0, t) + input.getSample (1, t)) * scale;
            sum += x * std::polar (1.0, -2.0 * pi * k * t / n);
        }
        ASSERT_NEAR (spectrum[2 * k], std::abs (sum), 1e-4 + 1e-4 * std::abs (sum)) << "bin " << k;
    }
}
//==============================================================================
TEST_F (HobrinProcessor, BandsAndTheHostBypassMoveWithoutCuttingWhileRunning)
{
    // Band 1 alone at first (the first of its group); the 1 kHz tone sits in band 2. Cut at once,
    // each change bends the output 20 times as much as the tone bends.
    using harvelin::testsupport::HostCall;
    struct Move
    {
        const char* what;
        std::function<void (HobrinAudioProcessor&)> change;
        HostCall before, after;
    };
    // The bypass rows have empty changes because the move is the host's switch from one call to
    // the other.
    const Move moves[] = {
        { "band 2 on", [] (HobrinAudioProcessor& p) { parameter (p, 4).setValueNotifyingHost (1.0f); }, HostCall::process, HostCall::process },
        { "every band on", [] (HobrinAudioProcessor& p) { setBands (p, { true, true, true, true }); }, HostCall::process, HostCall::process },
        { "into the bypass", [] (HobrinAudioProcessor&) {}, HostCall::process, HostCall::bypass },
        { "out of the bypass", [] (HobrinAudioProcessor&) {}, HostCall::bypass, HostCall::process },
    };
    for (const auto& move : moves)
    {
        SCOPED_TRACE (move.what);
        HobrinAudioProcessor p;
        prepare (p, 44100.0, 256);
        const auto bends = harvelin::testsupport::outputBendsAround (p, 44100.0, 256, [&] { move.change (p); },
                                                                     move.before, move.after);
        // The bends of the steady output are the yardstick; 1.5 times them leaves room for a fade
        // but lies far below the 20 times of a cut.
        EXPECT_LT (bends.after, 1.5f * bends.steady());
    }
}
} // namespace hobrin
