#include "FeedbackDelayLine.h"

#include "SampleCount.h"

#include <algorithm>

namespace marvon
{
FeedbackDelayLine::FeedbackDelayLine (float rate, float delaySeconds, float initialFeedback)
    : feedback (initialFeedback), sampleRate (rate)
{
    capacity = std::max (2, samplesFor (static_cast<double> (sampleRate) * 0.5, 1 << 30));
    buffer = std::make_unique<float[]> ((size_t) capacity);
    clear();
    length = std::clamp (samplesFor (static_cast<double> (sampleRate) * delaySeconds, capacity), 1, capacity);
}

void FeedbackDelayLine::setLength (int n) noexcept
{
    n = std::clamp (n, 1, capacity - 1);
    if (n == length)
        return;

    std::fill (buffer.get(), buffer.get() + capacity, 0.0f);
    length = n;
    // The buffer is all zeros, so wrapping the position now gives the same slots as wrapping
    // (position + 1) at each later frame.
    position %= length;
}

void FeedbackDelayLine::clear() noexcept
{
    std::fill (buffer.get(), buffer.get() + capacity, 0.0f);
}
} // namespace marvon
