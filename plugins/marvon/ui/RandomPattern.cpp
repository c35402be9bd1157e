/*
 * Turns the pattern sliders into a fixed array of taps, of which the leading ones are active and
 * the rest keep their defaults.
 */
#include "ui/RandomPattern.h"

#include <algorithm>

namespace marvon
{
int patternTapCount (float tapCountSlider) noexcept
{
    const float taps = tapCountSlider * static_cast<float> (numTaps);
    // The negated test also catches NaN, so the integer cast below never sees it; 0.3 gives 15
    // taps.
    if (! (taps >= 1.0f))
        return 1;
    return std::min (numTaps, static_cast<int> (taps));
}

std::array<PatternTap, numTaps> makeRandomPattern (const PatternShape& shape, harvelin::platform::RandomGenerator& random)
{
    auto draw = [&random] { return static_cast<float> (random.next() % 10000) / 10000.0f; };
    constexpr float longest = 0.54f;

    std::array<PatternTap, numTaps> taps {};
    const int count = patternTapCount (shape.tapCount);
    for (int k = 0; k < count; ++k)
    {
        auto& tap = taps[(size_t) k];
        tap.active = true;
        tap.pan = draw();
        const float e = draw();
        const float spread = shape.spread == 0.0f ? 0.01f : shape.spread;
        const float h = shape.basePredelay * 0.3f + spread * 0.22f * e + 0.001f;
        tap.delayTime = shape.spread * draw() * 0.22f + 0.005f;
        // The excess comes off the pre-delay alone: a delay of 0.2 with h = 0.4 leaves 0.34.
        tap.predelay = tap.delayTime + h > longest ? h - (tap.delayTime + h - longest) : h;
        tap.highCutGain = draw() * 0.5f + 0.5f;
        tap.predelayGain = draw() * 0.3f + 0.6999f;
        tap.feedback = shape.feedback * 0.5f + draw() * 0.3f + 0.15f;
    }
    return taps;
}
} // namespace marvon
