/*
 * Checks the 200 ms refusal window against a fake clock: each test sets the shared now, which the
 * guard reads through fakeClock, so no test has to wait.
 */
#include <plugin/ProgramChangeGuard.h>

#include <gtest/gtest.h>

namespace
{
using harvelin::plugin::ProgramChangeGuard;

juce::uint32 now = 0;
juce::uint32 fakeClock() { return now; }

TEST (ProgramChangeGuard, RefusesProgramChangesFor200MillisecondsAfterAStateLoad)
{
    struct Case { juce::uint32 loadedAt, askedAt; bool allowed; };
    // 0xffffff9c is 100 ms before the wrap, so asking at 99 is 199 ms later and refused, while
    // asking at 100 is 200 ms later and allowed.
    const Case cases[] = {
        { 1000, 1000, false }, { 1000, 1199, false }, { 1000, 1200, true }, { 1000, 90000, true },
        // Across a wrap of the clock.
        { 0xffffff9cu, 0xffffffffu, false }, { 0xffffff9cu, 99, false }, { 0xffffff9cu, 100, true },
    };
    for (const auto& c : cases)
    {
        ProgramChangeGuard guard (&fakeClock);
        now = c.loadedAt;
        guard.stateLoaded();
        now = c.askedAt;
        EXPECT_EQ (guard.allowsProgramChange(), c.allowed) << "loaded at " << c.loadedAt << ", asked at " << c.askedAt;
    }
}

TEST (ProgramChangeGuard, ANewGuardCountsAsLoadedAtTimeZero)
{
    ProgramChangeGuard guard (&fakeClock);
    now = 199;
    EXPECT_FALSE (guard.allowsProgramChange());
    now = 200;
    EXPECT_TRUE (guard.allowsProgramChange());
}
} // namespace
