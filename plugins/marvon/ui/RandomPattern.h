#pragma once

#include "MarvonParameters.h"

#include <RandomGenerator.h>

#include <array>

namespace marvon
{
/** The four sliders that shape a random tap pattern, each 0..1. */
struct PatternShape
{
    float feedback = 0.2f;     // how long the taps ring
    float spread = 0.5f;       // how far pre-delays and delay times scatter
    float basePredelay = 0.1f; // where the pre-delays start
    float tapCount = 0.3f;     // how many taps play, of fifty
};

/** One tap of a pattern, as normalised parameter values (pan 0 left .. 1 right, times in
    seconds). An inactive tap keeps every other value as it is. */
struct PatternTap
{
    bool active = false;
    float feedback = 0.0f;
    float predelayGain = 0.0f;
    float highCutGain = 0.0f;
    float delayTime = 0.0f;
    float pan = 0.0f;
    float predelay = 0.0f;
};

/** The number of taps a tap-count slider value plays: the integer part of value x 50, at
    least 1. */
int patternTapCount (float tapCountSlider) noexcept;

/** A random pattern: the first patternTapCount taps play, each drawing six numbers u1..u6 in
    [0, 1) in turn ((r mod 10000) / 10000 of a draw r): pan u1; pre-delay h = base x 0.3 +
    spread x 0.22 x u2 + 0.001 (spread 0 counts as 0.01 here); delay time o = spread x u3 x 0.22 +
    0.005, with the pre-delay shortened so that o + h stays at 0.54 s; high-cut gain u4 x 0.5 +
    0.5; pre-delay gain u5 x 0.3 + 0.6999; feedback slider x 0.5 + u6 x 0.3 + 0.15. The other taps
    are switched off. */
std::array<PatternTap, numTaps> makeRandomPattern (const PatternShape& shape, harvelin::platform::RandomGenerator& random);
} // namespace marvon
