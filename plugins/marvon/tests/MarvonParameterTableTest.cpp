// Marvon's parameter table through the processor: names, identifiers, ranges and defaults, each
// parameter's unit in the engine, the editor's pushes, values that are not numbers, and blocks
// that push only what changed.
#include "MarvonProcessorFixture.h"

namespace marvon::test
{
namespace
{
// Every parameter's name (which is also its identifier), written out in index order.
const char* const globalNames[7] = { "Mix",      "Split Freq LOW", "Split Freq MID", "Gain Low",
                                     "Gain Mid", "Gain High",      "UI Zoom" };

// Tap k's seven names: pan, high-cut gain, feedback, pre-delay, delay time, active, pre-delay gain.
const char* const tapNames[50][7] = {
    { "Pan Dly 0", "HC Gain Dly 0", "Feedback Dly 0", "Predelay Dly 0",
      "Delay time Dly 0", "Active Dly 0", "Predelay gain Dly 0" },
    { "Pan Dly 1", "HC Gain Dly 1", "Feedback Dly 1", "Predelay Dly 1",
      "Delay time Dly 1", "Active Dly 1", "Predelay gain Dly 1" },
    { "Pan Dly 2", "HC Gain Dly 2", "Feedback Dly 2", "Predelay Dly 2",
      "Delay time Dly 2", "Active Dly 2", "Predelay gain Dly 2" },
    { "Pan Dly 3", "HC Gain Dly 3", "Feedback Dly 3", "Predelay Dly 3",
      "Delay time Dly 3", "Active Dly 3", "Predelay gain Dly 3" },
    { "Pan Dly 4", "HC Gain Dly 4", "Feedback Dly 4", "Predelay Dly 4",
      "Delay time Dly 4", "Active Dly 4", "Predelay gain Dly 4" },
    { "Pan Dly 5", "HC Gain Dly 5", "Feedback Dly 5", "Predelay Dly 5",
      "Delay time Dly 5", "Active Dly 5", "Predelay gain Dly 5" },
    { "Pan Dly 6", "HC Gain Dly 6", "Feedback Dly 6", "Predelay Dly 6",
      "Delay time Dly 6", "Active Dly 6", "Predelay gain Dly 6" },
    { "Pan Dly 7", "HC Gain Dly 7", "Feedback Dly 7", "Predelay Dly 7",
      "Delay time Dly 7", "Active Dly 7", "Predelay gain Dly 7" },
    { "Pan Dly 8", "HC Gain Dly 8", "Feedback Dly 8", "Predelay Dly 8",
      "Delay time Dly 8", "Active Dly 8", "Predelay gain Dly 8" },
    { "Pan Dly 9", "HC Gain Dly 9", "Feedback Dly 9", "Predelay Dly 9",
      "Delay time Dly 9", "Active Dly 9", "Predelay gain Dly 9" },
    { "Pan Dly 10", "HC Gain Dly 10", "Feedback Dly 10", "Predelay Dly 10",
      "Delay time Dly 10", "Active Dly 10", "Predelay gain Dly 10" },
    { "Pan Dly 11", "HC Gain Dly 11", "Feedback Dly 11", "Predelay Dly 11",
      "Delay time Dly 11", "Active Dly 11", "Predelay gain Dly 11" },
    { "Pan Dly 12", "HC Gain Dly 12", "Feedback Dly 12", "Predelay Dly 12",
      "Delay time Dly 12", "Active Dly 12", "Predelay gain Dly 12" },
    { "Pan Dly 13", "HC Gain Dly 13", "Feedback Dly 13", "Predelay Dly 13",
      "Delay time Dly 13", "Active Dly 13", "Predelay gain Dly 13" },
    { "Pan Dly 14", "HC Gain Dly 14", "Feedback Dly 14", "Predelay Dly 14",
      "Delay time Dly 14", "Active Dly 14", "Predelay gain Dly 14" },
    { "Pan Dly 15", "HC Gain Dly 15", "Feedback Dly 15", "Predelay Dly 15",
      "Delay time Dly 15", "Active Dly 15", "Predelay gain Dly 15" },
    { "Pan Dly 16", "HC Gain Dly 16", "Feedback Dly 16", "Predelay Dly 16",
      "Delay time Dly 16", "Active Dly 16", "Predelay gain Dly 16" },
    { "Pan Dly 17", "HC Gain Dly 17", "Feedback Dly 17", "Predelay Dly 17",
      "Delay time Dly 17", "Active Dly 17", "Predelay gain Dly 17" },
    { "Pan Dly 18", "HC Gain Dly 18", "Feedback Dly 18", "Predelay Dly 18",
      "Delay time Dly 18", "Active Dly 18", "Predelay gain Dly 18" },
    { "Pan Dly 19", "HC Gain Dly 19", "Feedback Dly 19", "Predelay Dly 19",
      "Delay time Dly 19", "Active Dly 19", "Predelay gain Dly 19" },
    { "Pan Dly 20", "HC Gain Dly 20", "Feedback Dly 20", "Predelay Dly 20",
      "Delay time Dly 20", "Active Dly 20", "Predelay gain Dly 20" },
    { "Pan Dly 21", "HC Gain Dly 21", "Feedback Dly 21", "Predelay Dly 21",
      "Delay time Dly 21", "Active Dly 21", "Predelay gain Dly 21" },
    { "Pan Dly 22", "HC Gain Dly 22", "Feedback Dly 22", "Predelay Dly 22",
      "Delay time Dly 22", "Active Dly 22", "Predelay gain Dly 22" },
    { "Pan Dly 23", "HC Gain Dly 23", "Feedback Dly 23", "Predelay Dly 23",
      "Delay time Dly 23", "Active Dly 23", "Predelay gain Dly 23" },
    { "Pan Dly 24", "HC Gain Dly 24", "Feedback Dly 24", "Predelay Dly 24",
      "Delay time Dly 24", "Active Dly 24", "Predelay gain Dly 24" },
    { "Pan Dly 25", "HC Gain Dly 25", "Feedback Dly 25", "Predelay Dly 25",
      "Delay time Dly 25", "Active Dly 25", "Predelay gain Dly 25" },
    { "Pan Dly 26", "HC Gain Dly 26", "Feedback Dly 26", "Predelay Dly 26",
      "Delay time Dly 26", "Active Dly 26", "Predelay gain Dly 26" },
    { "Pan Dly 27", "HC Gain Dly 27", "Feedback Dly 27", "Predelay Dly 27",
      "Delay time Dly 27", "Active Dly 27", "Predelay gain Dly 27" },
    { "Pan Dly 28", "HC Gain Dly 28", "Feedback Dly 28", "Predelay Dly 28",
      "Delay time Dly 28", "Active Dly 28", "Predelay gain Dly 28" },
    { "Pan Dly 29", "HC Gain Dly 29", "Feedback Dly 29", "Predelay Dly 29",
      "Delay time Dly 29", "Active Dly 29", "Predelay gain Dly 29" },
    { "Pan Dly 30", "HC Gain Dly 30", "Feedback Dly 30", "Predelay Dly 30",
      "Delay time Dly 30", "Active Dly 30", "Predelay gain Dly 30" },
    { "Pan Dly 31", "HC Gain Dly 31", "Feedback Dly 31", "Predelay Dly 31",
      "Delay time Dly 31", "Active Dly 31", "Predelay gain Dly 31" },
    { "Pan Dly 32", "HC Gain Dly 32", "Feedback Dly 32", "Predelay Dly 32",
      "Delay time Dly 32", "Active Dly 32", "Predelay gain Dly 32" },
    { "Pan Dly 33", "HC Gain Dly 33", "Feedback Dly 33", "Predelay Dly 33",
      "Delay time Dly 33", "Active Dly 33", "Predelay gain Dly 33" },
    { "Pan Dly 34", "HC Gain Dly 34", "Feedback Dly 34", "Predelay Dly 34",
      "Delay time Dly 34", "Active Dly 34", "Predelay gain Dly 34" },
    { "Pan Dly 35", "HC Gain Dly 35", "Feedback Dly 35", "Predelay Dly 35",
      "Delay time Dly 35", "Active Dly 35", "Predelay gain Dly 35" },
    { "Pan Dly 36", "HC Gain Dly 36", "Feedback Dly 36", "Predelay Dly 36",
      "Delay time Dly 36", "Active Dly 36", "Predelay gain Dly 36" },
    { "Pan Dly 37", "HC Gain Dly 37", "Feedback Dly 37", "Predelay Dly 37",
      "Delay time Dly 37", "Active Dly 37", "Predelay gain Dly 37" },
    { "Pan Dly 38", "HC Gain Dly 38", "Feedback Dly 38", "Predelay Dly 38",
      "Delay time Dly 38", "Active Dly 38", "Predelay gain Dly 38" },
    { "Pan Dly 39", "HC Gain Dly 39", "Feedback Dly 39", "Predelay Dly 39",
      "Delay time Dly 39", "Active Dly 39", "Predelay gain Dly 39" },
    { "Pan Dly 40", "HC Gain Dly 40", "Feedback Dly 40", "Predelay Dly 40",
      "Delay time Dly 40", "Active Dly 40", "Predelay gain Dly 40" },
    { "Pan Dly 41", "HC Gain Dly 41", "Feedback Dly 41", "Predelay Dly 41",
      "Delay time Dly 41", "Active Dly 41", "Predelay gain Dly 41" },
    { "Pan Dly 42", "HC Gain Dly 42", "Feedback Dly 42", "Predelay Dly 42",
      "Delay time Dly 42", "Active Dly 42", "Predelay gain Dly 42" },
    { "Pan Dly 43", "HC Gain Dly 43", "Feedback Dly 43", "Predelay Dly 43",
      "Delay time Dly 43", "Active Dly 43", "Predelay gain Dly 43" },
    { "Pan Dly 44", "HC Gain Dly 44", "Feedback Dly 44", "Predelay Dly 44",
      "Delay time Dly 44", "Active Dly 44", "Predelay gain Dly 44" },
    { "Pan Dly 45", "HC Gain Dly 45", "Feedback Dly 45", "Predelay Dly 45",
      "Delay time Dly 45", "Active Dly 45", "Predelay gain Dly 45" },
    { "Pan Dly 46", "HC Gain Dly 46", "Feedback Dly 46", "Predelay Dly 46",
      "Delay time Dly 46", "Active Dly 46", "Predelay gain Dly 46" },
    { "Pan Dly 47", "HC Gain Dly 47", "Feedback Dly 47", "Predelay Dly 47",
      "Delay time Dly 47", "Active Dly 47", "Predelay gain Dly 47" },
    { "Pan Dly 48", "HC Gain Dly 48", "Feedback Dly 48", "Predelay Dly 48",
      "Delay time Dly 48", "Active Dly 48", "Predelay gain Dly 48" },
    { "Pan Dly 49", "HC Gain Dly 49", "Feedback Dly 49", "Predelay Dly 49",
      "Delay time Dly 49", "Active Dly 49", "Predelay gain Dly 49" },
};

// Seven globals come first, then seven entries for each of the 50 taps: 7 + 50 * 7 = 357. Index
// 356 gives (356 - 7) / 7 = 49 and a remainder of 6, "Predelay gain Dly 49". The index is not
// checked, so callers must stay within 0 to 356.
juce::String expectedName (int index)
{
    return index < 7 ? globalNames[index] : tapNames[(index - 7) / 7][(index - 7) % 7];
}
} // namespace

// Walks the processor's own parameter list and compares it with the tables above, which are
// written out by hand so that a mistake in how the processor builds its names cannot repeat itself
// in the expectation. A changed order, name or identifier fails here.
TEST (MarvonParameterTable, NamesIdentifiersRangesAndDefaultsOfAll357)
{
    MarvonAudioProcessor processor;
    const auto& all = processor.getParameters();
    // This has to stop the test on failure, because the loop below indexes the list up to 356.
    ASSERT_EQ (all.size(), 357);

    for (int i = 0; i < 357; ++i)
    {
        SCOPED_TRACE (i);
        // The identifier and the range belong to the derived class, so the cast is needed to read
        // them. A null result ends the test before it is dereferenced.
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (all[i]);
        ASSERT_NE (parameter, nullptr);
        // The argument is the longest length the caller accepts. The names here are far shorter
        // than 100 characters, so nothing is cut off.
        EXPECT_EQ (parameter->getName (100), expectedName (i));
        EXPECT_EQ (parameter->getParameterID(), expectedName (i));
        EXPECT_EQ (parameter->getLabel(), juce::String());
        EXPECT_EQ (parameter->range.start, 0.0f);
        EXPECT_EQ (parameter->range.end, 1.0f);
        // Interval 0 means no steps and skew 1 means a straight line. The host therefore sees
        // plain values from 0 to 1, and any curve, such as the squared one of the split
        // frequencies, is applied on the way to the engine.
        EXPECT_EQ (parameter->range.interval, 0.0f);
        EXPECT_EQ (parameter->range.skew, 1.0f);
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
        // Compares addresses: the accessor has to return the very object the host holds, not
        // another one with equal values.
        EXPECT_EQ (&processor.getParameterAt (i), parameter);
        // The default is read through the base class, where the call is public. It is a normalised
        // value, but with a range of 0 to 1 it can be compared directly with the plain one.
        EXPECT_EQ (parameter->get(), static_cast<juce::AudioProcessorParameter*> (parameter)->getDefaultValue());
    }
    // Two names spelled out at the ends of the tap block, which also check the index arithmetic of
    // expectedName.
    EXPECT_EQ (all[7]->getName (100), "Pan Dly 0");
    EXPECT_EQ (all[356]->getName (100), "Predelay gain Dly 49");

    // The defaults are "Small Complex Room", normalised: zoom 1.
    const auto globals = normalisedGlobals (programRows[5]);
    // The expected values are computed from the program row, so they are compared with a small
    // tolerance. The zoom is set to exactly 1 and is checked without one below.
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR (processor.getParameterAt (i).get(), globals[(size_t) i], 1.0e-6) << expectedName (i);
    EXPECT_EQ (processor.getParameterAt (zoomParameter).get(), 1.0f);
    // The program number has to name the same row the defaults were taken from, or the host would
    // show one program while another one sounds.
    EXPECT_EQ (processor.getCurrentProgram(), 5);
}

// Sets parameters as a host would, runs one block, and reads the results back from the engine and
// the tap display records. The expected values repeat each conversion, so changing a unit or a
// curve fails here.
TEST (MarvonParameterTable, EachParameterReachesTheEngineInItsUnit)
{
    auto processor = makeProcessor (48000.0, 64);
    auto& engine = processor->getEngine();
    // The pointer is taken before the values are set and read after the block, so the records have
    // to be updated in place.
    const TapDisplayRecord* records = processor->getTapDisplaySnapshot();
    const double fs = 48000.0;

    struct Case
    {
        int index;
        float v;
    };
    // The cases cover the six global sound parameters and the seven of tap 4. Tap 49, the last
    // one, gets times beyond or at their limits.
    const Case cases[] = {
        { mixParameter, 0.3f },          { lowSplitParameter, 0.2f },      { midSplitParameter, 0.7f },
        { lowGainParameter, 0.25f },     { midGainParameter, 1.0f },       { highGainParameter, 0.6f },
        { tapParameter (4, 0), 0.8f },   { tapParameter (4, 1), 0.35f },   { tapParameter (4, 2), 0.9f },
        { tapParameter (4, 3), 0.123f }, { tapParameter (4, 4), 0.0625f }, { tapParameter (4, 5), 0.0f },
        { tapParameter (4, 6), 0.55f },  { tapParameter (49, 4), 0.75f },  { tapParameter (49, 3), 1.0f },
    };
    for (const auto& c : cases)
        setParameter (*processor, c.index, c.v);

    // One silent frame is enough, because what matters is the push that comes with the block, not
    // the audio.
    juce::AudioBuffer<float> block (2, 1);
    block.clear();
    processInBlocks (*processor, block, 1); // every block pushes every parameter

    EXPECT_FLOAT_EQ (engine.getMix(), 0.3f);
    EXPECT_NEAR (engine.getLowSplit(), 20.0 + 9080.0 * 0.04, 1.0e-3);
    EXPECT_NEAR (engine.getMidSplit(), 20.0 + 9080.0 * 0.49, 1.0e-3);
    // The splitter works with whole hertz: 383.2 becomes 383, giving 2 * sin(pi * 383 / 48000),
    // about 0.0501. Since rounding down drops the fraction, the float error of the split
    // disappears and the coefficient can be compared as a double. The added 1.0e-4 keeps an
    // expected value just below a whole number from falling to the next lower one.
    EXPECT_DOUBLE_EQ (engine.getSplitter().lowCoefficient, 2.0 * std::sin (pi * std::floor (20.0 + 9080.0 * 0.04 + 1.0e-4) / fs));
    // Band gains are twice the parameter, so 0.25 gives 0.5, 0.5 would be unity and 1 gives 2.
    EXPECT_FLOAT_EQ (engine.getLowGain(), 0.5f);
    EXPECT_FLOAT_EQ (engine.getMidGain(), 2.0f);
    EXPECT_FLOAT_EQ (engine.getHighGain(), 1.2f);
    // Pan maps 0 to 1 onto -1 to 1 as 2 * v - 1, so 0.8 becomes 0.6.
    EXPECT_NEAR (records[4].pan, 0.6, 1.0e-6);
    EXPECT_FLOAT_EQ (records[4].highCutGain, 0.35f);
    EXPECT_FLOAT_EQ (records[4].feedback, 0.9f);
    // The pre-delay is cut to whole samples with 100 extra samples included, which are then taken
    // off for display: 0.123 * 48000 = 5904, plus 100 is 6004, minus 100 is 5904 again, or 0.123
    // s.
    EXPECT_FLOAT_EQ (records[4].predelaySeconds, (float) (std::floor (0.123 * fs + 100.0) - 100.0) / 48000.0f);
    // 0.0625 s at 48 kHz is exactly 3000 samples, so no rounding is involved.
    EXPECT_FLOAT_EQ (records[4].delaySeconds, 3000.0f / 48000.0f);
    EXPECT_EQ (records[4].active, 0.0f);
    EXPECT_FLOAT_EQ (records[4].predelayGain, 0.55f);
    // Delay times are held below half a second, pre-delays at one second.
    EXPECT_EQ (engine.getFeedbackLine (49).getLength(), 23999);
    // One second is 48000 samples, and the line is 100 longer than the time it stands for. Tap
    // 49's delay time of 0.75 s would be 36000 samples, but is held at 23999, one below half a
    // second.
    EXPECT_EQ (engine.getPredelayLine (49).getLength(), 48100);
}

// Separates two routes: setDspParameter changes the engine directly, while
// setParameterNotifyingHost changes the parameter and leaves the engine alone until a push. No
// block is processed here, so nothing else can move values across.
TEST (MarvonParameterTable, EditorPushesReachTheEngineAtOnce)
{
    MarvonAudioProcessor processor;
    processor.setDspParameter (mixParameter, 0.25f);
    EXPECT_FLOAT_EQ (processor.getEngine().getMix(), 0.25f);
    processor.setDspParameter (tapParameter (3, 0), 0.0f);
    EXPECT_FLOAT_EQ (processor.getTapDisplaySnapshot()[3].pan, -1.0f);
    // The engine must not receive a value that is not a number. The expectation is program 5's
    // normalised pan, converted with 2 * v - 1 like any other.
    processor.setDspParameter (tapParameter (3, 0), std::numeric_limits<float>::quiet_NaN()); // the default
    EXPECT_NEAR (processor.getTapDisplaySnapshot()[3].pan, 2.0f * normalisedPrograms()[5][(size_t) tapParameter (3, 0)] - 1.0f, 1.0e-6);
    // 357 and -1 lie just outside the valid indices 0 to 356. Both calls have to return without
    // effect; the mix is still expected to be 0.25 further down.
    processor.setDspParameter (357, 0.5f);
    processor.setDspParameter (-1, 0.5f);

    // The parameters' own values, all at once.
    processor.setParameterNotifyingHost (mixParameter, 0.75f);
    // An index beyond the table is ignored on this route as well.
    processor.setParameterNotifyingHost (400, 0.75f);
    // The mix parameter is already 0.75, yet the engine still holds the editor's 0.25, because no
    // push has happened.
    EXPECT_FLOAT_EQ (processor.getEngine().getMix(), 0.25f);
    processor.pushParametersToEngine();
    EXPECT_FLOAT_EQ (processor.getEngine().getMix(), 0.75f);
    EXPECT_FLOAT_EQ (processor.getParameterAt (mixParameter).get(), 0.75f);
}

// A host can hand over a value that is not a number. The block has to give the engine the default
// instead, and the saved state has to hold the default too.
TEST (MarvonParameterTable, HostValuesThatAreNotNumbersActAsDefaults)
{
    auto processor = makeProcessor (44100.0, 64);
    setParameter (*processor, mixParameter, std::numeric_limits<float>::quiet_NaN());
    setParameter (*processor, lowSplitParameter, std::numeric_limits<float>::quiet_NaN());
    juce::AudioBuffer<float> block (2, 16);
    block.clear();
    processInBlocks (*processor, block, 16);

    EXPECT_FLOAT_EQ (processor->getEngine().getMix(), (float) programRows[5].mix);
    // The split goes through its normalised form and back through the squared curve, so it returns
    // with a small rounding error and gets a wider tolerance than the mix.
    EXPECT_NEAR (processor->getEngine().getLowSplit(), programRows[5].lowSplit, 0.01);

    // Reads the saved state's float at 0, the mix. If the bad value were stored, restoring the
    // state later would bring it back.
    EXPECT_FLOAT_EQ (floatAt (stateOf (*processor), 0), (float) programRows[5].mix);
}

TEST (MarvonParameterTable, BlocksPushOnlyChangesAndSoundAsIfTheyPushedEveryValue)
{
    // `pushed` hands the engine every value before every block, as the block itself once did;
    // `processor` leaves it to the block, which pushes only what changed. Whatever happens in
    // between (host automation of any parameter, values that are not numbers, the editor's own
    // pushes, state restores, program changes, prepare at the same or another rate) the two give
    // the same bits.
    FakeClock::set (100000);
    // Both processors read the same fake clock, so a decision that depends on time falls the same
    // way in each. With the real clock the two could drift apart for reasons unrelated to the
    // pushes.
    auto processor = makeProcessor (44100.0, 64, &FakeClock::now);
    auto pushed = makeProcessor (44100.0, 64, &FakeClock::now);
    MarvonAudioProcessor* both[] = { processor.get(), pushed.get() };

    // The fixed seed repeats the same run with the same standard library, so a failing block
    // number can be reproduced.
    std::mt19937 generator (11);
    std::uniform_int_distribution<int> anyIndex (0, numParameters - 1);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    juce::MidiBuffer midi;

    for (int block = 0; block < 800; ++block)
    {
        SCOPED_TRACE (block);
        // The clock moves by 10 per block and stands still within one, ending at 107990 in block
        // 799.
        FakeClock::set (100000 + (juce::uint32) block * 10);

        // Index and value are drawn once and then given to both processors. Drawing inside the
        // inner loop would give them different values.
        for (int k = 0; k < 4; ++k)
        {
            const int index = anyIndex (generator);
            // Blocks 5, 102, 199 and so on up to 781 set values that are not numbers; in the
            // others the values are random.
            const float value = block % 97 == 5 ? std::numeric_limits<float>::quiet_NaN() : unit (generator);
            for (auto* p : both)
                setParameter (*p, index, value);
        }
        // The editor's push changes the engine but not the parameter. The reference puts the
        // parameter's value back right before its block, so the tested processor has to do so too,
        // although that parameter did not change. Remembering only the last parameter values would
        // miss this.
        if (block % 13 == 6)
        {
            const int index = anyIndex (generator);
            const float value = unit (generator);
            for (auto* p : both)
                p->setDspParameter (index, value);
        }
        if (block == 250)
        {
            // 300 values are fewer than the 357 parameters, so the restored state is a short one.
            std::vector<float> values (300);
            for (auto& v : values)
                v = unit (generator);
            // One blob serves both processors, so they restore identical bytes.
            const auto blob = blobOf (values);
            for (auto* p : both)
                restore (*p, blob);
        }
        if (block == 400)
            for (auto* p : both)
                p->setCurrentProgram (2);
        // Block 500 prepares again at the same rate and block 650 moves to 48 kHz, where the run
        // stays. After a prepare the engine has to end up with the full set of values even if no
        // parameter changed.
        if (block == 500 || block == 650)
            for (auto* p : both)
                p->prepareToPlay (block == 500 ? 44100.0 : 48000.0, 64);

        // Each block gets its own noise seed, and the reference works on a copy because processing
        // overwrites its buffer.
        auto audio = stereoNoise (64, 100 + (unsigned) block);
        auto pushedAudio = audio;
        // Only the reference is pushed by hand, and it has to happen before its block: a push
        // afterwards would not reach the audio being compared.
        pushed->pushParametersToEngine();
        pushed->processBlock (pushedAudio, midi);
        processor->processBlock (audio, midi);
        // Stops at the first block that differs. Later blocks would differ as well, since the
        // delay lines carry the error on.
        ASSERT_TRUE (identical (audio, pushedAudio));
    }

    // Compares the display records of the 50 taps byte by byte. This also catches a setting that
    // ended up different without having been heard, for example on an inactive tap.
    EXPECT_EQ (std::memcmp (processor->getTapDisplaySnapshot(), pushed->getTapDisplaySnapshot(),
                            sizeof (TapDisplayRecord) * 50),
               0);
}
} // namespace marvon::test
