// What Zentor does to audio: latency, the band split at ratio 1, bypass and mute, the limiter's
// ceiling and the empty-band rule.
#include "ZentorTestSupport.h"

#include <gtest/gtest.h>

namespace zentor::test
{
namespace
{
// Settings under which no band reduces gain: ratios 1, all gains 1 (normalised 0.5).
void setUnityGains (ZentorAudioProcessor& processor)
{
    // The ratio is 20·v² + 1, so 0 gives exactly 1. The thresholds can stay as they are, since at
    // ratio 1 they have no effect.
    for (int p : { lowRatio, midRatio, highRatio })
        setParameter (processor, p, 0.0f);
    for (int p : { inputGain, outputGain, lowMakeup, midMakeup, highMakeup })
        setParameter (processor, p, 0.5f);
}

// The engine's look-ahead delay at rate fs: ceil(trunc(fs) · 0.02) samples.
int lookaheadDelayAt (double fs)
{
    // The fraction of the rate is dropped before the product is rounded up: 44100 gives 882, and
    // 1234.5678 becomes 1234, then 24.68, then 25.
    return (int) std::ceil (std::trunc (fs) * 0.02);
}

// Compares with exactly zero, so it finds the onset only if nothing at all precedes it. Returns -1
// for a channel that is all zero.
int firstNonZero (const juce::AudioBuffer<float>& buffer, int channel)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        if (buffer.getSample (channel, i) != 0.0f)
            return i;
    return -1;
}
} // namespace

//==============================================================================
struct LatencyCase
{
    double rate;
    // Normalised parameter values rather than flags, so that cases can sit right at the switching
    // point of 0.5.
    float lookahead, limiter;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LatencyCase. Without it a failing case would be printed as raw bytes.
void PrintTo (const LatencyCase& c, std::ostream* os)
{
    *os << c.rate << " Hz, look-ahead " << c.lookahead << ", limiter " << c.limiter;
}

class ZentorLatency : public testing::TestWithParam<LatencyCase>
{
};

TEST_P (ZentorLatency, ReportedLatencyIsTheMeasuredDelayAndTheOutputIsTheBandSum)
{
    const auto c = GetParam();
    auto processor = makeProcessor (c.rate, 512);
    setUnityGains (*processor);
    setParameter (*processor, lookaheadOnOff, c.lookahead);
    setParameter (*processor, limiterOnOff, c.limiter);
    processor->prepareToPlay (c.rate, 512);

    const bool lookaheadOn = c.lookahead >= 0.5f, limiterOn = c.limiter >= 0.5f;
    const int expected = lookaheadOn ? lookaheadDelayAt (c.rate) * (limiterOn ? 2 : 1) : 0;
    ASSERT_EQ (processor->getLatencySamples(), expected);
    processSilence (*processor, 1024, 512); // ramps settle on silence: filter states stay zero

    // An impulse: the first sound comes out exactly the reported latency later.
    const int length = expected + 6000;
    std::vector<float> impulse ((size_t) length, 0.0f);
    impulse[0] = 0.25f;
    auto response = bufferOf ({ impulse, impulse });
    processInBlocks (*processor, response, 512);
    EXPECT_EQ (firstNonZero (response, 0), expected);
    EXPECT_EQ (firstNonZero (response, 1), expected);

    // Noise: the output is the band sum through the peaking filters, delayed by the latency.
    processor->reset();
    const auto input = noise (length, 0.2f, 21);
    auto output = bufferOf ({ input, input });
    processInBlocks (*processor, output, 512);

    const bool allBands[3] = { true, true, true };
    const auto model = bandSumModel (input, c.rate, splitHzFor (0.25f), splitHzFor (0.65f), allBands);
    double worst = 0.0, peak = 0.0;
    for (int n = 0; n < length; ++n)
    {
        const double expectedSample = n < expected ? 0.0 : model[(size_t) (n - expected)];
        worst = std::max (worst, std::abs (output.getSample (0, n) - expectedSample));
        worst = std::max (worst, std::abs (output.getSample (1, n) - expectedSample));
        peak = std::max (peak, std::abs (expectedSample));
    }
    // The correction filters run in single precision: agreement to −74 dB of the peak.
    EXPECT_LT (worst, 2.0e-4 * peak) << "peak " << peak;
    EXPECT_GT (peak, 0.1);
}

INSTANTIATE_TEST_SUITE_P (ZentorRatesAndSwitches, ZentorLatency,
                          testing::Values (LatencyCase { 44100.0, 1.0f, 1.0f }, LatencyCase { 44100.0, 1.0f, 0.0f },
                                           LatencyCase { 44100.0, 0.0f, 1.0f }, LatencyCase { 44100.0, 0.0f, 0.0f },
                                           LatencyCase { 44100.0, 0.5f, 0.5f }, LatencyCase { 44100.0, 0.499f, 1.0f },
                                           LatencyCase { 48000.0, 1.0f, 1.0f }, LatencyCase { 48000.0, 1.0f, 0.0f },
                                           LatencyCase { 48000.0, 0.0f, 1.0f }, LatencyCase { 48000.0, 0.0f, 0.0f },
                                           LatencyCase { 96000.0, 1.0f, 1.0f }, LatencyCase { 96000.0, 1.0f, 0.0f },
                                           LatencyCase { 96000.0, 0.0f, 1.0f }, LatencyCase { 96000.0, 0.0f, 0.0f },
                                           // Low rates run as they are: every delay follows the host's rate.
                                           LatencyCase { 8000.0, 1.0f, 1.0f }, LatencyCase { 8000.0, 1.0f, 0.0f },
                                           LatencyCase { 11025.0, 1.0f, 1.0f }, LatencyCase { 16000.0, 1.0f, 1.0f },
                                           LatencyCase { 16000.0, 0.0f, 0.0f }, LatencyCase { 22050.0, 1.0f, 1.0f }),
                          [] (const testing::TestParamInfo<LatencyCase>& caseInfo)
                          {
                              auto switchName = [] (float v) { return v == 0.5f ? std::string ("Half") : v >= 0.5f ? std::string ("On") : std::string ("Off"); };
                              return std::to_string ((int) caseInfo.param.rate) + "_Lookahead" + switchName (caseInfo.param.lookahead)
                                     + "_Limiter" + switchName (caseInfo.param.limiter)
                                     + (caseInfo.param.lookahead == 0.499f ? "JustBelowHalf" : "");
                          });

TEST (ZentorLatencyChanges, BlockAfterASwitchReportsTheNewLatencyFromTheMessageThread)
{
    auto processor = makeProcessor (44100.0, 256);
    // Both switches are on by default: 2 · 882.
    ASSERT_EQ (processor->getLatencySamples(), 1764);

    setParameter (*processor, limiterOnOff, 0.0f);
    // The engine picks up the switch while processing this block. publishLatency then passes the
    // new figure on to what the host reads, so the order of the two calls matters.
    processSilence (*processor, 256, 256);
    processor->publishLatency();
    EXPECT_EQ (processor->getLatencySamples(), 882);

    setParameter (*processor, lookaheadOnOff, 0.0f);
    processSilence (*processor, 256, 256);
    processor->publishLatency();
    EXPECT_EQ (processor->getLatencySamples(), 0);

    // Both switches change before the same block, so the latency goes from 0 to 1764 in one step.
    setParameter (*processor, lookaheadOnOff, 1.0f);
    setParameter (*processor, limiterOnOff, 1.0f);
    processSilence (*processor, 256, 256);
    processor->publishLatency();
    EXPECT_EQ (processor->getLatencySamples(), 1764);
}

//==============================================================================
struct BandCase
{
    const char* name;
    // Index 0 is the low band, 1 the mid and 2 the high, the order in which the test adds b to the
    // low band's parameter index.
    bool muted[3];
    bool bypassed[3];
};

void PrintTo (const BandCase& c, std::ostream* os)
{
    *os << c.name;
}

class ZentorBandSwitches : public testing::TestWithParam<BandCase>
{
};

// Bypassed bands keep their compressor's delay (so they stay aligned) without its gain; muted
// bands drop out of the sum.
TEST_P (ZentorBandSwitches, OutputIsTheSumOfTheBandsThatPlay)
{
    const auto c = GetParam();
    const double rate = 48000.0;
    auto processor = makeProcessor (rate, 256);
    setUnityGains (*processor);
    for (int b = 0; b < 3; ++b)
    {
        setParameter (*processor, lowMuteOnOff + b, c.muted[b] ? 0.5f : 0.0f);
        setParameter (*processor, lowBypass + b, c.bypassed[b] ? 0.5f : 0.0f);
        // A bypassed band would compress hard if it were not bypassed.
        if (c.bypassed[b])
        {
            setParameter (*processor, lowRatio + b, 1.0f);
            setParameter (*processor, lowThreshold + b, 0.0f);
        }
    }
    processSilence (*processor, 1024, 512);

    const int latency = processor->getLatencySamples();
    const int length = latency + 5000;
    const auto input = noise (length, 0.2f, 33);
    auto output = bufferOf ({ input, input });
    processInBlocks (*processor, output, 256);

    const bool plays[3] = { ! c.muted[0], ! c.muted[1], ! c.muted[2] };
    const auto model = bandSumModel (input, rate, splitHzFor (0.25f), splitHzFor (0.65f), plays);
    double worst = 0.0, peak = 0.0;
    for (int n = 0; n < length; ++n)
    {
        const double expectedSample = n < latency ? 0.0 : model[(size_t) (n - latency)];
        worst = std::max (worst, std::abs (output.getSample (0, n) - expectedSample));
        peak = std::max (peak, std::abs (expectedSample));
    }
    EXPECT_LE (worst, 2.0e-4 * peak) << "peak " << peak;

    auto& engine = processor->getEngine();
    for (int b = 0; b < 3; ++b)
    {
        if (c.bypassed[b])
        {
            EXPECT_EQ (engine.takeGainReduction (b), 0.0f) << b;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (ZentorMuteAndBypass, ZentorBandSwitches,
                          testing::Values (BandCase { "AllBypassed", { false, false, false }, { true, true, true } },
                                           BandCase { "LowMuted", { true, false, false }, { false, false, false } },
                                           BandCase { "MidMutedHighBypassed", { false, true, false }, { false, false, true } },
                                           BandCase { "AllMuted", { true, true, true }, { false, false, false } }),
                          [] (const testing::TestParamInfo<BandCase>& caseInfo) { return std::string (caseInfo.param.name); });

//==============================================================================
TEST (ZentorLimiter, FullScaleInputWithRaisedGainStaysWithinTheCeiling)
{
    const double rate = 48000.0;
    const int length = 24000;
    std::vector<float> sine ((size_t) length), square ((size_t) length);
    for (int n = 0; n < length; ++n)
    {
        sine[(size_t) n] = (float) std::sin (2.0 * pi * 997.0 * n / rate);
        square[(size_t) n] = (n / 40) % 2 == 0 ? 1.0f : -1.0f;
    }
    const auto full = noise (length, 1.0f, 8);

    for (const std::vector<float>* signal : std::initializer_list<const std::vector<float>*> { &sine, &square, &full })
    {
        auto processor = makeProcessor (rate, 256);
        setParameter (*processor, inputGain, 1.0f);  // +12 dB
        setParameter (*processor, outputGain, 1.0f); // +12 dB
        for (int p : { lowMakeup, midMakeup, highMakeup })
            setParameter (*processor, p, 1.0f);

        auto buffer = bufferOf ({ *signal, *signal });
        processInBlocks (*processor, buffer, 256);
        float peak = 0.0f;
        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < length; ++n)
            {
                ASSERT_LE (std::abs (buffer.getSample (c, n)), 1.0f);
                peak = std::max (peak, std::abs (buffer.getSample (c, n)));
            }
        EXPECT_GT (peak, 0.9f); // the ceiling is reached: the signal is loud, not lost
    }
}

//==============================================================================
TEST (ZentorEmptyBand, LowSplitAtOrAboveMidSplitSilencesTheInput)
{
    const double rate = 44100.0;
    auto withNoise = makeProcessor (rate, 256);
    auto withSilence = makeProcessor (rate, 256);
    for (auto* p : { withNoise.get(), withSilence.get() })
    {
        setParameter (*p, lowFreqSplit, 0.6f);
        setParameter (*p, midFreqSplit, 0.6f);
    }

    // Both get the same audio while the splits ramp into the empty state.
    auto start = bufferOf ({ noise (1024, 0.5f, 1), noise (1024, 0.5f, 2) });
    auto startCopy = start;
    processInBlocks (*withNoise, start, 256);
    processInBlocks (*withSilence, startCopy, 256);
    ASSERT_TRUE (withNoise->getEngine().hasEmptyBand());

    // From then on the input is cleared: noise in gives exactly what silence in gives.
    auto loud = bufferOf ({ noise (8192, 0.9f, 3), noise (8192, 0.9f, 4) });
    juce::AudioBuffer<float> quiet (2, 8192);
    quiet.clear();
    processInBlocks (*withNoise, loud, 256);
    processInBlocks (*withSilence, quiet, 256);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < 8192; ++n)
            ASSERT_EQ (loud.getSample (c, n), quiet.getSample (c, n)) << c << " " << n;
    EXPECT_LT (loud.getMagnitude (0, 4096, 4096), 1.0e-3f);
}
} // namespace zentor::test

//==============================================================================
namespace zentor::test
{
namespace
{
// Processes signal in place in blocks of blockSize; the blocks from bypassFrom (inclusive) to
// bypassTo (exclusive), in samples, go through the host's bypassed call.
void processWithBypass (ZentorAudioProcessor& processor, juce::AudioBuffer<float>& signal, int blockSize,
                        int bypassFrom, int bypassTo)
{
    using harvelin::testsupport::HostCall;
    harvelin::testsupport::forEachBlock (signal, blockSize, [&] (juce::AudioBuffer<float>& block, int start)
    {
        harvelin::testsupport::hostCallback (processor, block,
                                             start >= bypassFrom && start < bypassTo ? HostCall::bypass : HostCall::process);
    });
}

struct BypassCase
{
    double rate;
    float lookahead, limiter;
    bool mono;
};
} // namespace

// A host's bypass keeps the latency the plug-in reports, so the bypassed track stays in time
// with the others: the output is the input, delayed by exactly the reported latency.
TEST (ZentorHostBypass, BypassedOutputIsTheInputDelayedByTheReportedLatency)
{
    const BypassCase cases[] = { { 44100.0, 1.0f, 1.0f, false }, { 44100.0, 1.0f, 0.0f, false },
                                 { 44100.0, 0.0f, 1.0f, false }, { 96000.0, 1.0f, 1.0f, false },
                                 { 48000.0, 1.0f, 1.0f, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, look-ahead " << c.lookahead << ", limiter " << c.limiter
                                         << (c.mono ? ", mono" : ""));
        auto processor = makeProcessor (c.rate, 256, c.mono ? 1 : 2);
        setParameter (*processor, lookaheadOnOff, c.lookahead);
        setParameter (*processor, limiterOnOff, c.limiter);
        processor->prepareToPlay (c.rate, 256);
        const int latency = processor->getLatencySamples();
        const int expectedLatency = c.lookahead >= 0.5f ? lookaheadDelayAt (c.rate) * (c.limiter >= 0.5f ? 2 : 1) : 0;
        ASSERT_EQ (latency, expectedLatency);

        // Processed first, then bypassed from sample 4096 on.
        const int channels = c.mono ? 1 : 2;
        const int length = 4096 + 8192;
        const auto left = noise (length, 0.5f, 61), right = noise (length, 0.5f, 62);
        juce::AudioBuffer<float> buffer (channels, length);
        buffer.copyFrom (0, 0, left.data(), length);
        if (channels > 1)
            buffer.copyFrom (1, 0, right.data(), length);
        processWithBypass (*processor, buffer, 256, 4096, length);

        // Once the bypass has faded in.
        for (int n = 4096 + harvelin::plugin::shortFadeSamples (c.rate); n < length; ++n)
        {
            ASSERT_EQ (buffer.getSample (0, n), left[(size_t) (n - latency)]) << n;
            if (channels > 1)
            {
                ASSERT_EQ (buffer.getSample (1, n), right[(size_t) (n - latency)]) << n;
            }
        }
    }
}

// The compressor carries on while bypassed, so coming back from a bypass sounds exactly as if
// the plug-in had never been bypassed (once the bypass has faded out): no stale audio from before
// the bypass is replayed.
TEST (ZentorHostBypass, LeavingTheBypassContinuesAsIfNeverBypassed)
{
    auto bypassed = makeProcessor (44100.0, 256);
    auto neverBypassed = makeProcessor (44100.0, 256);
    const int length = 16384;
    auto a = bufferOf ({ noise (length, 0.8f, 71), noise (length, 0.8f, 72) });
    auto b = a;
    processWithBypass (*bypassed, a, 256, 2048, 8192);
    processWithBypass (*neverBypassed, b, 256, length, length);
    for (int c = 0; c < 2; ++c)
        for (int n = 8192 + harvelin::plugin::shortFadeSamples (44100.0); n < length; ++n)
            ASSERT_EQ (a.getSample (c, n), b.getSample (c, n)) << c << " " << n;
    EXPECT_GT (a.getMagnitude (0, 8192, length - 8192), 0.1f);
}

TEST (ZentorHostBypass, BypassedBlocksAreSafeOnOddInput)
{
    auto processor = makeProcessor (48000.0, 64, 1);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> noSamples (1, 0), noChannels (0, 64);
    processor->processBlockBypassed (noSamples, midi);
    processor->processBlockBypassed (noChannels, midi);

    // Channels beyond the layout are cleared; non-finite input comes out as silence.
    juce::AudioBuffer<float> buffer (3, 64);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (c, i, std::numeric_limits<float>::quiet_NaN());
    for (int block = 0; block < 40; ++block)
    {
        processor->processBlockBypassed (buffer, midi);
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ (buffer.getSample (c, i), 0.0f) << block << " " << c << " " << i;
        for (int i = 0; i < 64; ++i)
            buffer.setSample (0, i, std::numeric_limits<float>::infinity());
    }
}
} // namespace zentor::test
