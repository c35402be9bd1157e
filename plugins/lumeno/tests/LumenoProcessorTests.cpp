// Lumeno's processor as a host drives it: parameters, bus layouts, and what a user hears.
#include "LumenoTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace lumeno
{
namespace
{
using namespace lumeno::test;

//==================================================================================================
// Parameters

TEST (LumenoParameters, EighteenParametersWithIdentifiersDefaultsAndMappings)
{
    // The last column is the default taken back through the mapping. For TrigFrequency, (400 - 30)
    // / 9970 = 0.0371 and its square root is 0.1926; for a gain, 80 / 86 = 0.930 and its cube is
    // 0.805. Mapping -1 marks the switch, which has no curve to check.
    struct Row { const char* id; double min, max, defaultValue; int mapping; double normalisedDefault; };
    // mapping: 0 linear, 2 square, 3 cube; normalised defaults as the design lists them.
    const Row rows[] = {
        { "TrigFrequency", 30, 10000, 400, 2, 0.1926 },
        { "TrigWidth", 100, 12000, 800, 0, 0.0588 },
        { "TrigFloor", 0, 1, 0, 0, 0.0 },
        { "TrigLevel", -12, 12, 0, 0, 0.5 },
        { "TrigSolo", 0, 1, 0, -1, 0.0 },
        { "OscillatorAttackTime", 1, 200, 5, 0, 0.0201 },
        { "OscillatorReleaseTime", 1, 1000, 260, 2, 0.5092 },
        { "OscillatorFrequency", 25, 350, 70, 2, 0.3721 },
        { "OscillatorPitchDrop", 0, 1, 0.45, 0, 0.45 },
        { "OscillatorLowCutFrequency", 20, 400, 20, 2, 0.0 },
        { "OscillatorGain", -80, 6, 0, 3, 0.805 },
        { "NoiseAttackTime", 1, 100, 5, 0, 0.0404 },
        { "NoiseReleaseTime", 1, 200, 50, 0, 0.2462 },
        { "NoiseLowCutFrequency", 20, 20000, 20, 2, 0.0 },
        { "NoiseHighCutFrequency", 20, 20000, 20000, 2, 1.0 },
        { "NoiseStereoWidth", 0, 1, 1, 0, 1.0 },
        { "NoiseGain", -80, 6, 0, 3, 0.805 },
        { "OutputGain", -12, 12, 0, 0, 0.5 },
    };

    // Declared before the processor, so it is destroyed after it and the folder outlives its user.
    TemporaryFolder temporary;
    LumenoAudioProcessor processor (temporary.folder);
    // An assertion, because the loop below indexes this many parameters and must not run with
    // fewer.
    ASSERT_EQ (processor.getParameters().size(), 18);

    for (int i = 0; i < 18; ++i)
    {
        // A row's place in the table is the parameter's index, so a reordered parameter list fails
        // on the identifier.
        const auto& row = rows[i];
        auto& parameter = processor.getParameterAt (i);
        EXPECT_EQ (parameter.paramID, juce::String (row.id));
        EXPECT_EQ (parameter.getParameterIndex(), i);
        EXPECT_TRUE (parameter.getLabel().isEmpty());
        // The table rounds to four decimals, which the tolerance of 0.0006 has to absorb.
        EXPECT_NEAR (parameter.getDefaultValue(), row.normalisedDefault, 0.0006) << row.id;
        EXPECT_NEAR (parameter.getValue(), row.normalisedDefault, 0.0006) << row.id;
        // The tolerance scales with the default but never drops under 0.001: 0.4 Hz for a default
        // of 400, 0.001 for a default of 0.
        EXPECT_NEAR (processor.getParameterRealValue (i), row.defaultValue, 1.0e-3 * std::max (1.0, std::abs (row.defaultValue))) << row.id;

        if (row.mapping < 0)
            continue;
        for (double n : { 0.0, 0.3, 0.77, 1.0 })
        {
            // At n = 0.3 the square gives 0.09, so TrigFrequency is 30 + 9970 * 0.09 = 927.3. The
            // cube mapping goes the other way, through the cube root: 0.669 puts a gain at -80 +
            // 86 * 0.669 = -22.4 dB, which spends most of the travel on the louder settings.
            const double shaped = row.mapping == 2 ? n * n : row.mapping == 3 ? std::cbrt (n) : n;
            const double expected = row.min + (row.max - row.min) * shaped;
            EXPECT_NEAR (parameter.convertFrom0to1 ((float) n), expected, 1.0e-4 * (row.max - row.min)) << row.id << " " << n;
        }
    }

    // The switch reads as 0 or 1.
    processor.getParameterAt (trigSoloIndex).setValueNotifyingHost (0.7f);
    // Exact on purpose: 0.7 was written, and a value passed on unrounded would show here.
    EXPECT_EQ (processor.getParameterRealValue (trigSoloIndex), 1.0f);
}

TEST (LumenoParameters, TypedValueTextsGiveTheValueTheyShow)
{
    TemporaryFolder temporary;
    LumenoAudioProcessor processor (temporary.folder);

    // What a user types into a host's parameter field, in the units the texts show.
    struct Case { int index; const char* text; double real; };
    // The cases cover a percentage with and without its sign, the kilo and second multipliers, a
    // decimal comma, and an infinite gain that lands on the bottom of the range.
    const Case cases[] = {
        { oscillatorPitchDropIndex, "45%", 0.45 },
        { oscillatorPitchDropIndex, "45", 0.45 },
        { trigFloorIndex, "100%", 1.0 },
        { trigFrequencyIndex, "400.0 Hz", 400.0 },
        { trigFrequencyIndex, "2.5 kHz", 2500.0 },
        { noiseHighCutIndex, "12.0 kHz", 12000.0 },
        { oscillatorReleaseIndex, "260 ms", 260.0 },
        { oscillatorReleaseIndex, "1.000 s", 1000.0 },
        { oscillatorReleaseIndex, "0,5 s", 500.0 },
        { noiseAttackIndex, "5.0 ms", 5.0 },
        { outputGainIndex, "-6.00 dB", -6.0 },
        { oscillatorGainIndex, "-inf dB", -80.0 },
        { trigWidthIndex, "800 Cents", 800.0 },
        { noiseHighCutIndex, "99 kHz", 20000.0 }, // clamped to the range
        { outputGainIndex, "loud", 0.0 },         // no number: the default
    };
    for (const auto& c : cases)
    {
        auto& parameter = processor.getParameterAt (c.index);
        const auto& row = parameterTable[(size_t) c.index];
        const double span = (double) row.max.asFloat - row.min.asFloat;
        // The text gives a normalised value, so it goes through the parameter's own curve to be
        // compared in real units. The tolerance is a ten-thousandth of the range: about 2 Hz for
        // the noise cuts, 0.0024 dB for the output gain.
        const float real = parameter.convertFrom0to1 (parameter.getValueForText (c.text));
        EXPECT_NEAR (real, c.real, 1.0e-4 * span) << c.text;
    }

    // Every continuous row reads its own texts back as the value shown (to the texts' precision:
    // at most a percent of the range, the truncated percentages, or half a dB, the whole
    // decibels above 6 dB).
    for (int index = 0; index < numParameters; ++index)
    {
        // The switch has words for its two states and no number to read back; it is checked after
        // the loop.
        if (index == trigSoloIndex)
            continue;
        auto& parameter = processor.getParameterAt (index);
        const auto& row = parameterTable[(size_t) index];
        const double span = (double) row.max.asFloat - row.min.asFloat;
        // Both ends are included, along with points between them where the texts change unit or
        // lose digits.
        for (const float n : { 0.0f, 0.05f, 0.2f, 0.5f, 0.77f, 0.93f, 1.0f })
        {
            const auto text = parameter.getText (n, 100);
            const float shown = parameter.convertFrom0to1 (n);
            const float read = parameter.convertFrom0to1 (parameter.getValueForText (text));
            // The comparison is in real units, so for the 999 ms wide oscillator release the
            // allowance is about 10 ms.
            const double precision = juce::String (row.unit) == "dB" ? 0.5 : 0.0101 * span;
            EXPECT_NEAR (read, shown, precision) << parameter.getName (100) << " " << text;
        }
    }
    EXPECT_EQ (processor.getParameterAt (trigSoloIndex).getValueForText ("On"), 1.0f);
    EXPECT_EQ (processor.getParameterAt (trigSoloIndex).getValueForText ("Off"), 0.0f);
}

TEST (LumenoProcessor, IdentityAndLayouts)
{
    TemporaryFolder temporary;
    LumenoAudioProcessor processor (temporary.folder);
    EXPECT_EQ (processor.getName(), "Lumeno");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_TRUE (processor.getProgramName (0).isNotEmpty());
    // Checked before a layout is set, so this is the default: stereo in and out.
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);

    using Set = juce::AudioChannelSet;
    struct Case { Set in, out; bool supported; };
    // Of these pairs, mono to stereo is the only accepted one whose sides differ. Stereo to mono,
    // surround and a disabled input are refused.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::disabled(), Set::stereo(), false },
    };
    for (const auto& c : cases)
    {
        const auto layout = harvelin::testsupport::mainBuses (c.in, c.out);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

//==================================================================================================
// What a user hears

TEST (LumenoProcessor, SilenceGivesExactZeros)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    f.prepare (48000.0, 256);
    const Channels silence { Channel (48000, 0.0f), Channel (48000, 0.0f) };
    // Equality with zero, without a tolerance: the envelopes must rest at exactly zero, or the
    // tone and the noise generator would leak a tiny signal between hits.
    const auto output = f.process (silence, 256);
    for (const auto& channel : output)
        for (float x : channel)
            ASSERT_EQ (x, 0.0f);
}

TEST (LumenoProcessor, FullTrigFloorPassesAQuietSineBitExactlyAfterAWarmUp)
{
    for (const bool solo : { false, true })
    {
        // A new processor for each setting of the switch, so no filter state or fade is carried
        // from one pass to the next.
        TemporaryFolder temporary;
        ProcessorFixture f (temporary.folder);
        f.prepare (48000.0, 512);
        f.set (trigFloorIndex, 1.0f);
        f.set (trigSoloIndex, solo ? 1.0f : 0.0f);

        // The floor ramps from -80 dB to 0 dB over 6 ms; one silent block lets it settle.
        f.process ({ Channel (512, 0.0f), Channel (512, 0.0f) }, 512);

        // -12 dB is 0.251. Both channels together give at most 0.251 * 2 * 0.707 = 0.355, about -9
        // dB, which stays well under the 0 dB floor, so neither envelope is started.
        const double amplitude = std::pow (10.0, -12.0 / 20.0);
        const Channels input { sine (400.0, 48000.0, 9600, amplitude), sine (400.0, 48000.0, 9600, amplitude, 7) };
        const auto output = f.process (input, 512);

        for (size_t c = 0; c < 2; ++c)
        {
            if (solo)
            {
                // Nothing rises above the floor: the trigger, and so the solo output, is silent.
                for (float x : output[c])
                    ASSERT_EQ (x, 0.0f);
            }
            else
            {
                // A comparison of bytes is stricter than ==, which would let a changed sign of
                // zero pass. It holds only if thump and noise add exact zeros and the output gain
                // at 0 dB is exactly 1.
                EXPECT_EQ (std::memcmp (output[c].data(), input[c].data(), input[c].size() * sizeof (float)), 0) << c;
            }
        }
    }
}

TEST (LumenoProcessor, SoloPlaysTheTriggerAloneOnEveryChannelTimesOutputGain)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    f.prepare (48000.0, 256);
    // Switched on before the first block, and the 2048 silent samples below (43 ms) outlast both
    // the switch and the gain smoothing.
    f.set (trigSoloIndex, 1.0f);
    f.setReal (outputGainIndex, -6.0f);
    f.process ({ Channel (2048, 0.0f), Channel (2048, 0.0f) }, 256); // the output gain settles
    // Reading a peak also resets it, so the later read covers the hit alone.
    f.processor.triggerPeak.read();

    // A hit on the left only: both channels carry the same trigger, none of the dry input.
    const auto hit = kickBurst (9600, 100, 48000.0);
    const auto output = f.process ({ hit, Channel (hit.size(), 0.0f) }, 256);
    double loudest = 0.0, dryLeft = 0.0;
    for (size_t i = 0; i < hit.size(); ++i)
    {
        // The trigger is made from the sum of the inputs, so the silent right channel must carry
        // the very same samples as the left.
        ASSERT_EQ (output[0][i], output[1][i]) << i;
        loudest = std::max (loudest, (double) std::abs (output[0][i]));
        // This adds up the distance from the dry hit. A total near zero would mean that the input
        // itself had come through.
        dryLeft += std::abs ((double) output[0][i] - hit[i]);
    }
    // The trigger peak is taken before the output gain, so the gain of 0.501 has to be applied
    // before comparing.
    EXPECT_NEAR (loudest, f.processor.triggerPeak.read() * std::pow (10.0, -6.0 / 20.0), 1.0e-6);
    EXPECT_GT (loudest, 0.01);
    EXPECT_GT (dryLeft, 10.0);
}

TEST (LumenoProcessor, MonoInputReachesBothOutputs)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    // The layout has to be in place before prepare, which sets the processor up for it.
    ASSERT_TRUE (f.processor.setBusesLayout (harvelin::testsupport::mainBuses (1, 2)));
    f.prepare (48000.0, 256);
    // With the floor at its top the trigger stays silent, so the copying of the input can be
    // checked bit by bit before any sound is added.
    f.set (trigFloorIndex, 1.0f);
    f.process ({ Channel (512, 0.0f), Channel (512, 0.0f) }, 256);

    const auto input = sine (300.0, 48000.0, 4096, 0.25);
    // The second channel is only room for the output. It goes in as zeros, so the tone can get
    // there only by being copied from the left.
    const auto output = f.process ({ input, Channel (4096, 0.0f) }, 256);
    EXPECT_EQ (std::memcmp (output[0].data(), input.data(), input.size() * sizeof (float)), 0);
    EXPECT_EQ (std::memcmp (output[1].data(), input.data(), input.size() * sizeof (float)), 0);

    // A hit adds the thump to both channels and the left and right noise to each.
    f.set (trigFloorIndex, 0.0f);
    // The floor goes back to its lowest setting, so the hit gets through to the trigger.
    const auto hit = kickBurst (24000, 4800, 48000.0);
    const auto hitOutput = f.process ({ hit, Channel (hit.size(), 0.0f) }, 256);
    double difference = 0.0, leftEnergy = 0.0;
    for (size_t i = 0; i < hit.size(); ++i)
    {
        // The dry input and the thump are the same on both sides and cancel here; what is left is
        // the noise.
        difference += std::abs ((double) hitOutput[0][i] - hitOutput[1][i]);
        leftEnergy += std::abs ((double) hitOutput[0][i] - hit[i]);
    }
    EXPECT_GT (leftEnergy, 1.0);
    EXPECT_GT (difference, 0.01); // the noise channels differ at full width
}

TEST (LumenoProcessor, AKickStartsTheThumpThatRisesToTheBaseAndFallsTowardTheDrop)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    const double rate = 48000.0;
    // Blocks of 32 samples let the pitch be read every 0.67 ms, fine enough to follow a rise of a
    // few milliseconds.
    f.prepare (rate, 32);

    // Between hits the tone waits at the drop frequency: (1 - 0.45) (70 - 15) + 15 = 45.25 Hz.
    const double drop = (1.0 - 0.45) * (70.0 - 15.0) + 15.0;
    // Prepare starts the tone at the base of 70 Hz. Silence counts as release, so the pitch glides
    // down by itself, and one second is well beyond the 260 ms this takes.
    f.process ({ Channel (48000, 0.0f), Channel (48000, 0.0f) }, 32);
    EXPECT_NEAR (f.processor.getThumpOscillator().getCurrentFrequency(), drop, 1.0e-3);
    EXPECT_EQ (f.processor.oscillatorPeak.read(), 0.0f);
    // Reading clears the peak, so the check at the end covers the hit only.
    f.processor.noisePeak.read();

    // One hit, traced every 32 samples.
    const int length = 48000;
    const auto hit = kickBurst (length, 0, rate);
    std::vector<float> frequencies;
    Channels output { Channel(), Channel() };
    for (int start = 0; start < length; start += 32)
    {
        // The end iterator is valid only because the length is a multiple of 32: 48000 / 32 = 1500
        // full blocks.
        const Channel block (hit.begin() + start, hit.begin() + start + 32);
        const auto out = f.process ({ block, block }, 32);
        output[0].insert (output[0].end(), out[0].begin(), out[0].end());
        frequencies.push_back (f.processor.getThumpOscillator().getCurrentFrequency());
    }

    const float highest = *std::max_element (frequencies.begin(), frequencies.end());
    EXPECT_GT (highest, 69.0f);
    // The glide may reach the base but not overshoot it; the margin is for float rounding.
    EXPECT_LE (highest, 70.0f + 1.0e-3f);

    // After the hit the pitch falls toward the drop frequency over the 260 ms release.
    const auto peakAt = (size_t) (std::max_element (frequencies.begin(), frequencies.end()) - frequencies.begin());
    // Times become trace positions: 0.4 * 48000 / 32 = 600 entries after the peak, past the
    // release of 390 entries. The middle point lies 150 entries after it, where the pitch must be
    // clear of both ends.
    const size_t afterRelease = peakAt + (size_t) (0.4 * rate / 32);
    // Guards the indexing below in case the highest pitch comes late in the trace.
    ASSERT_LT (afterRelease, frequencies.size());
    const size_t midRelease = peakAt + (size_t) (0.1 * rate / 32);
    EXPECT_LT (frequencies[midRelease], highest - 1.0f);
    EXPECT_GT (frequencies[midRelease], drop + 1.0);
    EXPECT_NEAR (frequencies[afterRelease], drop, 0.5);

    // Both generated sounds were heard, and the output is more than the input.
    EXPECT_GT (f.processor.oscillatorPeak.read(), 0.05f);
    EXPECT_GT (f.processor.noisePeak.read(), 0.01f);
    EXPECT_GT (f.processor.triggerPeak.read(), 0.05f);
    double added = 0.0;
    for (size_t i = 0; i < output[0].size(); ++i)
        added += std::abs ((double) output[0][i] - hit[i]);
    // The sum of distances from the dry hit shows that the generated sounds reach the output and
    // not just their meters.
    EXPECT_GT (added, 10.0);
}

TEST (LumenoProcessor, TheNoiseBurstFollowsTheNoiseEnvelope)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    f.prepare (48000.0, 64);
    // With the thump turned down to -80 dB, the output minus the dry hit is practically the noise
    // alone.
    f.setReal (oscillatorGainIndex, -80.0f);
    f.process ({ Channel (4800, 0.0f), Channel (4800, 0.0f) }, 64);

    const auto hit = kickBurst (24000, 0, 48000.0);
    const auto output = f.process ({ hit, hit }, 64);
    // Early in the hit the noise is loud; 150 ms later (three 50 ms releases after the burst
    // faded) it is far below.
    double early = 0.0, late = 0.0;
    // The early window runs from 10 to 50 ms and the late one from 400 to 500 ms. The dry hit is
    // subtracted sample by sample, so its own tail does not count.
    for (int i = 480; i < 2400; ++i)
        early = std::max (early, std::abs ((double) output[0][(size_t) i] - hit[(size_t) i]));
    for (int i = 19200; i < 24000; ++i)
        late = std::max (late, std::abs ((double) output[0][(size_t) i] - hit[(size_t) i]));
    EXPECT_GT (early, 0.02);
    EXPECT_LT (late, early * 0.05);
}

TEST (LumenoProcessor, UIBlockFifoLengthFollowsTheRate)
{
    struct Case { double rate; int expected; };
    // At 48 kHz, 48000 * 1024 / 44100 = 1114.6 is cut to 1114. Rates under 44100 count as 44100
    // and give 1024; 192 kHz would give 4458 and is capped at 4096.
    const Case cases[] = { { 22050.0, 1024 }, { 44100.0, 1024 }, { 48000.0, 1114 }, { 96000.0, 2229 },
                           { 176400.0, 4096 }, { 192000.0, 4096 }, { 384000.0, 4096 }, { 1234.5678, 1024 } };
    TemporaryFolder temporary;
    LumenoAudioProcessor processor (temporary.folder);
    EXPECT_EQ (processor.getProcessingSampleRate(), 0.0);
    for (const auto& c : cases)
    {
        // One processor is prepared again for each rate, so a length kept from the previous rate
        // would fail.
        processor.prepareToPlay (c.rate, 512);
        const double processing = std::max (44100.0, c.rate);
        EXPECT_EQ (processor.getProcessingSampleRate(), processing);
        EXPECT_EQ (processor.getUIBlockFifo().getBlockLength(), std::min ((int) (processing * 1024.0 / 44100.0), 4096)) << c.rate;
        // The literal pins the result without relying on the formula in the line above.
        EXPECT_EQ (processor.getUIBlockFifo().getBlockLength(), c.expected) << c.rate;
    }
}

TEST (LumenoProcessor, HostRatesBelow44100AreProcessedAt44100)
{
    // Every design then uses 44.1 kHz: a 22.05 kHz host gets exactly what a 44.1 kHz one gets.
    TemporaryFolder temporary;
    Channels outputs[2];
    const double rates[2] = { 22050.0, 44100.0 };
    for (int k = 0; k < 2; ++k)
    {
        ProcessorFixture f (temporary.folder);
        // Both runs need the same noise; with different seeds the outputs could not be equal.
        f.processor.getNoiseBurstForTesting().setSeed (99);
        f.prepare (rates[k], 256);
        // The hit is made for 44.1 kHz in both runs, so the two processors get identical samples
        // whatever rate the host reports.
        const auto hit = kickBurst (8000, 500, 44100.0);
        outputs[k] = f.process ({ hit, hit }, 256);
    }
    EXPECT_EQ (outputs[0], outputs[1]);
}

TEST (LumenoProcessor, UIBlockFifoCarriesTheInputTimesTwoAndAHalf)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    f.prepare (48000.0, 512);
    // Two different noises, so a block built from one channel alone would not match.
    const Channels input { noise (2048, 0.3f, 1u), noise (2048, 0.3f, 2u) };
    f.process (input, 512);

    auto& fifo = f.processor.getUIBlockFifo();
    // 2048 samples fill one block of 1114; the other 934 are not enough for a second.
    ASSERT_EQ (fifo.getNumReady(), 1);
    std::vector<float> block (1114);
    ASSERT_EQ (fifo.pull (block.data(), (int) block.size()), 1114);
    // The expected value is exact, so the order of the float operations matters as well as the
    // factor. It is built from the input and not from the processed block.
    for (size_t i = 0; i < block.size(); ++i)
        ASSERT_EQ (block[i], (input[0][i] + input[1][i]) * 0.5f * 2.5f) << i;
}

TEST (LumenoProcessor, ReportsPeaksOfInputAndOutputPower)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    f.prepare (48000.0, 480);
    f.set (trigFloorIndex, 1.0f);
    f.process ({ Channel (480, 0.0f), Channel (480, 0.0f) }, 480);
    // Clears the peak of the settling block before the tone is measured.
    f.processor.outputPowerPeak.read();

    const double a = 0.25;
    f.process ({ sine (1000.0, 48000.0, 4800, a), sine (1000.0, 48000.0, 4800, a) }, 480);
    // The meter sees the sum of the channels times 0.707: 2 * 0.25 * 0.707 = 0.3535. The output
    // meter holds the square of the same sum, 0.125, because at full floor the output equals the
    // input.
    EXPECT_NEAR (f.processor.inputPeak.read(), 2.0 * a * 0.707, 1.0e-5);
    EXPECT_NEAR (f.processor.outputPowerPeak.read(), std::pow (2.0 * a * 0.707, 2.0), 1.0e-5);
    // The second read shows that reading resets the peak.
    EXPECT_EQ (f.processor.outputPowerPeak.read(), 0.0f);
}

TEST (LumenoProcessor, BeforePrepareAudioPassesThrough)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    // Each channel has its own frequency, so swapped or mixed channels would be noticed.
    const Channels input { sine (100.0, 44100.0, 1000, 0.5), sine (200.0, 44100.0, 1000, 0.5) };
    const auto output = f.process (input, 100);
    EXPECT_EQ (output, input);
}

TEST (LumenoProcessor, NonFiniteInputAndOddBlocksGiveCleanOutput)
{
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    f.prepare (48000.0, 64);
    auto input = Channels { kickBurst (4000, 100, 48000.0), kickBurst (4000, 100, 48000.0) };
    // The bad samples come early, so that anything they leave in a filter or an envelope has the
    // rest of the signal in which to show.
    input[0][200] = std::numeric_limits<float>::quiet_NaN();
    input[1][300] = std::numeric_limits<float>::infinity();
    input[0][400] = -std::numeric_limits<float>::infinity();

    // One processor takes all the passes, so state spoiled in one would carry into the next. 4000
    // is far above the 64 samples it was prepared for.
    for (const int block : { 1, 7, 64, 4000 })
    {
        const auto output = f.process (input, block);
        // Each sample must be zero or a normal float: neither infinite, nor NaN, nor so small that
        // it is stored as a denormal.
        for (const auto& channel : output)
            for (float x : channel)
                ASSERT_TRUE (std::isfinite (x) && (x == 0.0f || std::abs (x) >= std::numeric_limits<float>::min()));
    }

    // A host handing over non-finite parameter values does no harm either.
    for (const int index : { (int) trigFrequencyIndex, (int) oscillatorFrequencyIndex, (int) noiseHighCutIndex, (int) outputGainIndex })
        f.processor.getParameterAt (index).setValue (std::numeric_limits<float>::quiet_NaN());
    const auto output = f.process (input, 64);
    for (const auto& channel : output)
        for (float x : channel)
            ASSERT_TRUE (std::isfinite (x));

    // Two channels without samples. There is nothing to compare; the call only has to return.
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    f.processor.processBlock (empty, midi);
}

TEST (LumenoProcessor, NonFiniteParameterValuesBeforePrepareTakeTheDefaults)
{
    // The thump is prepared at the default 70 Hz with the default 5 ms and 260 ms envelope, not
    // at a NaN pitch (which would play a click of DC for a whole release instead of a tone).
    TemporaryFolder temporary;
    ProcessorFixture f (temporary.folder);
    for (const int index : { (int) oscillatorFrequencyIndex, (int) oscillatorAttackIndex, (int) oscillatorReleaseIndex })
        f.processor.getParameterAt (index).setValue (std::numeric_limits<float>::quiet_NaN());
    // The values above were set before this call, so it reads them directly, with no earlier valid
    // setting to fall back on.
    f.prepare (48000.0, 256);
    EXPECT_EQ (f.processor.getThumpOscillator().getCurrentFrequency(), 70.0f);
    EXPECT_EQ (f.processor.getOscillatorEnvelope().getAttackTime(), 5.0f);
    EXPECT_EQ (f.processor.getOscillatorEnvelope().getReleaseTime(), 260.0f);
    // 260 ms at 48 kHz is 12480 samples, and the coefficient is e^(-1/12480).
    EXPECT_NEAR (f.processor.getOscillatorEnvelope().getReleaseCoefficient(), std::exp (-1.0 / (0.260 * 48000.0)), 1.0e-7);

    const auto hit = kickBurst (9600, 0, 48000.0);
    const auto output = f.process ({ hit, hit }, 256);
    for (const auto& channel : output)
        for (float x : channel)
            ASSERT_TRUE (std::isfinite (x));
}
} // namespace
} // namespace lumeno
