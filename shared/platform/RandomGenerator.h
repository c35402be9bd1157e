#pragma once

#include <cstdint>

namespace harvelin::platform
{
/** Pseudo-random integers with the C library's rand contract (each draw an integer from 0 to
    maximum, uniformly), from a generator of our own: the same numbers on every system for the
    same seed, so a test seeds it and knows what follows, and no hidden process-wide state that
    two plug-ins in one host would share.

    The state steps by the SplitMix64 sequence; each draw is the top 31 bits of its mixed output.
    Not for cryptography. One thread at a time. */
class RandomGenerator
{
public:
    /** The largest draw (the RAND_MAX of the contract). */
    static constexpr int maximum = 0x7fffffff;

    explicit RandomGenerator (std::uint64_t seed) noexcept : state (seed) {}

    /** A generator seeded from the system's entropy and the clock, different for each call: what
        a user gets, where a test seeds its own. */
    static RandomGenerator withFreshSeed();

    /** Starts the sequence of a seed again. */
    void seed (std::uint64_t newSeed) noexcept { state = newSeed; }

    /** The next draw, 0 .. maximum. */
    int next() noexcept
    {
        state += 0x9e3779b97f4a7c15ull;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        return static_cast<int> (z >> 33);
    }

private:
    std::uint64_t state;
};
} // namespace harvelin::platform
