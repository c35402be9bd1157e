/*
 * Clears the splitter's filter and delay memory and turns a split frequency into a one-pole
 * coefficient; clearing leaves coefficients and band multipliers as they were.
 */
#include "dsp/ThreeBandSplitter.h"

#include <plugin/DesignFrequency.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace marvon
{
namespace
{
constexpr double pi = 3.141592653589793238462643383279502884;
} // namespace

void ThreeBandSplitter::clearState() noexcept
{
    std::fill (std::begin (low), std::end (low), 0.0);
    std::fill (std::begin (mid), std::end (mid), 0.0);
    std::fill (std::begin (history), std::end (history), 0.0);
}

double ThreeBandSplitter::coefficientFor (double frequency, double rate) noexcept
{
    // Negated so that NaN, which fails any comparison, becomes 0 too.
    if (! (frequency > 0.0))
        frequency = 0.0;
    frequency = harvelin::plugin::limitDesignFrequency (frequency, rate);
    return 2.0 * std::sin (pi * std::floor (frequency) / std::floor (rate));
}
} // namespace marvon
