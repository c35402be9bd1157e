#pragma once

#include <dsp/Vec4.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace nimbel
{

/** The sums of squares of one band group (four bands) while a noise profile is learned.

    Sums are doubles, so that minutes of noise still add up (single-precision sums stop growing
    after about 2^24 samples). The count grows by one per channel and sample, i.e. by two per
    stereo sample, and is the divisor of each channel's sum. */
class LearnAccumulator
{
public:
    void reset() noexcept { *this = LearnAccumulator {}; }

    /** One stereo sample of the group's four bands. */
    void add (harvelin::dsp::Vec4 left, harvelin::dsp::Vec4 right) noexcept
    {
        count += 2;
        for (int lane = 0; lane < 4; ++lane)
        {
            const double l = left.get (lane);
            const double r = right.get (lane);
            sums[0][lane] += l * l;
            sums[1][lane] += r * r;
        }
    }

    /** The learned level of one band (lane), linear: the mean over the first numChannels
        channels (1 or 2) of sqrt (sum / count); 0 before the first sample. */
    double level (int lane, int numChannels) const noexcept
    {
        if (count == 0)
            return 0.0;

        const int channels = std::clamp (numChannels, 1, 2);
        const auto divisor = static_cast<double> (count);
        double total = 0.0;
        for (int channel = 0; channel < channels; ++channel)
            total += std::sqrt (sums[channel][lane & 3] / divisor);
        return total / channels;
    }

private:
    std::uint64_t count = 0;
    double sums[2][4] {};
};

} // namespace nimbel
