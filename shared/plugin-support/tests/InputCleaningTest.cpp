/*
 * Runs one table of samples through the single-sample and the block form of the input cleaning and
 * compares the results as bit patterns. The single-sample form is checked with and without
 * denormals flushed, the block form at four alignments.
 */
#include <plugin/InputCleaning.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using harvelin::plugin::cleanInputSample;

// Comparing bits tells -0 from +0, which compare equal as floats, and is not affected by a mode
// that reads subnormals as zero.
std::uint32_t bitsOf (float x)
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}

float fromBits (std::uint32_t bits)
{
    float x;
    std::memcpy (&x, &bits, sizeof (x));
    return x;
}

struct Case
{
    const char* what;
    float in;
    bool kept; // false: comes out as +0
};

// Both sides of each boundary are listed: the smallest normal number is kept and its lower
// neighbour zeroed, 1.0e30f is kept and its upper neighbour zeroed. A new case here reaches both
// tests that use the table.
std::vector<Case> cases()
{
    using limits = std::numeric_limits<float>;
    return {
        { "zero", 0.0f, true },
        { "negative zero keeps its sign", -0.0f, true },
        { "full scale", 1.0f, true },
        { "a quiet sample", -1.0e-20f, true },
        { "the smallest normal number", limits::min(), true },
        { "the smallest normal number, negative", -limits::min(), true },
        { "the largest subnormal number", std::nextafter (limits::min(), 0.0f), false },
        { "half the smallest normal number", limits::min() / 2.0f, false },
        { "the smallest subnormal number", limits::denorm_min(), false },
        { "a negative subnormal number", -limits::denorm_min(), false },
        { "the input limit", 1.0e30f, true },
        { "the input limit, negative", -1.0e30f, true },
        { "just beyond the input limit", std::nextafter (1.0e30f, limits::infinity()), false },
        { "just beyond the input limit, negative", -std::nextafter (1.0e30f, limits::infinity()), false },
        { "1e35", 1.0e35f, false },
        { "the largest float", limits::max(), false },
        { "infinity", limits::infinity(), false },
        { "minus infinity", -limits::infinity(), false },
        { "a quiet NaN", limits::quiet_NaN(), false },
        { "a signalling NaN", limits::signaling_NaN(), false },
        { "a negative NaN", fromBits (0xffc00001u), false },
    };
}

TEST (InputCleaning, ZeroesNonFiniteSubnormalAndHugeSamplesAndKeepsTheRestBitForBit)
{
    // The audio thread runs with denormals flushed (and read as zero); the rule must hold there
    // as well as in IEEE mode.
    for (const bool flushed : { false, true })
    {
        // Held by pointer so that the mode lasts for the whole pass when wanted; leaving the loop
        // body destroys it and restores the previous mode.
        std::unique_ptr<juce::ScopedNoDenormals> noDenormals;
        if (flushed)
            noDenormals = std::make_unique<juce::ScopedNoDenormals>();

        for (const auto& c : cases())
        {
            SCOPED_TRACE (testing::Message() << c.what << (flushed ? ", denormals flushed" : ""));
            // A dropped sample must be exactly +0: a negative subnormal that came out as -0 would
            // have the bits 0x80000000 and fail.
            EXPECT_EQ (bitsOf (cleanInputSample (c.in)), c.kept ? bitsOf (c.in) : 0u);
        }
    }
}

TEST (InputCleaning, TheLimitIsTheFloatNearestTenToTheThirty)
{
    // The limit exists as a float and as a bit pattern; changing one without the other fails here.
    EXPECT_EQ (harvelin::plugin::detail::largestInputBits, bitsOf (harvelin::plugin::largestInputMagnitude));
    EXPECT_EQ (harvelin::plugin::largestInputMagnitude, 1.0e30f);
}

TEST (InputCleaning, CleansABlockInPlace)
{
    // Blocks are cleaned four samples at a time with a scalar tail: every case is tried in every
    // lane and in the tail, by shifting the block's start.
    for (int shift = 0; shift < 4; ++shift)
    {
        // The 0.5 padding is an ordinary sample that must survive. Case n sits at index n + shift,
        // so case 0 takes indices 0 to 3 over the four passes and meets each lane once.
        std::vector<float> block (static_cast<size_t> (shift), 0.5f), expected (static_cast<size_t> (shift), 0.5f);
        for (const auto& c : cases())
        {
            block.push_back (c.in);
            expected.push_back (c.kept ? c.in : 0.0f);
        }
        harvelin::plugin::cleanInputSamples (block.data(), static_cast<int> (block.size()));
        for (size_t i = 0; i < block.size(); ++i)
            EXPECT_EQ (bitsOf (block[i]), bitsOf (expected[i])) << "shift " << shift << ", sample " << i;
    }
}
} // namespace
