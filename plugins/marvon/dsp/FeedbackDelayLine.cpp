#include "dsp/FeedbackDelayLine.h"

#include "dsp/SampleCount.h"

#include <algorithm>

namespace marvon
{
FeedbackDelayLine::FeedbackDelayLine (float rate, float delaySeconds, float initialFeedback)
    : feedback (initialFeedback), sampleRate (rate)
{
    capacity = feedbackCapacityFor (sampleRate);
    buffer = ZeroPageBuffer ((size_t) capacity);
    length = std::clamp (samplesFor (static_cast<double> (sampleRate) * delaySeconds, capacity), 1, capacity);
}

int FeedbackDelayLine::lengthFor (int n) const noexcept
{
    return std::clamp (n, 1, capacity - 1);
}

void FeedbackDelayLine::setLength (int n) noexcept
{
    n = lengthFor (n);
    if (n == length)
        return;

    // Only the first `length` slots are ever read, and each length change zeroes the slots of
    // the new length: the same as zeroing the whole buffer, at the cost of the new length only.
    length = n;
    clear();
    // The slots in use are all zeros, so wrapping the position now gives the same slots as
    // wrapping (position + 1) at each later frame.
    position %= length;
}

void FeedbackDelayLine::clear() noexcept
{
    buffer.zeroFront ((size_t) length);
}
} // namespace marvon
