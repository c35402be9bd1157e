// Marvon's processor under input a host should not send: non-finite and huge samples, block
// sizes from zero to beyond the interleaving buffer, odd rates.
#include "MarvonProcessorFixture.h"

namespace marvon::test
{
TEST (MarvonBadInput, NonFiniteHugeAndSubnormalSamplesAreTakenAsSilence)
{
    auto poisoned = stereoNoise (6000, 30);
    auto clean = poisoned;
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 3.0e35f, -1.0e31f, 1.0e-40f, -1.0e-42f };
    constexpr int numBad = (int) std::size (bad);
    for (int i = 0; i < 6000; i += 97)
    {
        poisoned.setSample (i % 2, i, bad[(i / 97) % numBad]);
        clean.setSample (i % 2, i, 0.0f);
    }

    // The host's bypass passes the input as the engine takes it: the clean signal, bit for bit.
    auto bypassed = poisoned;
    auto bypassing = makeProcessor (48000.0, 512);
    processInBlocks (*bypassing, bypassed, 512, {}, HostCall::bypass);
    EXPECT_TRUE (identical (bypassed, clean));

    auto a = makeProcessor (48000.0, 512);
    auto b = makeProcessor (48000.0, 512);
    processInBlocks (*a, poisoned, 512);
    processInBlocks (*b, clean, 512);
    EXPECT_TRUE (identical (poisoned, clean));
    EXPECT_TRUE (allFinite (poisoned));

    // Samples just below the limit pass through and leave the output finite.
    juce::AudioBuffer<float> loud (2, 2048);
    for (int i = 0; i < 2048; ++i)
        for (int c = 0; c < 2; ++c)
            loud.setSample (c, i, (i & 1) != 0 ? 1.0e30f : -1.0e30f);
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
        juce::AudioBuffer<float> one (single.getArrayOfWritePointers(), 2, i, 1);
        a->processBlock (one, midi);
    }
    processInBlocks (*b, blocks, 512);
    EXPECT_TRUE (identical (single, blocks));

    // No channels at all.
    juce::AudioBuffer<float> none (0, 64);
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
            processor->setCurrentProgram (program);
            auto audio = stereoNoise (2048, 50 + (unsigned) program);
            processInBlocks (*processor, audio, 256);
            EXPECT_TRUE (allFinite (audio)) << "program " << program;
        }
    }
}
} // namespace marvon::test
