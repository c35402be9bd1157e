#include <plugin/PeakHandOff.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
using harvelin::plugin::HeldPeak;
using harvelin::plugin::TakenPeak;

TEST (TakenPeak, EachReadTakesTheLargestValueSinceThePreviousReadAndStartsAgainFromTheFloor)
{
    TakenPeak peak;
    EXPECT_EQ (peak.read(), 0.0f);

    peak.raise (0.25f);
    peak.raise (0.75f);
    peak.raise (0.5f);
    EXPECT_EQ (peak.peek(), 0.75f);
    EXPECT_EQ (peak.read(), 0.75f);
    EXPECT_EQ (peak.read(), 0.0f); // taken
    EXPECT_EQ (peak.peek(), 0.0f);

    peak.raise (0.1f);
    EXPECT_EQ (peak.peek(), 0.1f); // peeking keeps it
    EXPECT_EQ (peak.read(), 0.1f);

    // A set replaces a larger value: a meter whose source stopped shows that at once.
    peak.raise (0.9f);
    peak.set (0.0f);
    EXPECT_EQ (peak.read(), 0.0f);
}

TEST (TakenPeak, RaisesToTheLargestMagnitudeOfABlock)
{
    struct Case { std::vector<float> samples; float held, expected; };
    const Case cases[] = {
        { { 0.1f, -0.6f, 0.3f }, 0.0f, 0.6f },
        { { 0.1f, -0.6f, 0.3f }, 0.8f, 0.8f }, // a larger held value stays
        { { 0.0f, -0.0f }, 0.0f, 0.0f },
        { {}, 0.2f, 0.2f },
    };
    for (const auto& c : cases)
    {
        TakenPeak peak;
        peak.raise (c.held);
        peak.raiseToPeakOf (c.samples.data(), static_cast<int> (c.samples.size()));
        EXPECT_EQ (peak.read(), c.expected) << c.samples.size() << " samples over " << c.held;
    }
}

TEST (HeldPeak, ReadsRepeatTheLastReadingUntilSomethingIsRaised)
{
    constexpr float floor = 1.0e-5f;
    HeldPeak peak (floor);
    EXPECT_EQ (peak.read(), floor); // a new holder reads its floor

    peak.raise (0.5f);
    peak.raise (0.25f);
    EXPECT_EQ (peak.read(), 0.5f);
    EXPECT_EQ (peak.read(), 0.5f); // no block since: held still
    EXPECT_EQ (peak.peek(), floor); // while the holder itself starts again from the floor

    peak.raise (0.0f); // a silent block
    EXPECT_EQ (peak.read(), floor);

    peak.raise (0.125f);
    peak.set (0.0625f);
    EXPECT_EQ (peak.read(), 0.0625f);

    peak.raise (0.75f);
    peak.reset();
    EXPECT_EQ (peak.read(), floor);
    EXPECT_EQ (peak.read(), floor);
}

TEST (TakenPeak, ResetReturnsToTheFloor)
{
    TakenPeak peak (0.001f);
    peak.raise (0.5f);
    peak.reset();
    EXPECT_EQ (peak.peek(), 0.001f);
    EXPECT_EQ (peak.read(), 0.001f);
    peak.raise (0.0005f); // below the floor: nothing to show
    EXPECT_EQ (peak.read(), 0.001f);
}
} // namespace
