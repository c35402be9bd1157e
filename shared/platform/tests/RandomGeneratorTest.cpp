#include <RandomGenerator.h>

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace
{
using harvelin::platform::RandomGenerator;

TEST (RandomGenerator, ASeedGivesTheTopBitsOfTheSplitMix64Sequence)
{
    // The published SplitMix64 outputs for seed 0 begin 0xe220a8397b1dcdaf, 0x6e789e6aa1b965f4,
    // 0x06c45d188009454f; a draw is each one's top 31 bits.
    struct Case
    {
        std::uint64_t seed;
        std::array<std::uint64_t, 3> outputs;
    };
    const Case cases[] = {
        { 0, { 0xe220a8397b1dcdafull, 0x6e789e6aa1b965f4ull, 0x06c45d188009454full } },
        { 1234567, { 0x599ed017fb08fc85ull, 0x2c73f08458540fa5ull, 0x883ebce5a3f27c77ull } },
    };
    for (const auto& c : cases)
    {
        RandomGenerator random (c.seed);
        for (const auto output : c.outputs)
            EXPECT_EQ (random.next(), static_cast<int> (output >> 33)) << c.seed;

        // Seeding again starts the same sequence over.
        random.seed (c.seed);
        EXPECT_EQ (random.next(), static_cast<int> (c.outputs[0] >> 33));
    }
}

TEST (RandomGenerator, DrawsKeepTheRandContractAndSpreadEvenly)
{
    // Non-negative and at most maximum, like rand(); (r mod 10000) / 10000, the way the editors
    // use a draw, fills each tenth of [0, 1) about equally.
    RandomGenerator random (42);
    std::array<int, 10> tenths {};
    constexpr int draws = 100000;
    for (int i = 0; i < draws; ++i)
    {
        const int r = random.next();
        ASSERT_GE (r, 0);
        ASSERT_LE (r, RandomGenerator::maximum);
        ++tenths[(size_t) ((r % 10000) / 1000)];
    }
    for (const int count : tenths)
        EXPECT_NEAR (count, draws / 10, draws / 100);
}

TEST (RandomGenerator, FreshSeedsDiffer)
{
    std::set<int> firsts;
    for (int i = 0; i < 8; ++i)
        firsts.insert (RandomGenerator::withFreshSeed().next());
    EXPECT_EQ (firsts.size(), 8u);
}
} // namespace
