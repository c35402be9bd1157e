// Marvon's processor as a host drives it: the parameter table and its mappings, the programs and
// their guard, the state blob, latency, taps through the processor, layouts and bad input.
#include "MarvonTestSupport.h"

#include <StateBlobs.h>

#include <atomic>
#include <cstring>
#include <limits>

namespace marvon::test
{
namespace
{
// A clock the tests move by hand.
std::atomic<juce::uint32> fakeNow { 100000 };
// It reads the single file-wide counter, so processors given this function share one time line. A
// test therefore sets fakeNow before the call whose time matters, not only before construction.
juce::uint32 fakeClock() { return fakeNow.load(); }

// The order is the parameter order inside a tap: entry j belongs to tapParameter (k, j). The
// trailing space is part of each prefix, because the tap number is appended directly after it.
const char* const tapPrefixes[7] = { "Pan Dly ",        "HC Gain Dly ", "Feedback Dly ",     "Predelay Dly ",
                                     "Delay time Dly ", "Active Dly ",  "Predelay gain Dly " };

juce::String expectedName (int index)
{
    const char* globals[7] = { "Mix", "Split Freq LOW", "Split Freq MID", "Gain Low", "Gain Mid", "Gain High", "UI Zoom" };
    if (index < 7)
        return globals[index];
    // Seven globals come first, then seven parameters per tap. Index 7 gives remainder 0 and
    // quotient 0, "Pan Dly 0"; index 356 gives 349 % 7 = 6 and 349 / 7 = 49, "Predelay gain Dly
    // 49".
    return juce::String (tapPrefixes[(index - 7) % 7]) + juce::String ((index - 7) / 7);
}

// A program's global row as written, in natural units.
struct GlobalRow
{
    const char* name;
    // The splits are in Hz and the gains are linear factors from 0 to 2. Mix and zoom are already
    // normalised. The field order follows the first seven parameters of the table.
    double mix, lowSplit, midSplit, lowGain, midGain, highGain, zoom;
};

// The position in the array is the program index handed to setCurrentProgram. Row 5 also serves as
// the expected default of a new processor, so changing it affects the table, latency and bad-value
// tests too.
const GlobalRow programRows[6] = {
    { "Bright Ambience", 0.518, 360.25446, 3741.4175, 0.843909, 1.219804, 0.355819, 0.1 },
    { "Nice Hall", 0.698899, 957.66486, 4957.7417, 1.129323, 1.908705, 0.644844, 0.114949 },
    { "Robotizer", 0.473601, 505.86655, 2935.691, 1.221911, 1.625804, 0.418819, 0.0 },
    { "Sheep Spring Reverb", 0.543201, 1940.247, 3620.5251, 0.0, 2.0, 0.0, 0.1 },
    { "Small Drum Booth", 0.495201, 290.5371, 4668.9033, 0.971002, 1.387806, 0.922821, 0.081 },
    { "Small Complex Room", 0.845852, 1288.6333, 5684.9165, 1.185649, 1.923935, 0.824165, 1.0 },
};

// Normalised values of a program's globals, from the normalisation rule.
std::vector<double> normalisedGlobals (const GlobalRow& row)
{
    // This inverts split = 20 + 9080 v². For 360.25446 Hz, 340.25446 / 9080 is about 0.03747 and
    // its root about 0.1936. A split below 20 would give the root of a negative number. Element i
    // is compared with parameter i, so the order must not change.
    return { row.mix,
             std::sqrt ((row.lowSplit - 20.0) / 9080.0),
             std::sqrt ((row.midSplit - 20.0) / 9080.0),
             row.lowGain / 2.0,
             row.midGain / 2.0,
             row.highGain / 2.0,
             row.zoom };
}

using harvelin::testsupport::blobOf;

// Counts the parameter notifications listeners and host receive.
struct NotificationCounter : juce::AudioProcessorListener
{
    // One call is counted per parameter notification whatever its index or value, so a total of
    // 357 after a program change means one notification for each entry of the table.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++count; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    int count = 0;
};

void setParameter (MarvonAudioProcessor& processor, int index, float value)
{
    // The value is normalised. This changes the parameter and tells its listeners; tests that want
    // to see the result in the engine run a block or push the parameters first.
    processor.getParameterAt (index).setValueNotifyingHost (value);
}

void switchOffAllTaps (MarvonAudioProcessor& processor)
{
    // Only the switch of each tap is written. Its delay, feedback, pan and gains keep their
    // values, so a test can switch a single tap on again and set just what it needs.
    for (int k = 0; k < 50; ++k)
        setParameter (processor, tapParameter (k, MarvonProcessor::tapActive), 0.0f);
}

juce::AudioBuffer<float> stereoNoise (int n, unsigned seed)
{
    juce::AudioBuffer<float> buffer (2, n);
    // The right channel is requested with seed + 1, so the sides differ and a swapped or merged
    // channel shows up. Neighbouring seeds overlap: the right side for seed 50 asks for the same
    // noise as the left side for seed 51.
    const auto left = noise ((size_t) n, 0.5f, seed), right = noise ((size_t) n, 0.5f, seed + 1);
    for (int i = 0; i < n; ++i)
    {
        buffer.setSample (0, i, left[(size_t) i]);
        buffer.setSample (1, i, right[(size_t) i]);
    }
    return buffer;
}

// A four-character code, first character in the highest byte.
juce::int32 fourCharCode (const char* text)
{
    // Each character goes through an unsigned byte first, since a negative char would otherwise
    // fill the higher bytes with ones. "jcaa" becomes 0x6a636161. The text must have at least four
    // characters.
    return (juce::int32) (((juce::uint32) (juce::uint8) text[0] << 24) | ((juce::uint32) (juce::uint8) text[1] << 16)
                          | ((juce::uint32) (juce::uint8) text[2] << 8) | (juce::uint32) (juce::uint8) text[3]);
}

bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    // Comparing bytes is stricter than comparing floats: +0 and -0 count as different, while two
    // NaNs with the same bits count as equal. Buffers with no samples are equal once their shapes
    // match.
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}
} // namespace

//==============================================================================
TEST (MarvonParameterTable, NamesIdentifiersRangesAndDefaultsOfAll357)
{
    // The processor is not prepared here: the whole table has to exist straight after
    // construction.
    MarvonAudioProcessor processor;
    const auto& all = processor.getParameters();
    ASSERT_EQ (all.size(), 357);

    for (int i = 0; i < 357; ++i)
    {
        SCOPED_TRACE (i);
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (all[i]);
        // The fatal form ends the test here, because the lines below dereference the pointer.
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getName (100), expectedName (i));
        EXPECT_EQ (parameter->getParameterID(), expectedName (i));
        EXPECT_EQ (parameter->getLabel(), juce::String());
        EXPECT_EQ (parameter->range.start, 0.0f);
        EXPECT_EQ (parameter->range.end, 1.0f);
        EXPECT_EQ (parameter->range.interval, 0.0f);
        EXPECT_EQ (parameter->range.skew, 1.0f);
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
        // Comparing addresses shows that getParameterAt (i) hands out the very object the host
        // sees at position i, so the order of the two lists cannot drift apart.
        EXPECT_EQ (&processor.getParameterAt (i), parameter);
        // With a range of 0 to 1 the natural and the normalised value are the same number, so they
        // compare directly. The cast is needed because JUCE exposes getDefaultValue publicly on
        // the base class but not on AudioParameterFloat.
        EXPECT_EQ (parameter->get(), static_cast<juce::AudioProcessorParameter*> (parameter)->getDefaultValue());
    }
    // These two names are spelled out so that the first and last tap parameters do not depend on
    // the arithmetic in expectedName.
    EXPECT_EQ (all[7]->getName (100), "Pan Dly 0");
    EXPECT_EQ (all[356]->getName (100), "Predelay gain Dly 49");

    // The defaults are "Small Complex Room", normalised: zoom 1.
    const auto globals = normalisedGlobals (programRows[5]);
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR (processor.getParameterAt (i).get(), globals[(size_t) i], 1.0e-6) << expectedName (i);
    EXPECT_EQ (processor.getParameterAt (zoomParameter).get(), 1.0f);
    // A new processor reports program 0 although its values are those of row 5. Tests that select
    // programs have to allow for this, since selecting the index that is already current does
    // nothing.
    EXPECT_EQ (processor.getCurrentProgram(), 0);
}

TEST (MarvonParameterTable, EachParameterReachesTheEngineInItsUnit)
{
    auto processor = makeProcessor (48000.0, 64);
    auto& engine = processor->getEngine();
    const TapDisplayRecord* records = processor->getTapDisplaySnapshot();
    const double fs = 48000.0;

    struct Case
    {
        int index;
        float v;
    };
    // The globals that reach the engine are covered once each, tap 4 takes a distinct value in
    // each of its seven fields, and the last tap gets long delays to reach the upper limits.
    const Case cases[] = {
        { mixParameter, 0.3f },          { lowSplitParameter, 0.2f },      { midSplitParameter, 0.7f },
        { lowGainParameter, 0.25f },     { midGainParameter, 1.0f },       { highGainParameter, 0.6f },
        { tapParameter (4, 0), 0.8f },   { tapParameter (4, 1), 0.35f },   { tapParameter (4, 2), 0.9f },
        { tapParameter (4, 3), 0.123f }, { tapParameter (4, 4), 0.0625f }, { tapParameter (4, 5), 0.0f },
        { tapParameter (4, 6), 0.55f },  { tapParameter (49, 4), 0.75f },  { tapParameter (49, 3), 1.0f },
    };
    for (const auto& c : cases)
        setParameter (*processor, c.index, c.v);

    // One silent frame is enough: the parameters are handed over at the start of processing, and
    // the content of the block plays no part in the checks below.
    juce::AudioBuffer<float> block (2, 1);
    block.clear();
    processInBlocks (*processor, block, 1); // every block pushes every parameter

    EXPECT_FLOAT_EQ (engine.getMix(), 0.3f);
    // The split follows the square of the parameter: 0.2² = 0.04 gives 383.2 Hz, and 0.7² = 0.49
    // gives 4469.2 Hz on the next line.
    EXPECT_NEAR (engine.getLowSplit(), 20.0 + 9080.0 * 0.04, 1.0e-3);
    EXPECT_NEAR (engine.getMidSplit(), 20.0 + 9080.0 * 0.49, 1.0e-3);
    // The filter is designed for whole hertz: 383.2 is cut to 383, so the coefficient is 2 sin (pi
    // · 383 / 48000). The small addend keeps float rounding from pushing the floor down by one.
    EXPECT_DOUBLE_EQ (engine.getSplitter().lowCoefficient, 2.0 * std::sin (pi * std::floor (20.0 + 9080.0 * 0.04 + 1.0e-4) / fs));
    // Gains are twice the parameter, so 0.25 becomes 0.5, 1.0 becomes 2.0 and 0.6 becomes 1.2.
    EXPECT_FLOAT_EQ (engine.getLowGain(), 0.5f);
    EXPECT_FLOAT_EQ (engine.getMidGain(), 2.0f);
    EXPECT_FLOAT_EQ (engine.getHighGain(), 1.2f);
    // Pan runs from -1 to 1 as 2v - 1, so 0.8 is shown as 0.6.
    EXPECT_NEAR (records[4].pan, 0.6, 1.0e-6);
    EXPECT_FLOAT_EQ (records[4].highCutGain, 0.35f);
    EXPECT_FLOAT_EQ (records[4].feedback, 0.9f);
    // The pre-delay line is 100 samples longer than the time asked for, and the record shows the
    // time without them: 0.123 s is 5904 samples, the line holds 6004, and 5904 / 48000 is
    // displayed.
    EXPECT_FLOAT_EQ (records[4].predelaySeconds, (float) (std::floor (0.123 * fs + 100.0) - 100.0) / 48000.0f);
    EXPECT_FLOAT_EQ (records[4].delaySeconds, 3000.0f / 48000.0f);
    EXPECT_EQ (records[4].active, 0.0f);
    EXPECT_FLOAT_EQ (records[4].predelayGain, 0.55f);
    // Delay times are held below half a second, pre-delays at one second.
    EXPECT_EQ (engine.getFeedbackLine (49).getLength(), 23999);
    // At 48 kHz the 0.75 s asked of the feedback line is cut to 23999, one sample short of half a
    // second. The pre-delay of 1 s gives 48000 samples plus the extra 100.
    EXPECT_EQ (engine.getPredelayLine (49).getLength(), 48100);
}

TEST (MarvonParameterTable, EditorPushesReachTheEngineAtOnce)
{
    MarvonAudioProcessor processor;
    // setDspParameter writes to the engine and bypasses the parameter object. No block is run in
    // this test, so what the engine shows comes from the direct calls alone.
    processor.setDspParameter (mixParameter, 0.25f);
    EXPECT_FLOAT_EQ (processor.getEngine().getMix(), 0.25f);
    processor.setDspParameter (tapParameter (3, 0), 0.0f);
    EXPECT_FLOAT_EQ (processor.getTapDisplaySnapshot()[3].pan, -1.0f);
    processor.setDspParameter (tapParameter (3, 0), std::numeric_limits<float>::quiet_NaN()); // the default
    // The value that is not a number is replaced by the default of this same parameter, taken from
    // row 5 and mapped to -1..1, rather than by the pan of -1 set just before.
    EXPECT_NEAR (processor.getTapDisplaySnapshot()[3].pan, 2.0f * normalisedPrograms()[5][(size_t) tapParameter (3, 0)] - 1.0f, 1.0e-6);
    // Both indices lie just outside 0..356. The calls have to return, and the mix check further
    // down still finds 0.25.
    processor.setDspParameter (357, 0.5f);
    processor.setDspParameter (-1, 0.5f);

    // The parameters' own values, all at once.
    processor.setParameterNotifyingHost (mixParameter, 0.75f);
    processor.setParameterNotifyingHost (400, 0.75f);
    // The parameter already holds 0.75, yet the engine keeps the 0.25 pushed earlier. Index 400 on
    // the line above is outside the table and is ignored.
    EXPECT_FLOAT_EQ (processor.getEngine().getMix(), 0.25f);
    processor.pushParametersToEngine();
    EXPECT_FLOAT_EQ (processor.getEngine().getMix(), 0.75f);
    EXPECT_FLOAT_EQ (processor.getParameterAt (mixParameter).get(), 0.75f);
}

TEST (MarvonParameterTable, HostValuesThatAreNotNumbersActAsDefaults)
{
    auto processor = makeProcessor (44100.0, 64);
    // The two parameters use different mappings, one linear and one quadratic, so the replacement
    // is checked both for a value passed straight on and for one that is squared into Hz.
    setParameter (*processor, mixParameter, std::numeric_limits<float>::quiet_NaN());
    setParameter (*processor, lowSplitParameter, std::numeric_limits<float>::quiet_NaN());
    juce::AudioBuffer<float> block (2, 16);
    block.clear();
    processInBlocks (*processor, block, 16);

    EXPECT_FLOAT_EQ (processor->getEngine().getMix(), (float) programRows[5].mix);
    EXPECT_NEAR (processor->getEngine().getLowSplit(), programRows[5].lowSplit, 0.01);

    juce::MemoryBlock state;
    processor->getStateInformation (state);
    float mix;
    // Mix is parameter 0, so it is the first float of the blob. Copying the bytes avoids an
    // unaligned read. The saved state must carry the default as well, or the bad value would come
    // back with the next load.
    std::memcpy (&mix, state.getData(), 4);
    EXPECT_FLOAT_EQ (mix, (float) programRows[5].mix);
}

TEST (MarvonParameterTable, BlocksPushOnlyChangesAndSoundAsIfTheyPushedEveryValue)
{
    // `pushed` hands the engine every value before every block, as the block itself once did;
    // `processor` leaves it to the block, which pushes only what changed. Whatever happens in
    // between (host automation of any parameter, values that are not numbers, the editor's own
    // pushes, state restores, program changes, prepare at the same or another rate) the two give
    // the same bits.
    fakeNow = 100000;
    auto processor = makeProcessor (44100.0, 64, &fakeClock);
    // Both instances share the clock and receive identical calls in the same order; the only
    // difference is the explicit push before each block of the second one.
    auto pushed = makeProcessor (44100.0, 64, &fakeClock);
    MarvonAudioProcessor* both[] = { processor.get(), pushed.get() };

    // The seed is fixed, so a failing block number can be reproduced.
    std::mt19937 generator (11);
    std::uniform_int_distribution<int> anyIndex (0, numParameters - 1);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    juce::MidiBuffer midi;

    for (int block = 0; block < 800; ++block)
    {
        SCOPED_TRACE (block);
        // Time moves 10 ms per block. The state load at block 250 and the program change at block
        // 400 are thus 1500 ms apart, well past the 200 ms in which a change would be ignored.
        fakeNow = 100000 + (juce::uint32) block * 10;

        for (int k = 0; k < 4; ++k)
        {
            const int index = anyIndex (generator);
            // In blocks 5, 102, 199 and so on, all four writes are NaN. The value is drawn once,
            // outside the loop over the processors, so both get the same one.
            const float value = block % 97 == 5 ? std::numeric_limits<float>::quiet_NaN() : unit (generator);
            for (auto* p : both)
                setParameter (*p, index, value);
        }
        if (block % 13 == 6)
        {
            const int index = anyIndex (generator);
            const float value = unit (generator);
            // This leaves the engine holding something other than the parameter. The second
            // instance overwrites it with its full push, so the first must also notice the
            // difference in its next block, even though the parameter itself did not change.
            for (auto* p : both)
                p->setDspParameter (index, value);
        }
        if (block == 250)
        {
            // 300 floats are fewer than the table holds: parameters 0 to 299 are replaced and 300
            // to 356 keep what automation last gave them.
            std::vector<float> values (300);
            for (auto& v : values)
                v = unit (generator);
            const auto blob = blobOf (values);
            for (auto* p : both)
                p->setStateInformation (blob.getData(), (int) blob.getSize());
        }
        if (block == 400)
            for (auto* p : both)
                p->setCurrentProgram (2);
        if (block == 500 || block == 650)
            for (auto* p : both)
                p->prepareToPlay (block == 500 ? 44100.0 : 48000.0, 64);

        // The copy is taken before processing because processBlock writes its output over the
        // input.
        auto audio = stereoNoise (64, 100 + (unsigned) block);
        auto pushedAudio = audio;
        pushed->pushParametersToEngine();
        pushed->processBlock (pushedAudio, midi);
        processor->processBlock (audio, midi);
        // The fatal form stops at the first block that differs. Later blocks would differ too,
        // through the echoes, and hide where it began.
        ASSERT_TRUE (identical (audio, pushedAudio));
    }

    // A wrong value in a tap that is switched off makes no sound, so the audio comparison could
    // miss it. The display records of the 50 taps are therefore compared as well.
    EXPECT_EQ (std::memcmp (processor->getTapDisplaySnapshot(), pushed->getTapDisplaySnapshot(),
                            sizeof (TapDisplayRecord) * 50),
               0);
}

//==============================================================================
TEST (MarvonPrograms, EachProgramSetsItsNormalisedRow)
{
    fakeNow = 100000;
    MarvonAudioProcessor processor (&fakeClock);
    ASSERT_EQ (processor.getNumPrograms(), 6);

    // Tap 0 of four programs as written (pan, high cut, feedback, pre-delay, delay, active, gain).
    struct TellingRow
    {
        int program;
        double values[7];
    };
    // The first column is pan in -1..1 and is normalised when compared: -0.5044 becomes 0.2478.
    // The other six columns are already equal to their parameters.
    const TellingRow telling[] = {
        { 0, { -0.5044, 0.865736, 0.54942, 0.089907, 0.063455, 1, 0.7788 } },
        { 2, { 0.287833, 0.8, 0.924347, 0.001547, 0.036675, 1, 0.8 } },
        { 4, { -0.87696, 1, 0, 0.051891, 0.001, 1, 0.543047 } },
        { 5, { -0.7802, 0.90725, 0.906524, 0.019634, 0.008921, 1, 0.966222 } },
    };
    // An empty list means the active taps are simply the first activeCount ones. Program 3 is the
    // exception, with taps 0 to 6 and then 9, so its eight are listed.
    const std::vector<std::vector<int>> activeTaps = { {}, {}, {}, { 0, 1, 2, 3, 4, 5, 6, 9 }, {}, {} };
    const int activeCount[6] = { 49, 36, 24, 8, 6, 36 };

    // Program 0 comes last because a new processor already reports it as current, and selecting it
    // first would change nothing. Ending there also leaves its splits in place for the engine
    // check after the loop.
    for (int program : { 1, 2, 3, 4, 5, 0 })
    {
        SCOPED_TRACE (programRows[program].name);
        EXPECT_EQ (processor.getProgramName (program), juce::String (programRows[program].name));
        processor.setCurrentProgram (program);
        EXPECT_EQ (processor.getCurrentProgram(), program);

        const auto globals = normalisedGlobals (programRows[program]);
        for (int i = 0; i < 7; ++i)
            EXPECT_NEAR (processor.getParameterAt (i).get(), globals[(size_t) i], 2.0e-6) << expectedName (i);

        for (const auto& row : telling)
        {
            if (row.program != program)
                continue;
            EXPECT_NEAR (processor.getParameterAt (7).get(), (row.values[0] + 1.0) * 0.5, 1.0e-6);
            for (int j = 1; j < 7; ++j)
                EXPECT_NEAR (processor.getParameterAt (7 + j).get(), row.values[j], 1.0e-6) << expectedName (7 + j);
        }

        int active = 0;
        for (int k = 0; k < 50; ++k)
        {
            const float a = processor.getParameterAt (tapParameter (k, MarvonProcessor::tapActive)).get();
            // The switch must be exactly 0 or 1, since the lines below compare it with 1 exactly;
            // a value such as 0.999 would count as off.
            EXPECT_TRUE (a == 0.0f || a == 1.0f);
            const bool expected = activeTaps[(size_t) program].empty() ? k < activeCount[program]
                                                                       : std::count (activeTaps[(size_t) program].begin(),
                                                                                     activeTaps[(size_t) program].end(), k) > 0;
            EXPECT_EQ (a == 1.0f, expected) << "tap " << k;
            active += a == 1.0f ? 1 : 0;
        }
        EXPECT_EQ (active, activeCount[program]);
    }

    // A program's split reaches the engine in Hz.
    juce::AudioBuffer<float> block (2, 8);
    block.clear();
    processInBlocks (processor, block, 8);
    // The tolerance is relative, one part in a million, or about 0.0004 Hz here. It covers the way
    // from Hz to a float parameter through the square root and back through the square.
    EXPECT_NEAR (processor.getEngine().getLowSplit(), 360.25446, 360.25446 * 1.0e-6);
    EXPECT_NEAR (processor.getEngine().getMidSplit(), 3741.4175, 3741.4175 * 1.0e-6);
}

TEST (MarvonPrograms, TapRowsStayWithinTheDocumentedRanges)
{
    const auto& programs = normalisedPrograms();
    double lowest[7], highest[7];
    // The extremes start far outside any tap value, so the first value read replaces both.
    std::fill (std::begin (lowest), std::end (lowest), 1.0e9);
    std::fill (std::begin (highest), std::end (highest), -1.0e9);
    for (int p = 0; p < 6; ++p)
        for (int k = 0; k < 50; ++k)
            for (int j = 0; j < 7; ++j)
            {
                const double v = programs[(size_t) p][(size_t) tapParameter (k, j)];
                // Pan is stored normalised and is turned back to -1..1, so that the limits below
                // can be given in natural units. The other columns need no change.
                const double natural = j == 0 ? 2.0 * v - 1.0 : v;
                lowest[j] = std::min (lowest[j], natural);
                highest[j] = std::max (highest[j], natural);
            }

    EXPECT_NEAR (lowest[0], -0.988, 1.0e-6);
    EXPECT_NEAR (highest[0], 0.940, 1.0e-6);
    EXPECT_GE (lowest[1], 0.0);
    EXPECT_LE (highest[1], 1.0);
    EXPECT_EQ (lowest[2], 0.0);
    EXPECT_NEAR (highest[2], 0.995, 1.0e-6);
    EXPECT_NEAR (lowest[3], 0.001547, 1.0e-6);
    EXPECT_NEAR (highest[3], 0.4144, 1.0e-6);
    EXPECT_NEAR (lowest[4], 0.001, 1.0e-6);
    EXPECT_NEAR (highest[4], 0.2744, 1.0e-6);
    // Column 5 is skipped: it is the on/off switch, already checked as 0 or 1 in the program test
    // above.
    EXPECT_NEAR (lowest[6], 0.266, 1.0e-6);
    EXPECT_NEAR (highest[6], 0.999, 1.0e-6);
}

TEST (MarvonPrograms, ChangeWithin200msOfStateLoadIsIgnored)
{
    struct Case
    {
        juce::uint32 loadTime, changeTime;
        bool applies;
    };
    // The interval excludes its end: 199 ms is ignored, 200 ms applies. The last two cases need an
    // unsigned difference: 0x10 - 0xffffff00 wraps to 0x110 = 272, and 0x10 - 0xffffffa0 wraps to
    // 0x70 = 112. A plain comparison of the two times would get them wrong.
    const Case cases[] = {
        { 50000, 50000, false },      { 50000, 50199, false },           { 50000, 50200, true },
        { 50000, 90000, true },       { 0xffffff00u, 0x00000010u, true }, // the counter wrapped: 272 ms later
        { 0xffffffa0u, 0x00000010u, false },                             // the counter wrapped: 112 ms later
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.loadTime << " -> " << c.changeTime);
        fakeNow = c.loadTime;
        MarvonAudioProcessor processor (&fakeClock);
        // The blob holds the processor's own defaults, so the load starts the interval without
        // altering a value, and what changes later is due to the program.
        const auto blob = blobOf (currentValues (processor));
        processor.setStateInformation (blob.getData(), (int) blob.getSize());

        NotificationCounter counter;
        processor.addListener (&counter);
        fakeNow = c.changeTime;
        processor.setCurrentProgram (3);
        EXPECT_EQ (processor.getCurrentProgram(), c.applies ? 3 : 0);
        EXPECT_NEAR (processor.getParameterAt (mixParameter).get(),
                     c.applies ? programRows[3].mix : programRows[5].mix, 1.0e-6);
        // An applied change notifies for each parameter, including those whose value stays the
        // same, such as the switch of tap 0, which is on in both rows. An ignored change notifies
        // for none.
        EXPECT_EQ (counter.count, c.applies ? 357 : 0);
        // The counter is destroyed before the processor at the end of the loop body, so it has to
        // be taken off the listener list while it still exists.
        processor.removeListener (&counter);
    }
}

TEST (MarvonPrograms, TheCurrentIndexAndIndicesOutsideTheListChangeNothing)
{
    fakeNow = 100000;
    MarvonAudioProcessor processor (&fakeClock);
    processor.setCurrentProgram (2);
    // This moves the processor away from its program row. If selecting program 2 again applied the
    // row, the edited feedback would be lost and the comparison with `before` would fail.
    setParameter (processor, tapParameter (3, 2), 0.1f);
    const auto before = currentValues (processor);

    // The clock is moved on by 100 seconds, so an index that is ignored is ignored for its value
    // and not because a state was loaded a moment ago.
    fakeNow = 200000;
    for (int index : { 2, -1, 6, 7, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
    {
        SCOPED_TRACE (index);
        processor.setCurrentProgram (index);
        EXPECT_EQ (processor.getCurrentProgram(), 2);
        EXPECT_EQ (currentValues (processor), before);
    }
    EXPECT_EQ (processor.getProgramName (6), juce::String());
    EXPECT_EQ (processor.getProgramName (-1), juce::String());
}

TEST (MarvonPrograms, ProgramChangeReachesTheEngineAtOnce)
{
    fakeNow = 100000;
    MarvonAudioProcessor processor (&fakeClock);
    processor.setCurrentProgram (4);
    const auto* records = processor.getTapDisplaySnapshot();
    EXPECT_NEAR (records[0].pan, -0.87696, 1.0e-6);
    // No block has run and nothing was prepared, so the engine works at 44100 Hz. There 0.001 s is
    // 44.1 samples, cut to 44, and the record shows 44 / 44100 rather than the programmed time.
    EXPECT_FLOAT_EQ (records[0].delaySeconds, (float) std::floor (0.001f * 44100.0) / 44100.0f);
    EXPECT_NEAR (processor.getEngine().getMix(), 0.495201, 1.0e-6);
}

//==============================================================================
TEST (MarvonState, BlobIs357LittleEndianFloatsAppendedToTheBlock)
{
    MarvonAudioProcessor processor;
    std::mt19937 generator (7);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    std::vector<float> values;
    for (int i = 0; i < 357; ++i)
    {
        values.push_back (unit (generator));
        setParameter (processor, i, values.back());
    }

    // The block already holds three bytes. They must survive in front of the state, which is 357
    // floats of 4 bytes, 1428 in all.
    juce::MemoryBlock state ("abc", 3);
    processor.getStateInformation (state);
    ASSERT_EQ (state.getSize(), 3u + 1428u);
    EXPECT_EQ (std::memcmp (state.getData(), "abc", 3), 0);
    const auto expected = blobOf (values);
    EXPECT_EQ (std::memcmp (static_cast<const char*> (state.getData()) + 3, expected.getData(), 1428), 0);

    fakeNow = 100000;
    MarvonAudioProcessor restored (&fakeClock);
    NotificationCounter counter;
    restored.addListener (&counter);
    // The clock is set before this call because loading notes the time. The listener is attached
    // before it too, so a notification sent during the load would be counted.
    restored.setStateInformation (expected.getData(), (int) expected.getSize());
    restored.removeListener (&counter);
    EXPECT_EQ (currentValues (restored), values);
    EXPECT_EQ (counter.count, 0); // the host is loading this state itself

    // The engine has the restored values at once, before any block.
    EXPECT_FLOAT_EQ (restored.getEngine().getMix(), values[0]);
    // Index 356 is 7 + 49 · 7 + 6, the last field of the last tap, so this and the mix check above
    // cover both ends of the blob.
    EXPECT_FLOAT_EQ (restored.getTapDisplaySnapshot()[49].predelayGain, values[356]);

    juce::MemoryBlock again;
    restored.getStateInformation (again);
    // Saving again must give the same bytes, so repeated saving and loading in a host does not
    // make values drift.
    EXPECT_TRUE (again == expected);
}

TEST (MarvonState, ShortBlobsRestoreTheirPartAndGarbageIsHarmless)
{
    MarvonAudioProcessor source;
    for (int i = 0; i < 357; ++i)
        setParameter (source, i, (float) ((i * 37) % 101) / 100.0f);
    juce::MemoryBlock full;
    source.getStateInformation (full);
    const auto sourceValues = currentValues (source);

    struct Case
    {
        int bytes;
        int restored;
    };
    // Only whole floats count: 7 bytes restore one parameter, and 1427 bytes restore 356, because
    // the last float lacks a byte. The rest keep their defaults.
    const Case cases[] = { { 0, 0 }, { 1, 0 }, { 3, 0 }, { 4, 1 }, { 7, 1 }, { 700, 175 }, { 1427, 356 }, { 1428, 357 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bytes);
        MarvonAudioProcessor processor;
        const auto defaults = currentValues (processor);
        // The pointer always leads to the complete blob, and the size alone says where the data
        // ends.
        processor.setStateInformation (full.getData(), c.bytes);
        const auto values = currentValues (processor);
        for (int i = 0; i < 357; ++i)
            ASSERT_EQ (values[(size_t) i], i < c.restored ? sourceValues[(size_t) i] : defaults[(size_t) i]) << i;
    }

    // Null data; a longer blob (the floats after the 357th ignored); values that are not numbers
    // keep the parameter; values outside 0..1 are held at the ends.
    MarvonAudioProcessor processor;
    const auto defaults = currentValues (processor);
    // The size claims a full state although there is no data, so the pointer has to be tested
    // apart from the size.
    processor.setStateInformation (nullptr, 1428);
    EXPECT_EQ (currentValues (processor), defaults);

    std::vector<float> longer (400, 0.25f);
    longer[1] = std::numeric_limits<float>::quiet_NaN();
    longer[2] = std::numeric_limits<float>::infinity();
    longer[3] = -7.0f;
    longer[4] = 1.0e30f;
    const auto blob = blobOf (longer);
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
    const auto values = currentValues (processor);
    EXPECT_EQ (values[0], 0.25f);
    // NaN and infinity leave the parameter as it was, while finite values are clamped: -7 ends at
    // 0 and 1.0e30 at 1. The floats after a bad one are still read, as the last check shows.
    EXPECT_EQ (values[1], defaults[1]);
    EXPECT_EQ (values[2], defaults[2]);
    EXPECT_EQ (values[3], 0.0f);
    EXPECT_EQ (values[4], 1.0f);
    EXPECT_EQ (values[356], 0.25f);

    // Random garbage of odd sizes: the output stays finite and the state still saves.
    std::mt19937 generator (3);
    // The same processor takes all four blobs in turn, so each starts from what the last one left.
    // 5 bytes hold one float and a spare byte; 1429 hold a full state and a spare byte.
    for (const int size : { 5, 99, 1429, 5000 })
    {
        juce::MemoryBlock garbage ((size_t) size);
        for (size_t i = 0; i < garbage.getSize(); ++i)
            garbage[i] = (char) (generator() & 0xff);
        processor.setStateInformation (garbage.getData(), size);
        auto audio = stereoNoise (2048, 9);
        processInBlocks (processor, audio, 512);
        EXPECT_TRUE (allFinite (audio)) << size;
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        EXPECT_EQ (state.getSize(), 1428u);
    }
}

//==============================================================================
TEST (MarvonLatency, ReportedLatencyIsZeroAndTheDryPathIsUndelayed)
{
    for (const bool withTaps : { false, true })
    {
        SCOPED_TRACE (withTaps ? "default program" : "no taps");
        auto processor = makeProcessor (48000.0, 256);
        EXPECT_EQ (processor->getLatencySamples(), 0);
        if (! withTaps)
            switchOffAllTaps (*processor);

        juce::AudioBuffer<float> impulse (2, 4096);
        impulse.clear();
        // The impulse sits at frame 100 rather than 0, so output that came too early would also be
        // seen.
        impulse.setSample (0, 100, 1.0f);
        impulse.setSample (1, 100, 1.0f);
        processInBlocks (*processor, impulse, 256);

        // The impulse comes out where it went in, at the dry gain; the taps start three frames
        // (the splitter) plus their delays later.
        const float dry = std::cos ((float) (programRows[5].mix * pi * 0.5));
        for (int c = 0; c < 2; ++c)
        {
            for (int i = 0; i < 100; ++i)
                ASSERT_EQ (impulse.getSample (c, i), 0.0f) << i;
            // The default mix of 0.845852 gives a dry gain of cos (1.3287), about 0.24.
            EXPECT_FLOAT_EQ (impulse.getSample (c, 100), dry);
            // These three frames stay exactly zero even with the taps on, because the splitter
            // delays whatever the taps receive.
            for (int i = 101; i < 104; ++i)
                EXPECT_EQ (impulse.getSample (c, i), 0.0f) << i;
        }

        if (! withTaps)
        {
            // With the taps off, nothing but the dry impulse may come out, and the remainder is
            // exactly zero rather than merely small.
            for (int c = 0; c < 2; ++c)
                EXPECT_EQ (impulse.getMagnitude (c, 101, 4096 - 101), 0.0f);
        }
    }
}

TEST (MarvonTapsThroughTheProcessor, TapSoundsAtItsDelayTimeAtTheHostRate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        auto processor = makeProcessor (rate, 512);
        EXPECT_EQ (processor->getEngine().getSampleRate(), (float) rate);
        switchOffAllTaps (*processor);
        const int tap = 20;
        // Full mix leaves only the taps: the dry gain is cos (pi/2), which in float is tiny but
        // not exactly zero. The checks for silence below therefore allow 1.0e-6.
        setParameter (*processor, mixParameter, 1.0f);
        setParameter (*processor, lowGainParameter, 0.5f); // unit band gains
        setParameter (*processor, midGainParameter, 0.5f);
        setParameter (*processor, highGainParameter, 0.5f);
        setParameter (*processor, tapParameter (tap, 0), 1.0f);  // pan +1: right only
        setParameter (*processor, tapParameter (tap, 1), 1.0f);
        setParameter (*processor, tapParameter (tap, 2), 0.0f);
        setParameter (*processor, tapParameter (tap, 3), 0.0f);  // line of 100: 50 samples
        setParameter (*processor, tapParameter (tap, 4), 0.02f); // 20 ms
        setParameter (*processor, tapParameter (tap, 5), 1.0f);
        setParameter (*processor, tapParameter (tap, 6), 0.6f);

        const int n = (int) (0.05 * rate);
        juce::AudioBuffer<float> audio (2, n);
        audio.clear();
        audio.setSample (0, 0, 1.0f);
        processInBlocks (*processor, audio, 512);

        // The splitter, the feedback line and the pre-delay line add up. The float 0.02f lies just
        // below 0.02, so at 44100 Hz it gives 881.99998 samples, cut to 881, and the arrival is 3
        // + 881 + 50 = 934. Computing with the double 0.02 could be one frame off.
        const int arrival = 3 + (int) std::floor ((double) 0.02f * rate) + 50;
        const double expected = 0.7 * 0.6 / 2.1;
        // The expected height is 0.2, of which 0.6 is the gain set for this tap. The input was on
        // the left only, so hearing it here also shows that the taps take in the left side.
        EXPECT_NEAR (audio.getSample (1, arrival), expected, 1.0e-6);
        EXPECT_NEAR (audio.getMagnitude (1, 1, arrival - 1), 0.0f, 1.0e-6f);
        EXPECT_NEAR (audio.getMagnitude (1, arrival + 1, n - arrival - 1), 0.0f, 1.0e-6f);
        // Nothing of it on the left, where only the dry impulse (at cos(pi/2)) remains.
        EXPECT_NEAR (audio.getMagnitude (0, 0, n), 0.0f, 1.0e-6f);
    }
}

TEST (MarvonTapsThroughTheProcessor, RateChangeRebuildsTheEngineAndKeepsTheSnapshot)
{
    auto processor = makeProcessor (44100.0, 512);
    const TapDisplayRecord* records = processor->getTapDisplaySnapshot();
    setParameter (*processor, tapParameter (9, 4), 0.25f);
    // The number itself has no role in the sound. It stands for engine state that is not a
    // parameter and must be carried over when the rate changes.
    processor->getEngine().setIntProperty (5);

    // The list goes both up and down, includes a rate that is not a whole number, and returns to
    // the first one, all on the same instance.
    for (const double rate : { 96000.0, 8000.0, 1234.5678, 384000.0, 44100.0 })
    {
        SCOPED_TRACE (rate);
        processor->prepareToPlay (rate, 512);
        // A caller may keep this pointer, so preparing at a new rate must not move the records.
        EXPECT_EQ (processor->getTapDisplaySnapshot(), records);
        EXPECT_EQ (processor->getEngine().getSampleRate(), (float) rate);
        // The parameter is unchanged, so the length follows the rate: 0.25 s is 24000 samples at
        // 96000 Hz and 308 at 1234.5678 Hz.
        EXPECT_EQ (processor->getEngine().getFeedbackLine (9).getLength(), (int) std::floor ((double) 0.25f * (float) rate));
        EXPECT_EQ (processor->getEngine().getIntProperty(), 5);

        // Split designs at or above half the rate are lowered to 0.49 times the rate.
        const double split = 20.0 + 9080.0 * std::pow ((double) processor->getParameterAt (midSplitParameter).get(), 2.0);
        // The default middle split is about 5685 Hz. It stands at 44100 Hz, but at 8000 Hz it
        // exceeds the half of 4000 and is designed at 0.49 times the rate instead.
        const double f = split >= 0.5 * (float) rate ? 0.49 * (float) rate : split;
        // Both frequency and rate are cut to whole numbers in the design. At 1234.5678 Hz the
        // lowered split is 604.9, so the ratio is 604 / 1234.
        EXPECT_NEAR (processor->getEngine().getSplitter().midCoefficient,
                     2.0 * std::sin (pi * std::floor (f) / std::floor ((float) rate)), 1.0e-9);

        auto audio = stereoNoise (4096, 21);
        processInBlocks (*processor, audio, 512);
        EXPECT_TRUE (allFinite (audio));
        // Finite output alone would also be true of silence, so the level has to show that sound
        // still gets through after the change.
        EXPECT_GT (audio.getRMSLevel (0, 0, 4096), 0.01f);
    }
}

TEST (MarvonTapsThroughTheProcessor, NonsensicalHostRatesAreHeldInTheEnginesRange)
{
    struct Case
    {
        double hostRate;
        float engineRate;
    };
    // The range runs from 1000 to 768000 Hz. Zero, negative rates and NaN end at the lower limit;
    // NaN needs care, as comparisons with it are false.
    const Case cases[] = { { 1.0e9, 768000.0f }, { 10.0, 1000.0f }, { 0.0, 1000.0f },
                           { std::numeric_limits<double>::quiet_NaN(), 1000.0f }, { -48000.0, 1000.0f } };
    auto processor = makeProcessor (44100.0, 64);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hostRate);
        processor->prepareToPlay (c.hostRate, 64);
        EXPECT_EQ (processor->getEngine().getSampleRate(), c.engineRate);
        auto audio = stereoNoise (1024, 3);
        processInBlocks (*processor, audio, 64);
        EXPECT_TRUE (allFinite (audio));
    }
}

TEST (MarvonTapsThroughTheProcessor, PrepareAndResetClearTheEchoes)
{
    auto processor = makeProcessor (48000.0, 512);
    // At full mix the output is practically the echoes alone, so what is left over after clearing
    // is not mixed with the dry signal.
    setParameter (*processor, mixParameter, 1.0f);
    auto audio = stereoNoise (8192, 1);
    processInBlocks (*processor, audio, 512);

    for (const bool viaPrepare : { true, false })
    {
        // Fresh noise fills the lines again in each pass. Without it the second pass would test
        // reset() on lines that prepareToPlay had already emptied.
        auto more = stereoNoise (8192, 2);
        processInBlocks (*processor, more, 512);
        if (viaPrepare)
            processor->prepareToPlay (48000.0, 512);
        else
            processor->reset();

        juce::AudioBuffer<float> silence (2, 8192);
        silence.clear();
        processInBlocks (*processor, silence, 512);
        EXPECT_LT (silence.getMagnitude (0, 0, 8192), 1.0e-6f);
        EXPECT_LT (silence.getMagnitude (1, 0, 8192), 1.0e-6f);
    }
}

//==============================================================================
TEST (MarvonLayouts, StereoOrMonoInWithStereoOutAndMonoFeedsBothSides)
{
    MarvonAudioProcessor processor;
    struct Case
    {
        juce::AudioChannelSet input, output;
        bool accepted;
    };
    const Case cases[] = {
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), false },
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false },
        { juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::stereo(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }

    // Mono in: the dry input on both sides, and the taps hear it too.
    juce::AudioProcessor::BusesLayout monoIn;
    monoIn.inputBuses.add (juce::AudioChannelSet::mono());
    monoIn.outputBuses.add (juce::AudioChannelSet::stereo());
    // The layout is set before preparing, since JUCE expects bus changes while a processor is not
    // prepared for playback.
    ASSERT_TRUE (processor.setBusesLayout (monoIn));
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    // At mix 0 the dry gain is cos (0) = 1, and with the taps off the output must equal the input
    // exactly, not just nearly.
    setParameter (processor, mixParameter, 0.0f);
    switchOffAllTaps (processor);

    auto audio = stereoNoise (1024, 4);
    // Processing happens in place, so the mono input is kept aside. The second channel of the
    // buffer starts with other noise, which must be replaced by the input and not passed on.
    juce::AudioBuffer<float> input (1, 1024);
    input.copyFrom (0, 0, audio, 0, 0, 1024);
    processInBlocks (processor, audio, 256);
    for (int i = 0; i < 1024; ++i)
    {
        ASSERT_EQ (audio.getSample (0, i), input.getSample (0, i));
        ASSERT_EQ (audio.getSample (1, i), input.getSample (0, i));
    }

    // The last argument selects the AudioSuite identifier. Hosts find the plug-in in saved
    // sessions by these codes, so they have to stay constant for each layout.
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), false), fourCharCode ("jcaa"));
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), false), fourCharCode ("jcab"));
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true), fourCharCode ("jyaa"));
}

TEST (MarvonProcessorBasics, NameMidiEditorChannelsAndTail)
{
    MarvonAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Marvon");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    // JUCE marks the channel name and stereo pair calls as deprecated. The warning is silenced
    // around these four checks only.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    EXPECT_EQ (processor.getInputChannelName (0), "1");
    EXPECT_EQ (processor.getOutputChannelName (1), "2");
    EXPECT_TRUE (processor.isInputChannelStereoPair (0));
    EXPECT_TRUE (processor.isOutputChannelStereoPair (1));
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    // The tail: the slowest tap's echoes down by 90 dB after its pre-delay.
    switchOffAllTaps (processor);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    setParameter (processor, tapParameter (2, 5), 1.0f);
    setParameter (processor, tapParameter (2, 2), 0.5f);
    setParameter (processor, tapParameter (2, 3), 0.1f);
    setParameter (processor, tapParameter (2, 4), 0.2f);
    // -90 dB is a factor of 10^-4.5, and halving reaches it after about 14.95 repeats. With the
    // first echo added that is 15.95 passes of 0.2 s, so the tail is about 0.1 + 3.19 = 3.29 s.
    const double echoes = 1.0 + std::log (std::pow (10.0, -4.5)) / std::log ((double) 0.5f);
    EXPECT_NEAR (processor.getTailLengthSeconds(), 0.1 + 0.2 * echoes, 1.0e-6);
    setParameter (processor, tapParameter (2, 2), 1.0f);
    // With a feedback of 1 the echoes never fade and the logarithm in the formula would be zero,
    // so the answer is infinity instead of the result of a division.
    EXPECT_EQ (processor.getTailLengthSeconds(), std::numeric_limits<double>::infinity());
}

//==============================================================================
TEST (MarvonBadInput, NonFiniteAndHugeSamplesAreTakenAsSilence)
{
    auto poisoned = stereoNoise (6000, 30);
    auto clean = poisoned;
    // The two finite values lie above the limit. 1.0e30, used further down, still counts as sound.
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 3.0e35f, -1.0e31f };
    for (int i = 0; i < 6000; i += 97)
    {
        // 97 is odd, so the channel alternates while the five bad values rotate. Each of them
        // therefore lands on both channels in the course of the 62 replaced samples.
        poisoned.setSample (i % 2, i, bad[(i / 97) % 5]);
        clean.setSample (i % 2, i, 0.0f);
    }

    auto a = makeProcessor (48000.0, 512);
    auto b = makeProcessor (48000.0, 512);
    processInBlocks (*a, poisoned, 512);
    processInBlocks (*b, clean, 512);
    // Equality of all bits means that a bad sample acts exactly like a zero and that nothing of it
    // stays in the filters or delay lines.
    EXPECT_TRUE (identical (poisoned, clean));
    EXPECT_TRUE (allFinite (poisoned));

    // Samples just below the limit pass through and leave the output finite.
    juce::AudioBuffer<float> loud (2, 2048);
    for (int i = 0; i < 2048; ++i)
        for (int c = 0; c < 2; ++c)
            loud.setSample (c, i, (i & 1) != 0 ? 1.0e30f : -1.0e30f);
    // The instance still carries the echoes of the first run. The sign flips from frame to frame,
    // which makes the largest possible step between neighbours.
    processInBlocks (*a, loud, 512);
    EXPECT_TRUE (allFinite (loud));
}

TEST (MarvonBadInput, BlockSizesFromZeroToBeyondTheBufferGiveTheSameAudio)
{
    // One long block (chunked through the 196000-frame buffer) against 4096-frame blocks.
    {
        const int n = MarvonAudioProcessor::bufferFrames + 4003;
        auto whole = stereoNoise (n, 40);
        auto pieces = whole;
        auto a = makeProcessor (44100.0, 512);
        auto b = makeProcessor (44100.0, 512);
        // The whole length goes in as one call, far more than the 512 frames the processor was
        // prepared for and 4003 more than its buffer, so it has to be split inside without a seam.
        processInBlocks (*a, whole, n);
        processInBlocks (*b, pieces, 4096);
        EXPECT_TRUE (identical (whole, pieces));
    }

    // Single frames and empty blocks against 512-frame blocks.
    auto single = stereoNoise (3000, 41);
    auto blocks = single;
    auto a = makeProcessor (44100.0, 512);
    auto b = makeProcessor (44100.0, 512);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> empty (2, 0);
    for (int i = 0; i < 3000; ++i)
    {
        a->processBlock (empty, midi);
        // This buffer owns no memory: it refers to frame i of `single`, so the result is written
        // straight back there and `single` ends up holding the output.
        juce::AudioBuffer<float> one (single.getArrayOfWritePointers(), 2, i, 1);
        a->processBlock (one, midi);
    }
    processInBlocks (*b, blocks, 512);
    EXPECT_TRUE (identical (single, blocks));

    // No channels at all.
    juce::AudioBuffer<float> none (0, 64);
    // The processor must return without touching a channel pointer, as there is none.
    a->processBlock (none, midi);
}

TEST (MarvonBadInput, OddRatesProcessCleanly)
{
    for (const double rate : { 1234.5678, 8000.0, 22050.0, 192000.0, 384000.0 })
    {
        SCOPED_TRACE (rate);
        auto processor = makeProcessor (rate, 256);
        for (int program = 0; program < 6; ++program)
        {
            // Program 0 is already current in a new processor, so the first pass runs on the
            // default values, and the later ones change program while echoes of the previous one
            // are still sounding.
            processor->setCurrentProgram (program);
            auto audio = stereoNoise (2048, 50 + (unsigned) program);
            processInBlocks (*processor, audio, 256);
            EXPECT_TRUE (allFinite (audio)) << "program " << program;
        }
    }
}

//==============================================================================
TEST (MarvonBypass, PassesTheInputAndKeepsTheEngineRunning)
{
    auto normal = makeProcessor (48000.0, 512);
    auto bypassed = makeProcessor (48000.0, 512);
    juce::MidiBuffer midi;

    auto first = stereoNoise (512, 60);
    auto firstBypassed = first;
    // The input is copied first because both calls overwrite their buffers.
    const auto input = first;
    normal->processBlock (first, midi);
    bypassed->processBlockBypassed (firstBypassed, midi);
    EXPECT_TRUE (identical (firstBypassed, input));

    // Back from the bypass: the same output as an instance that never was bypassed.
    auto second = stereoNoise (4096, 61);
    auto secondAfterBypass = second;
    processInBlocks (*normal, second, 512);
    processInBlocks (*bypassed, secondAfterBypass, 512);
    // If the bypass had skipped the engine, the echoes of the first 512 frames would be missing
    // from this output and the bits would differ.
    EXPECT_TRUE (identical (second, secondAfterBypass));
}
} // namespace marvon::test
