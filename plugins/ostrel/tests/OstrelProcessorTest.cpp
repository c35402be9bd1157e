// Processor tests: Ostrel's AudioProcessor driven in process, with a test play head.
#include "OstrelAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <atomic>
#include <array>
#include <vector>

namespace ostrel
{
namespace
{
    constexpr double pi = 3.14159265358979323846;
    // Five tables of 736 floats take 14720 bytes, 13 parameters 52, and grid, page and width 12,
    // which makes 14784. A change to the layout has to move this number and StateImage together.
    constexpr int stateBytes = 14784;
    // Neither constant compares usefully with EXPECT_EQ after processing (NaN is not even equal to
    // itself), so the tests check for finite results or for the replacement value instead.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    /** A host transport the test moves by hand. Which position fields the host fills in is
        chosen per test (quarter notes, samples, seconds). */
    class TestPlayHead : public juce::AudioPlayHead
    {
    public:
        // Hands out the same info until the test changes it, so asking twice during one block
        // gives one answer.
        juce::Optional<PositionInfo> getPosition() const override { return info; }

        /** Puts the transport at sample `position` at `bpm`, filling the fields asked for. */
        void place (juce::int64 position, double bpm, double rate, bool playing,
                    bool withSamples = true, bool withSeconds = true, bool withPpq = true)
        {
            // Starts from an empty PositionInfo, so that a field not asked for is truly absent and
            // not left over from the previous call.
            info = PositionInfo();
            info.setBpm (bpm);
            info.setIsPlaying (playing);
            if (withSamples)
                info.setTimeInSamples (position);
            if (withSeconds)
                info.setTimeInSeconds (static_cast<double> (position) / rate);
            // Quarter notes are derived as if the tempo had been `bpm` since sample 0: sample
            // 44100 at 44100 Hz and 120 bpm gives 1 s * 120 / 60 = 2. Tests of tempo changes
            // therefore set this field themselves.
            if (withPpq)
                info.setPpqPosition (static_cast<double> (position) / rate * bpm / 60.0);
        }

        // Public, so that a test can overwrite a single field after place() and create positions
        // that disagree or tempos that are not valid.
        PositionInfo info;
    };

    struct Block
    {
        // juce::AudioBuffer does not initialise its samples when it is given a size, so the clear
        // is what makes an untouched Block silent.
        explicit Block (int numSamples, int numChannels = 2) : buffer (numChannels, numSamples) { buffer.clear(); }
        juce::AudioBuffer<float> buffer;
        juce::MidiBuffer midi;
    };

    // Calls processBlock directly on the calling thread. The buffer is both input and output:
    // whatever a test wrote into it is replaced by the processed signal.
    void process (OstrelAudioProcessor& processor, juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    /** Processes silence of `numSamples` in one block. */
    void processSilence (OstrelAudioProcessor& processor, int numSamples, int numChannels = 2)
    {
        Block block (numSamples, numChannels);
        process (processor, block.buffer);
    }

    //==========================================================================
    // The state blob, built from the layout: five tables of 736 floats (volume, high-cut,
    // low-cut, glitch, delay send), 13 parameter values, grid, page, width; little-endian.
    struct StateImage
    {
        // The arrays have no initialisers. An image made without defaults() holds indeterminate
        // floats, so the tests start from defaults() and then change single values.
        float tables[5][736];
        float parameters[13];
        int32_t grid = 0, page = 0;
        float width = 60.0f;

        static StateImage defaults()
        {
            StateImage s;
            // The neutral value of each page in table order: 1 for volume, high-cut and glitch, 0
            // for low-cut and delay send. PageResetFlattensOnlyThatTable repeats this list and has
            // to agree with it.
            const float flat[5] = { 1.0f, 1.0f, 0.0f, 1.0f, 0.0f };
            for (int t = 0; t < 5; ++t)
                for (auto& v : s.tables[t])
                    v = flat[t];
            // Listed in parameter index order, with the same values as the expected table in the
            // parameter test. The state is compared byte by byte, so even a small rounding of one
            // entry here would fail the default-state test.
            const float defaultsList[13] = { 0.428571f, 0.25f, 0.350667f, 0.323f, 0.265333f, 0.707667f, 0.21f,
                                             0.0f, 0.502667f, 0.0f, 0.509333f, 0.489667f, 1.0f };
            std::memcpy (s.parameters, defaultsList, sizeof (defaultsList));
            return s;
        }

        // Writes value by value instead of copying the struct, because JUCE's writeFloat and
        // writeInt produce little-endian bytes on any machine. The order of the writes is the
        // layout: tables, parameters, grid, page, width.
        juce::MemoryBlock toBlob() const
        {
            juce::MemoryOutputStream out;
            for (const auto& table : tables)
                for (float v : table)
                    out.writeFloat (v);
            for (float v : parameters)
                out.writeFloat (v);
            out.writeInt (grid);
            out.writeInt (page);
            out.writeFloat (width);
            return out.getMemoryBlock();
        }
    };

    juce::MemoryBlock stateOf (OstrelAudioProcessor& processor)
    {
        // Has to start empty, since getStateInformation appends to the block it is given; only
        // then is the result exactly one state.
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    void restore (OstrelAudioProcessor& processor, const juce::MemoryBlock& blob)
    {
        processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    }

    // Amplitude of the component at `f` within n samples from `from`. Correlating with both sine
    // and cosine makes the result independent of phase, so a filter's phase shift does not count
    // as a loss. For 0.5 * sin, s is about 0.5 * n / 2 and c about 0, giving 2 * 0.25n / n = 0.5.
    // The window should hold whole periods: 22050 samples of 1 kHz at 44100 Hz are 500.
    double amplitudeAt (const std::vector<float>& y, size_t from, size_t n, double f, double rate)
    {
        double s = 0.0, c = 0.0;
        for (size_t i = from; i < from + n; ++i)
        {
            s += y[i] * std::sin (2.0 * pi * f * static_cast<double> (i) / rate);
            c += y[i] * std::cos (2.0 * pi * f * static_cast<double> (i) / rate);
        }
        return 2.0 * std::sqrt (s * s + c * c) / static_cast<double> (n);
    }

    /** Runs `input` (mono, fed to both channels) through the processor with a transport that
        plays from 0 at 120 bpm, in blocks of `blockSize`; returns the left output. */
    std::vector<float> run (OstrelAudioProcessor& processor, TestPlayHead& playHead, const std::vector<float>& input,
                            double rate, int blockSize = 512)
    {
        std::vector<float> output (input.size());
        for (size_t start = 0; start < input.size(); start += (size_t) blockSize)
        {
            // The last block is cut to what is left: 44100 samples in blocks of 512 end with one
            // of 68.
            const int n = static_cast<int> (std::min<size_t> ((size_t) blockSize, input.size() - start));
            // The position moves on by exactly the samples already processed, so the transport is
            // seamless and the cycle does not jump between blocks.
            playHead.place (static_cast<juce::int64> (start), 120.0, rate, true);
            // Two channels in every case, so run() suits the default stereo layout; the mono test
            // has its own loop.
            Block block (n);
            for (int i = 0; i < n; ++i)
                block.buffer.setSample (0, i, input[start + (size_t) i]), block.buffer.setSample (1, i, input[start + (size_t) i]);
            process (processor, block.buffer);
            for (int i = 0; i < n; ++i)
                output[start + (size_t) i] = block.buffer.getSample (0, i);
        }
        return output;
    }
} // namespace

//==============================================================================
TEST (OstrelProcessor, HasThirteenNamedParametersWithTheirDefaults)
{
    OstrelAudioProcessor processor;
    struct Expected
    {
        const char* name;
        float defaultValue;
    };
    // The order matters as much as the values: entry i is compared with parameter i, and the state
    // blob stores the parameters in this same order.
    const Expected expected[] = {
        { "Envelope length", 0.428571f },    { "Delay time factor", 0.25f },       { "Delay feedback", 0.350667f },
        { "Delay lowcut frequency", 0.323f }, { "Delay lowcut resonance", 0.265333f }, { "Delay highcut frequency", 0.707667f },
        { "Delay highcut resonance", 0.21f }, { "Highcut resonance", 0.0f },       { "Highcut range", 0.502667f },
        { "Lowcut resonance", 0.0f },         { "Lowcut range", 0.509333f },        { "Glitch range", 0.489667f },
        { "Volume range", 1.0f },
    };
    const auto& params = processor.getParameters();
    // Stops the test on a wrong count, since the loop below indexes 13 parameters without
    // checking.
    ASSERT_EQ (params.size(), 13);
    for (int i = 0; i < 13; ++i)
    {
        auto* p = dynamic_cast<juce::AudioParameterFloat*> (params[i]);
        ASSERT_NE (p, nullptr);
        // AudioParameterFloat keeps getValue() and getDefaultValue() private, so they are reached
        // through the base class, where they are public. Both are normalised values.
        juce::AudioProcessorParameter& generic = *p;
        EXPECT_EQ (p->getName (100), juce::String (expected[i].name));
        // The ID is the display name itself. Renaming a parameter therefore also changes the ID by
        // which hosts find its automation.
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
    // Equal input and output is necessary but not sufficient: 5.1 to 5.1 matches on both sides and
    // is still refused.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

TEST (OstrelProcessor, AnswersTheAaxPluginIdOfEachMainInputLayout)
{
    OstrelAudioProcessor processor;
    using Set = juce::AudioChannelSet;
    // Packs four characters with the first in the top byte, so "jcaa" becomes 0x6A636161. The
    // casts to unsigned char keep a negative char from spreading its sign into the higher bytes.
    const auto code = [] (const char* c)
    {
        return static_cast<juce::int32> (((uint32_t) (unsigned char) c[0] << 24) | ((uint32_t) (unsigned char) c[1] << 16)
                                         | ((uint32_t) (unsigned char) c[2] << 8) | (uint32_t) (unsigned char) c[3]);
    };
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (Set::mono(), Set::mono(), false), code ("jcaa"));
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (Set::stereo(), Set::stereo(), false), code ("jcab"));
    // The last argument asks for the AudioSuite ID. That one is the same for mono and stereo,
    // whereas the two real-time IDs above differ in their last letter.
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (Set::mono(), Set::mono(), true), code ("jyaa"));
    EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (Set::stereo(), Set::stereo(), true), code ("jyaa"));
}

//==============================================================================
TEST (OstrelState, DefaultStateIsTheFlatLayoutOf14784Bytes)
{
    OstrelAudioProcessor processor;
    const auto state = stateOf (processor);
    ASSERT_EQ (state.getSize(), (size_t) stateBytes);
    // Compares size and every byte, so swapped tables or parameters with different values fail
    // here even when the total size is right.
    EXPECT_EQ (state, StateImage::defaults().toBlob());
}

TEST (OstrelState, StateIsAppendedBehindWhatTheDestinationHolds)
{
    OstrelAudioProcessor processor;
    // The length 4 leaves out the terminating zero, so the state has to begin at offset 4.
    juce::MemoryBlock destination ("head", 4);
    processor.getStateInformation (destination);
    ASSERT_EQ (destination.getSize(), (size_t) stateBytes + 4);
    EXPECT_EQ (std::memcmp (destination.getData(), "head", 4), 0);
    const auto expected = StateImage::defaults().toBlob();
    EXPECT_EQ (std::memcmp (static_cast<const char*> (destination.getData()) + 4, expected.getData(), (size_t) stateBytes), 0);
}

TEST (OstrelState, RoundTripRestoresTablesParametersAndEditorSettings)
{
    auto image = StateImage::defaults();
    // Each multiplier from 3 to 7 shares no factor with 737, so the 736 points of a table all
    // differ, and the tables differ from each other. A shifted or swapped table cannot pass
    // unnoticed. The values run from 0 to 736 / 736 = 1 and so are not altered by limiting.
    for (int t = 0; t < 5; ++t)
        for (int i = 0; i < 736; ++i)
            image.tables[t][i] = static_cast<float> ((i * (t + 3)) % 737) / 736.0f;
    for (int p = 0; p < 13; ++p)
        image.parameters[p] = static_cast<float> (p) / 13.0f;
    // All three differ from the defaults 0, 0 and 60, so a field that was not restored shows up.
    // 72.5 is exact in a float and survives the byte comparison.
    image.grid = 5;
    image.page = 3;
    image.width = 72.5f;

    OstrelAudioProcessor processor;
    restore (processor, image.toBlob());
    EXPECT_EQ (stateOf (processor), image.toBlob());
    EXPECT_EQ (processor.getGridIndex(), 5);
    EXPECT_EQ (processor.getEnvelopePage(), 3);
    EXPECT_FLOAT_EQ (processor.getStoredWidth(), 72.5f);
    // Point 100 of table 2 was written as (100 * 5) % 737 / 736 = 500 / 736, about 0.679. Reading
    // it through the table shows that the restore reached the live table as well as the saved
    // bytes.
    EXPECT_FLOAT_EQ (processor.getTable (2).getPoint (100), image.tables[2][100]);
    // A restore marks the table as changed, as an edit does, so whoever polls the mark learns of
    // the new curve.
    EXPECT_TRUE (processor.getTable (4).takeDirty());

    OstrelAudioProcessor second;
    // Feeds the processor's own output to a fresh instance, where the first half of the test used
    // a blob built by hand.
    restore (second, stateOf (processor));
    EXPECT_EQ (stateOf (second), stateOf (processor));
}

TEST (OstrelState, ShortBlobIsIgnoredAndLongerOneReadAsTheLayout)
{
    auto image = StateImage::defaults();
    image.tables[0][7] = 0.5f;
    image.parameters[3] = 0.75f;
    image.grid = 2;
    const auto blob = image.toBlob();

    OstrelAudioProcessor processor;
    const auto before = stateOf (processor);
    // The data is valid and only the size is one byte short. The changed point 7 lies well inside
    // those bytes, so the unchanged state shows that a short blob is refused as a whole instead of
    // being read as far as it goes.
    processor.setStateInformation (blob.getData(), stateBytes - 1);
    EXPECT_EQ (stateOf (processor), before);
    // Null with a full size and valid data with size 0 are separate cases: the size check alone
    // would let the first one through.
    processor.setStateInformation (nullptr, stateBytes);
    processor.setStateInformation (blob.getData(), 0);
    EXPECT_EQ (stateOf (processor), before);

    juce::MemoryBlock longer (blob);
    // The extra 16 bytes follow a complete layout. They are skipped on reading and not kept, since
    // the state saved afterwards equals the original blob without them.
    longer.append ("sixteen bytes!!!", 16);
    restore (processor, longer);
    EXPECT_EQ (stateOf (processor), blob);
}

TEST (OstrelState, BadValuesAreReplacedOrLimitedAndIndicesChecked)
{
    auto image = StateImage::defaults();
    image.tables[0][0] = nan;   // volume: flat value 1
    // Infinity counts as a bad value, not as a very large one: limiting would give 1, but the flat
    // value 0 is expected. The finite 7 further down is the one that gets limited.
    image.tables[2][1] = inf;   // low-cut: flat value 0
    image.tables[1][2] = -0.5f; // limited to 0
    image.tables[3][3] = 7.0f;  // limited to 1
    image.parameters[0] = nan;  // default
    // In the same way this becomes the default 0.25 and not the lower limit 0.
    image.parameters[1] = -inf; // default
    image.parameters[2] = 3.0f; // limited to 1
    image.parameters[4] = -1.0f;
    // An index out of range falls back to 0 instead of the nearest valid one, for grid and page
    // alike.
    image.grid = 99;
    image.page = -4;
    image.width = nan;

    OstrelAudioProcessor processor;
    restore (processor, image.toBlob());

    // Parameters 0 and 1, grid, page and width keep their defaults here, because the default is
    // exactly what their bad values should turn into. The lines below cover the limited values and
    // spell out two flat ones.
    auto expected = StateImage::defaults();
    expected.tables[0][0] = 1.0f;
    expected.tables[2][1] = 0.0f;
    expected.tables[1][2] = 0.0f;
    expected.tables[3][3] = 1.0f;
    expected.parameters[2] = 1.0f;
    expected.parameters[4] = 0.0f;
    EXPECT_EQ (stateOf (processor), expected.toBlob());
    EXPECT_EQ (processor.getGridIndex(), 0);
    EXPECT_EQ (processor.getEnvelopePage(), 0);

    // The values close to the limit: page 5 is the first one past the five tables 0 to 4, and grid
    // 8 is refused too. Both have to give 0.
    auto page = StateImage::defaults();
    page.page = 5;
    page.grid = 8;
    restore (processor, page.toBlob());
    EXPECT_EQ (processor.getEnvelopePage(), 0);
    EXPECT_EQ (processor.getGridIndex(), 0);
}

TEST (OstrelState, PageResetFlattensOnlyThatTable)
{
    auto image = StateImage::defaults();
    // 0.5 equals neither of the flat values 0 and 1, so a table that was reset and one that was
    // left alone can be told apart.
    for (auto& table : image.tables)
        for (auto& v : table)
            v = 0.5f;
    OstrelAudioProcessor processor;
    restore (processor, image.toBlob());
    // Takes the marks left by the restore and drops them, so that a mark found after resetTable()
    // comes from the reset.
    for (int page = 0; page < 5; ++page)
        processor.getTable (page).takeDirty();

    const float flat[5] = { 1.0f, 1.0f, 0.0f, 1.0f, 0.0f };
    for (int page = 0; page < 5; ++page)
    {
        processor.resetTable (page);
        EXPECT_TRUE (processor.getTable (page).takeDirty()) << page;
        for (int i = 0; i < 736; ++i)
            ASSERT_EQ (processor.getTable (page).getPoint (i), flat[page]) << page;
        // Pages are reset in ascending order, so the next one must still hold 0.5 at this moment.
        // Page 4 has no successor to look at.
        if (page < 4)
        {
            EXPECT_EQ (processor.getTable (page + 1).getPoint (0), 0.5f) << page;
        }
    }
    processor.resetTable (5); // no such page: nothing happens
    processor.resetTable (-1);
}

TEST (OstrelState, RestoreTellsListenersAsynchronously)
{
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;

    OstrelAudioProcessor processor;
    auto& broadcaster = processor.getStateRestoredBroadcaster();
    // Delivers anything still pending before the counter is attached, so that it counts this
    // restore alone.
    broadcaster.dispatchPendingMessages();
    broadcaster.addChangeListener (&counter);
    restore (processor, StateImage::defaults().toBlob());
    EXPECT_EQ (counter.count, 0); // not from the restoring thread
    // Delivers the pending message on this thread at once, so the test needs no running message
    // loop.
    broadcaster.dispatchPendingMessages();
    EXPECT_EQ (counter.count, 1);
    // The broadcaster keeps a bare pointer to the listener, so it is detached before `counter`
    // goes out of scope.
    broadcaster.removeChangeListener (&counter);
}

//==============================================================================
struct TransportFields
{
    // Becomes the last part of the test's name, which GoogleTest limits to letters, digits and
    // underscores and requires to be unique.
    const char* name;
    bool samples, seconds, ppq;
};

class OstrelTempoSync : public ::testing::TestWithParam<TransportFields>
{
};

TEST_P (OstrelTempoSync, TwoBeatCycleAt120IsContinuousOver44100Samples)
{
    const auto fields = GetParam();
    OstrelAudioProcessor processor;
    TestPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (44100.0, 512);
    // 1/7 selects the two-beat cycle: 2 * 60 / 120 s * 44100 = 44100 samples. The default 3/7
    // gives four beats, 88200 samples, which the other transport tests rely on.
    processor.getOstrelParameter (envelopeLength).setValueNotifyingHost (1.0f / 7.0f);

    // Mixes single samples, odd lengths and blocks well above the 512 announced in prepareToPlay,
    // which still have to be processed in full.
    const int sizes[] = { 1, 7, 64, 100, 512, 1000, 4096, 333 };
    juce::int64 position = 0;
    bool wrapped = false;
    for (int round = 0; position < 3 * 44100; ++round)
    {
        const int n = sizes[round % 8];
        playHead.place (position, 120.0, 44100.0, true, fields.samples, fields.seconds, fields.ppq);
        processSilence (processor, n);
        const juce::int64 last = position + n - 1;
        // getCurrentPhase() tells the phase of the block's last sample, hence n - 1. The 64-sample
        // block after those of 1 and 7 starts at 8, ends at 71 and gives 71 / 44100.
        const double expected = static_cast<double> (last % 44100) / 44100.0;
        // One sample is about 2.3e-5 of this cycle, so the tolerance of 1e-6 catches a position
        // that is off by a single sample.
        ASSERT_NEAR (processor.getCurrentPhase(), expected, 1.0e-6) << "block ending at " << last;
        wrapped = wrapped || (last % 44100) < n;
        position += n;
    }
    EXPECT_TRUE (wrapped);

    // A block that ends exactly on the cycle's start.
    playHead.place (88100, 120.0, 44100.0, true, fields.samples, fields.seconds, fields.ppq);
    // 101 samples from 88100 end on sample 88200, which is two whole cycles. The phase there has
    // to be 0, not 1.
    processSilence (processor, 101);
    EXPECT_NEAR (processor.getCurrentPhase(), 0.0, 1.0e-9);
}

TEST_P (OstrelTempoSync, NegativePositionWrapsIntoTheCycle)
{
    const auto fields = GetParam();
    OstrelAudioProcessor processor; // four-beat cycle: 88200 samples at 120
    TestPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (44100.0, 512);

    playHead.place (-100, 120.0, 44100.0, true, fields.samples, fields.seconds, fields.ppq);
    // With one sample the block's last phase is also its first, so this reads the wrapped start
    // position itself: -100 becomes 88100 of 88200. A plain remainder would keep the minus sign.
    processSilence (processor, 1);
    EXPECT_NEAR (processor.getCurrentPhase(), (88200.0 - 100.0) / 88200.0, 1.0e-6);

    playHead.place (-88200 * 3 - 50, 120.0, 44100.0, true, fields.samples, fields.seconds, fields.ppq);
    // Starts 50 samples before a cycle boundary, three cycles below zero, and crosses it: -50 + 59
    // = 9. This covers both the wrap over several cycles and the step through zero within a block.
    processSilence (processor, 60);
    EXPECT_NEAR (processor.getCurrentPhase(), 9.0 / 88200.0, 1.0e-6);
}

// Runs both tests with each position field on its own and with all of them, so every source has to
// lead to the same phase.
INSTANTIATE_TEST_SUITE_P (OstrelHostFields, OstrelTempoSync,
                          ::testing::Values (TransportFields { "AllFields", true, true, true },
                                             TransportFields { "SamplesOnly", true, false, false },
                                             TransportFields { "SecondsOnly", false, true, false },
                                             TransportFields { "QuarterNotesOnly", false, false, true }),
                          [] (const auto& test) { return std::string (test.param.name); });

TEST (OstrelTransport, StoppedTransportRepeatsThePhasesOfTheLastPlayedBlock)
{
    OstrelAudioProcessor processor;
    TestPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (44100.0, 512);

    playHead.place (1000, 120.0, 44100.0, true);
    processSilence (processor, 256);
    // The block covers samples 1000 to 1255 of the 88200 in a four-beat cycle at 120 bpm.
    const double expected = (1000.0 + 255.0) / 88200.0;
    EXPECT_NEAR (processor.getCurrentPhase(), expected, 1.0e-6);

    // The repeated 5000 shows that the phase does not creep on from one stopped block to the next,
    // and 9000 that a stopped host's position is not followed. Each block runs through 1000 to
    // 1255 again.
    for (juce::int64 hostPosition : { 5000, 5000, 9000 })
    {
        playHead.place (hostPosition, 120.0, 44100.0, false);
        processSilence (processor, 256);
        EXPECT_NEAR (processor.getCurrentPhase(), expected, 1.0e-6);
    }

    // Playing again follows the host at once.
    playHead.place (44100, 120.0, 44100.0, true);
    processSilence (processor, 10);
    EXPECT_NEAR (processor.getCurrentPhase(), 44109.0 / 88200.0, 1.0e-6);
}

TEST (OstrelTransport, WithoutPlayHeadEveryBlockStartsTheCycleAgain)
{
    OstrelAudioProcessor processor;
    // No play head is set, so there is neither position nor tempo. Each block of 300 starts at
    // phase 0 with the initial 120 bpm and ends on 299 / 88200; the position is not carried on.
    processor.prepareToPlay (44100.0, 512);
    for (int i = 0; i < 3; ++i)
    {
        processSilence (processor, 300);
        EXPECT_NEAR (processor.getCurrentPhase(), 299.0 / 88200.0, 1.0e-6);
    }
}

TEST (OstrelTransport, TempoBelow30ChangesTheCycleButNotTheDelay)
{
    OstrelAudioProcessor processor;
    TestPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (44100.0, 512);

    playHead.place (0, 120.0, 44100.0, true);
    processSilence (processor, 64);
    const int delayAt120 = processor.getEngine().getDelay().getTargetLength();
    // The default delay factor means 0.75 beats: 0.375 s * 44100 = 16537.5, cut to 16537.
    EXPECT_EQ (delayAt120, static_cast<int> (60.0 / 120.0 * 0.75 * 44100.0));

    playHead.place (0, 20.0, 44100.0, true);
    processSilence (processor, 100);
    EXPECT_DOUBLE_EQ (processor.getTempo(), 20.0);
    // At 20 bpm a beat is 3 s, so the cycle has 529200 samples and one sample is about 1.9e-6 of
    // it. That is why the tolerance is tighter than in the other tests.
    EXPECT_NEAR (processor.getCurrentPhase(), 99.0 / (60.0 / 20.0 * 44100.0 * 4.0), 1.0e-7);
    // Following 20 bpm would give 2.25 s, or 99225 samples. The delay keeps the length from 120
    // bpm although the reported tempo and the cycle have moved on.
    EXPECT_EQ (processor.getEngine().getDelay().getTargetLength(), delayAt120);

    // Back above the limit the delay follows again, here 0.75 s or 33075 samples. One sample is
    // enough because the target is set by the block that brings the new tempo.
    playHead.place (0, 60.0, 44100.0, true);
    processSilence (processor, 1);
    EXPECT_EQ (processor.getEngine().getDelay().getTargetLength(), static_cast<int> (0.75 * 44100.0));
}

TEST (OstrelTransport, HostTempoThatCannotBeMeantKeepsTheLastValidOne)
{
    const double badTempos[] = { 0.0, -120.0, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };
    for (double bad : badTempos)
    {
        // A new processor for each bad value, so that the fallback is the initial tempo and not
        // one left by the previous round.
        OstrelAudioProcessor processor;
        TestPlayHead playHead;
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (44100.0, 512);

        // At start the last valid tempo is 120.
        playHead.place (0, 120.0, 44100.0, true, true, false, false);
        // Set after place(), with samples as the only position field, so the bad number does not
        // leak into a position derived from it.
        playHead.info.setBpm (bad);
        processSilence (processor, 100);
        EXPECT_DOUBLE_EQ (processor.getTempo(), 120.0) << bad;
        EXPECT_NEAR (processor.getCurrentPhase(), 99.0 / 88200.0, 1.0e-7) << bad;

        playHead.place (0, 90.0, 44100.0, true, true, false, false);
        processSilence (processor, 100);
        // Continues at sample 100 with 90 bpm as the last valid tempo. The block ends on sample
        // 199 of a cycle of 117600, and a fall back to 120 bpm would give 199 / 88200 instead.
        playHead.place (100, 90.0, 44100.0, true, true, false, false);
        playHead.info.setBpm (bad);
        processSilence (processor, 100);
        EXPECT_DOUBLE_EQ (processor.getTempo(), 90.0) << bad;
        EXPECT_NEAR (processor.getCurrentPhase(), 199.0 / (60.0 / 90.0 * 44100.0 * 4.0), 1.0e-7) << bad;
        // 0.75 beats at 90 bpm are 0.5 s, or 22050 samples, so the delay holds on to the last
        // valid tempo just as the cycle does; 120 bpm would give 16537.
        EXPECT_EQ (processor.getEngine().getDelay().getTargetLength(), static_cast<int> (60.0f / 90.0f * 0.75f * 44100.0f));
    }
}

TEST (OstrelTransport, IntegerSamplePositionIsPreferredToSeconds)
{
    OstrelAudioProcessor processor;
    TestPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (44100.0, 512);

    playHead.place (44099, 120.0, 44100.0, true, true, false, false);
    // 0.25 s would be sample 11025 and phase 0.125, far from the expected 0.49999.
    playHead.info.setTimeInSeconds (0.25); // disagrees: the sample count holds
    processSilence (processor, 1);
    EXPECT_NEAR (processor.getCurrentPhase(), 44099.0 / 88200.0, 1.0e-7);
}

TEST (OstrelTransport, QuarterNotePositionKeepsTheCycleOnTheBarAfterTempoChanges)
{
    OstrelAudioProcessor processor; // four-beat cycle
    TestPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (44100.0, 512);

    // After tempo changes the sample count no longer tells the bar; the quarter-note position does.
    struct Case
    {
        double ppq, bpm;
        juce::int64 samples;
    };
    // The remainders by four beats are 2, 1 and 0.25, so the blocks start at phases 0.5, 0.25 and
    // 0.0625, while the sample counts bear no relation to them.
    const Case cases[] = { { 6.0, 90.0, 1234567 }, { 17.0, 140.0, 5 }, { 400.25, 61.0, 99999999 } };
    for (const auto& c : cases)
    {
        playHead.place (c.samples, c.bpm, 44100.0, true, true, true, false);
        // Samples and seconds are both present and both disagree, so the quarter-note position
        // outranks them. Together with the test above the order is quarter notes, then samples,
        // then seconds.
        playHead.info.setPpqPosition (c.ppq);
        processSilence (processor, 101);
        const double cycleSamples = 60.0 / c.bpm * 44100.0 * 4.0;
        // The block starts at the bar position and its last sample lies 100 samples further on.
        // For 6 quarter notes at 90 bpm that is 0.5 + 100 / 117600.
        const double expected = std::fmod (c.ppq, 4.0) / 4.0 + 100.0 / cycleSamples;
        EXPECT_NEAR (processor.getCurrentPhase(), expected, 1.0e-6) << c.ppq;
    }
}

TEST (OstrelTransport, ExtremeTempoKeepsTheCycleAtLeastOneSampleLong)
{
    OstrelAudioProcessor processor;
    TestPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (44100.0, 512);

    // At 1e7 bpm four beats last about 1.06 samples, and at 1e12 and 1e300 far less than one,
    // which is where the lower limit acts. At 1e-3 the cycle is about 1.06e10 samples, more than a
    // 32-bit integer can hold.
    for (double bpm : { 1.0e7, 1.0e12, 1.0e300, 1.0e-3 })
    {
        playHead.place (123456789, bpm, 44100.0, true);
        Block block (256);
        for (int i = 0; i < 256; ++i)
            block.buffer.setSample (0, i, 0.5f), block.buffer.setSample (1, i, -0.5f);
        process (processor, block.buffer);
        const float phase = processor.getCurrentPhase();
        // The upper end is excluded on purpose: a phase just below 1 can round up to 1 when it is
        // narrowed to float, and this would show it.
        EXPECT_TRUE (phase >= 0.0f && phase < 1.0f) << bpm;
        for (int i = 0; i < 256; ++i)
            ASSERT_TRUE (std::isfinite (block.buffer.getSample (0, i)) && std::isfinite (block.buffer.getSample (1, i))) << bpm;
    }
}

TEST (OstrelConcurrency, StateRestoresAndTableEditsWhileProcessing)
{
    OstrelAudioProcessor processor;
    TestPlayHead playHead;
    // The transport is placed before the thread starts and not touched again, so the audio thread
    // can read it without a lock.
    playHead.place (0, 120.0, 48000.0, true);
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, 256);

    auto busy = StateImage::defaults();
    for (int t = 0; t < 5; ++t)
        for (int i = 0; i < 736; ++i)
            busy.tables[t][i] = static_cast<float> (i % 97) / 96.0f;
    // Two very different states take turns, so each restore really changes the tables under the
    // running engine.
    const auto blobs = std::array<juce::MemoryBlock, 2> { StateImage::defaults().toBlob(), busy.toBlob() };

    std::atomic<bool> stop { false };
    std::atomic<bool> finite { true };
    std::thread audio ([&]
    {
        // One buffer serves all rounds. It is refilled each time, because processBlock leaves its
        // output in it and would otherwise process that again.
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (c, i, 0.25f * static_cast<float> (std::sin (0.1 * i)));
            {
                // The host holds the callback lock around every block.
                const juce::ScopedLock lock (processor.getCallbackLock());
                processor.processBlock (buffer, midi);
            }
            // The result is only noted in an atomic flag here, and the main thread checks it after
            // the join.
            for (int i = 0; i < 256; ++i)
                if (! std::isfinite (buffer.getSample (0, i)))
                    finite = false;
        }
    });

    for (int round = 0; round < 200; ++round)
    {
        // Called without taking the callback lock, as from a host's own thread, while processBlock
        // may be running.
        restore (processor, blobs[(size_t) (round % 2)]);
        {
            // The envelope editor's stroke: under the callback lock.
            const juce::ScopedLock lock (processor.getCallbackLock());
            processor.getTable (round % 5).setPoint (round / 200.0, 0.5f);
        }
        // Parameter changes also arrive outside the lock. The eight values from 0 to 7/8 keep
        // changing the delay time during the restores.
        processor.getOstrelParameter (delayTimeFactor).setValueNotifyingHost (static_cast<float> (round % 8) / 8.0f);
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        ASSERT_EQ (state.getSize(), (size_t) stateBytes);
    }
    // Has to come before join(), since the audio loop ends on nothing but this flag.
    stop = true;
    audio.join();
    EXPECT_TRUE (finite.load());
}

//==============================================================================
TEST (OstrelSignal, DefaultStatePassesA1kHzSineWithinATenthOfADecibel)
{
    for (double rate : { 44100.0, 48000.0, 32000.0, 96000.0 })
    {
        OstrelAudioProcessor processor;
        TestPlayHead playHead;
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (rate, 512);

        // One second of signal. The first half lets the filters settle, and the second half holds
        // 500 whole periods of 1 kHz at each of these rates, so the measurement is not skewed by a
        // partial period.
        const auto n = static_cast<size_t> (rate);
        std::vector<float> input (n);
        for (size_t i = 0; i < n; ++i)
            input[i] = 0.5f * static_cast<float> (std::sin (2.0 * pi * 1000.0 * static_cast<double> (i) / rate));
        const auto output = run (processor, playHead, input, rate);

        const double gainDb = 20.0 * std::log10 (amplitudeAt (output, n / 2, n / 2, 1000.0, rate) / 0.5);
        // A tenth of a decibel is about 1.2 percent, so the output amplitude has to stay between
        // roughly 0.494 and 0.506.
        EXPECT_LT (std::abs (gainDb), 0.1) << rate;
    }
}

TEST (OstrelSignal, DefaultDelayEchoesThreeQuartersOfABeatLateWhenTheSendIsOne)
{
    auto image = StateImage::defaults();
    for (auto& v : image.tables[4])
        v = 1.0f;
    OstrelAudioProcessor processor;
    restore (processor, image.toBlob());
    TestPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (44100.0, 512);

    // One second of silence comes first, giving values that glide after the start time to settle
    // before the click.
    const size_t clickAt = 44100;
    // 20000 samples after the click hold the first echo at 16537 but not the second at 33074, so
    // there is one echo to find.
    std::vector<float> input (clickAt + 20000, 0.0f);
    input[clickAt] = 1.0f;
    const auto output = run (processor, playHead, input, 44100.0);

    // 0.75 beats at 120 bpm: int(0.375 * 44100) = 16537 samples; the loop filters' response
    // starts on that sample and peaks a few samples later. The dry click's tail has died by then.
    const size_t echo = clickAt + 16537;
    // Together with the check below this fixes the delay to the sample: nothing before `echo`,
    // something on it. The first 4000 samples are left out because the dry click still rings
    // there.
    for (size_t i = clickAt + 4000; i < echo; ++i)
        ASSERT_LT (std::abs (output[i]), 1.0e-4f) << i - clickAt;
    EXPECT_GT (std::abs (output[echo]), 1.0e-3f);
    // Searches 200 samples but accepts a peak only within the first 20, so an echo that builds up
    // late fails.
    size_t peak = echo;
    for (size_t i = echo; i < echo + 200; ++i)
        if (std::abs (output[i]) > std::abs (output[peak]))
            peak = i;
    EXPECT_LT (peak - echo, 20u);
}

TEST (OstrelSignal, GlitchZeroWithRangeOneReplaysHalfASecondLate)
{
    auto image = StateImage::defaults();
    for (auto& v : image.tables[3])
        v = 0.0f;
    // With the glitch table at 0 and this range at 1 the read position lies half a second back,
    // which is 22050 samples at 44100 Hz.
    image.parameters[11] = 1.0f; // "Glitch range" 1 s
    OstrelAudioProcessor processor;
    restore (processor, image.toBlob());
    TestPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (44100.0, 512);

    const size_t clickAt = 44100;
    std::vector<float> input (clickAt + 30000, 0.0f);
    input[clickAt] = 1.0f;
    const auto output = run (processor, playHead, input, 44100.0);

    // 0 stands for "not found" and also ends the search at the first hit. This works because the
    // search starts at 44100, so no real arrival can be 0.
    size_t arrival = 0;
    for (size_t i = clickAt; i < output.size() && arrival == 0; ++i)
        if (std::abs (output[i]) > 0.01f)
            arrival = i;
    // Without this stop a missing click would make the unsigned subtraction below wrap round to a
    // huge number.
    ASSERT_NE (arrival, 0u);
    EXPECT_GE (arrival - clickAt, 22049u); // int(rate * delay) of a delay gliding in from below
    EXPECT_LE (arrival - clickAt, 22050u);
}

TEST (OstrelSignal, NonFiniteInputIsSilencedAndDoesNotPoisonTheEngine)
{
    OstrelAudioProcessor processor;
    TestPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (44100.0, 512);

    std::vector<float> input (44100);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 0.5f * static_cast<float> (std::sin (2.0 * pi * 1000.0 * static_cast<double> (i) / 44100.0));
    // Three kinds of non-finite value in a row, in the middle of the second block, so the samples
    // around them are ordinary signal.
    input[1000] = nan;
    input[1001] = inf;
    input[1002] = -inf;
    const auto output = run (processor, playHead, input, 44100.0);
    for (float y : output)
        ASSERT_TRUE (std::isfinite (y));
    // A NaN that got into a recursive filter would stay in its state for good. Measuring the
    // second half shows that the sine comes back at full level and the output is not merely
    // silenced from then on.
    EXPECT_NEAR (amplitudeAt (output, 22050, 22050, 1000.0, 44100.0), 0.5, 0.01);
}

TEST (OstrelSignal, MonoLayoutProcessesTheOneChannel)
{
    OstrelAudioProcessor processor;
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    // The layout is set before prepareToPlay, so that preparation already sees one channel. If it
    // were refused, the one-channel buffers below would not fit the processor.
    ASSERT_TRUE (processor.setBusesLayout (mono));
    processor.prepareToPlay (48000.0, 256);

    std::vector<float> output;
    for (int block = 0; block < 200; ++block)
    {
        Block b (256, 1);
        // The sine's time runs on across blocks through block * 256 + i, so there is no jump in
        // the input at the block edges.
        for (int i = 0; i < 256; ++i)
            b.buffer.setSample (0, i, 0.5f * static_cast<float> (std::sin (2.0 * pi * 1000.0 * (block * 256 + i) / 48000.0)));
        process (processor, b.buffer);
        for (int i = 0; i < 256; ++i)
            output.push_back (b.buffer.getSample (0, i));
    }
    // 200 blocks give 51200 samples, so the window from 24000 to 48000 lies inside the output and
    // after the settling time.
    EXPECT_NEAR (amplitudeAt (output, 24000, 24000, 1000.0, 48000.0), 0.5, 0.01);
}

TEST (OstrelSignal, OddRatesAndBlockSizesStayFinite)
{
    for (double rate : { 8000.0, 1234.5678, 22050.0, 384000.0 })
    {
        OstrelAudioProcessor processor;
        TestPlayHead playHead;
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (rate, 64);

        // The fixed seed makes a failure repeatable. It is created anew for each rate, so all
        // rates draw the same sequence.
        std::mt19937 noise (11);
        std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
        auto image = StateImage::defaults();
        for (auto& table : image.tables)
            for (auto& v : table)
                v = 0.5f + 0.5f * uniform (noise);
        restore (processor, image.toBlob());

        juce::int64 position = 0;
        // Includes an empty block first, single samples, and blocks far above the announced 64.
        // None of them may break the engine's state for the next one.
        for (int n : { 0, 1, 64, 4096, 1, 3000 })
        {
            playHead.place (position, 137.0, rate, true);
            // All 13 parameters jump to new random values between 0 and 1 before each block,
            // including the empty one.
            for (int p = 0; p < 13; ++p)
                processor.getOstrelParameter (static_cast<ParameterIndex> (p)).setValueNotifyingHost (0.5f + 0.5f * uniform (noise));
            Block block (n);
            for (int i = 0; i < n; ++i)
                block.buffer.setSample (0, i, uniform (noise)), block.buffer.setSample (1, i, uniform (noise));
            process (processor, block.buffer);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                    ASSERT_TRUE (std::isfinite (block.buffer.getSample (c, i))) << rate;
            position += n;
        }
    }
}
} // namespace ostrel
