// Marvon's memory: delay lines take zeros from the system and write only what is not zero, so an
// instance holds memory for the slots its taps run through, not for the lines' capacity.
#include "MarvonProcessorFixture.h"

#include "dsp/ZeroPageBuffer.h"

#include <cstdint>
#include <fstream>

#if defined(__linux__)
  #include <unistd.h>
#endif

namespace marvon::test
{
namespace
{
constexpr double megabyte = 1024.0 * 1024.0;

// The process's resident memory in bytes, or a negative value where it cannot be read.
double residentBytes()
{
#if defined(__linux__)
    std::ifstream statm ("/proc/self/statm");
    long long total = 0, resident = -1;
    if (statm >> total >> resident)
        return static_cast<double> (resident) * static_cast<double> (sysconf (_SC_PAGESIZE));
#endif
    return -1.0;
}

std::uint32_t bitsOf (float x)
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}
} // namespace

TEST (MarvonMemory, ZeroingTheFrontClearsEveryBitAndNothingBeyond)
{
    ZeroPageBuffer buffer (5000);
    ASSERT_EQ (buffer.size(), 5000u);
    for (size_t i = 0; i < buffer.size(); ++i)
        ASSERT_EQ (bitsOf (buffer[i]), 0u) << i;

    // Values on both sides of a page boundary and at the ends, a negative zero and a subnormal.
    struct Case
    {
        size_t index;
        float value;
    };
    const Case cases[] = { { 0, 1.0f }, { 1023, -0.0f }, { 1024, 1.0e-40f }, { 3999, -3.5f }, { 4000, 2.0f }, { 4999, 7.0f } };
    for (const auto& c : cases)
        buffer[c.index] = c.value;

    buffer.zeroFront (4000);
    for (size_t i = 0; i < 4000; ++i)
        ASSERT_EQ (bitsOf (buffer[i]), 0u) << i;
    EXPECT_EQ (buffer[4000], 2.0f);
    EXPECT_EQ (buffer[4999], 7.0f);

    buffer.zeroFront (1u << 20); // held at the size
    EXPECT_EQ (bitsOf (buffer[4999]), 0u);

    // Moving hands the floats over; an empty buffer has nothing to zero.
    buffer[10] = 5.0f;
    ZeroPageBuffer moved (std::move (buffer));
    EXPECT_EQ (moved.size(), 5000u);
    EXPECT_EQ (moved[10], 5.0f);
    EXPECT_EQ (buffer.size(), 0u);
    EXPECT_EQ (buffer.data(), nullptr);
    ZeroPageBuffer empty (0);
    empty.zeroFront (100);
    EXPECT_EQ (empty.data(), nullptr);
}

TEST (MarvonMemory, PagesThatWereNeverWrittenTakeNoMemory)
{
    if (residentBytes() < 0.0)
        GTEST_SKIP() << "resident memory cannot be read here";

    constexpr size_t floats = 16u << 20; // 64 MB
    const double start = residentBytes();
    ZeroPageBuffer buffer (floats);
    buffer.zeroFront (floats); // reads every page, writes none
    const double afterZeroing = residentBytes();
    EXPECT_LT (afterZeroing - start, 8.0 * megabyte);

    // Writing a quarter of it makes that quarter resident.
    for (size_t i = 0; i < floats / 4; i += 512)
        buffer[i] = 1.0f;
    EXPECT_GT (residentBytes() - afterZeroing, 12.0 * megabyte);
}

TEST (MarvonMemory, AnInstanceHoldsMemoryForTheTapsItRunsNotForTheirCapacity)
{
    if (residentBytes() < 0.0)
        GTEST_SKIP() << "resident memory cannot be read here";

    // The first instance builds what every instance shares (the LFO tables, the programs).
    auto first = std::make_unique<MarvonAudioProcessor>();
    const double start = residentBytes();

    // At their capacities an instance's delay lines hold more than 13 MB at 44.1 kHz.
    constexpr int count = 20;
    std::vector<std::unique_ptr<MarvonAudioProcessor>> instances;
    for (int i = 0; i < count; ++i)
        instances.push_back (std::make_unique<MarvonAudioProcessor>());
    EXPECT_LT ((residentBytes() - start) / count, 2.0 * megabyte);

    // A second of "Small Complex Room" at 48 kHz: its 36 taps run through about half a megabyte.
    const auto source = stereoNoise (48000, 5);
    juce::AudioBuffer<float> audio (2, 48000);
    for (auto& instance : instances)
    {
        instance->setRateAndBufferSizeDetails (48000.0, 512);
        instance->prepareToPlay (48000.0, 512);
        audio.makeCopyOf (source, true);
        processInBlocks (*instance, audio, 512);
    }
    EXPECT_LT ((residentBytes() - start) / count, 4.0 * megabyte);
}
} // namespace marvon::test
