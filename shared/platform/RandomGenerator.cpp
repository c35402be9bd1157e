#include "RandomGenerator.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace harvelin::platform
{
RandomGenerator RandomGenerator::withFreshSeed()
{
    // Two generators made in the same tick still differ.
    static std::atomic<std::uint64_t> calls { 0 };
    const auto entropy = static_cast<std::uint64_t> (juce::Random::getSystemRandom().nextInt64());
    const auto ticks = static_cast<std::uint64_t> (juce::Time::getHighResolutionTicks());
    return RandomGenerator (entropy ^ (ticks * 0x2545f4914f6cdd1dull) ^ (calls.fetch_add (1) << 48));
}
} // namespace harvelin::platform
