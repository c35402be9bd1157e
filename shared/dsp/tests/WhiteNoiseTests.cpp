#include <dsp/WhiteNoise.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace harvelin::dsp
{
namespace
{
/** Marsaglia's xorshift128 from its published seeds, mapped as the noise source maps it. */
struct ReferenceXorShift128
{
    std::uint32_t x = 123456789u, y = 362436069u, z = 521288629u, w = 88675123u;

    float next()
    {
        const std::uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        // In float, step by step: the low 24 bits, doubled, divided by 16777215, minus 1.
        const float low24 = static_cast<float> (w & 0xFFFFFFu);
        const float doubled = low24 * 2.0f;
        const float scaled = doubled / 16777215.0f;
        return scaled - 1.0f;
    }
};

// Must run first in its process: the sequence is never reseeded.
TEST (WhiteNoise, FirstValuesFollowFromThePublishedSeeds)
{
    // The generator's first four words w, as published for these seeds.
    const std::uint32_t firstWords[] = { 3701687786u, 458299110u, 2500872618u, 3633119408u };
    ReferenceXorShift128 reference;
    for (std::uint32_t w : firstWords)
    {
        const float expected = static_cast<float> (w & 0xFFFFFFu) * 2.0f / 16777215.0f - 1.0f;
        ASSERT_EQ (reference.next(), expected);
        ASSERT_EQ (nextWhiteNoise(), expected);
    }
    for (int i = 4; i < 1000; ++i)
        ASSERT_EQ (nextWhiteNoise(), reference.next()) << "value " << i;
}

TEST (WhiteNoise, StaysWithinMinusOneToOne)
{
    float lo = 0.0f, hi = 0.0f;
    double sum = 0.0;
    constexpr int count = 200000;
    for (int i = 0; i < count; ++i)
    {
        const float v = nextWhiteNoise();
        lo = std::min (lo, v);
        hi = std::max (hi, v);
        sum += v;
    }
    EXPECT_GE (lo, -1.0f);
    EXPECT_LE (hi, 1.0f);
    EXPECT_LT (lo, -0.999f);
    EXPECT_GT (hi, 0.999f);
    EXPECT_NEAR (sum / count, 0.0, 0.01);
}

TEST (WhiteNoise, ConcurrentCallersEachTakeWholeSteps)
{
    // Find where the shared sequence stands, from four consecutive values.
    float probe[4];
    for (auto& p : probe)
        p = nextWhiteNoise();

    ReferenceXorShift128 reference;
    std::vector<float> history;
    for (int i = 0; i < 2000000; ++i)
    {
        history.push_back (reference.next());
        const auto n = history.size();
        if (n >= 4 && std::equal (probe, probe + 4, history.end() - 4))
            break;
    }
    ASSERT_TRUE (history.size() >= 4 && std::equal (probe, probe + 4, history.end() - 4));

    // Four threads draw at once. Whole steps are neither lost nor torn, so together they take
    // exactly the next values of the sequence, in some interleaving.
    constexpr int threads = 4, perThread = 50000;
    std::vector<std::vector<float>> drawn (threads, std::vector<float> (perThread));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back ([&drawn, t] { for (auto& v : drawn[static_cast<size_t> (t)]) v = nextWhiteNoise(); });
    for (auto& w : workers)
        w.join();

    std::vector<float> all, expected;
    for (const auto& d : drawn)
        all.insert (all.end(), d.begin(), d.end());
    for (int i = 0; i < threads * perThread; ++i)
        expected.push_back (reference.next());
    std::sort (all.begin(), all.end());
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (all, expected);
}

} // namespace
} // namespace harvelin::dsp
