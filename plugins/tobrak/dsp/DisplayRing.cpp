#include "dsp/DisplayRing.h"

#include <algorithm>
#include <cmath>

namespace tobrak
{
namespace
{
constexpr float phaseStep = 3.1415927f / (float) DisplayRing::size;  // pi / 1024
constexpr double frameRate = 44100.0;
} // namespace

DisplayRing::DisplayRing()
{
    for (auto& buffer : buffers)
    {
        buffer = std::make_unique<float[]> ((size_t) size);
        std::fill_n (buffer.get(), size, 0.0f);
    }

    // The window sin(sin(n * pi / 1024)), single precision as the display expects; tabulated once
    // so that the audio thread does no trigonometry per sample.
    windowStorage = std::make_unique<float[]> ((size_t) size);
    window = windowStorage.get();
    for (int n = 0; n < size; ++n)
        window[n] = std::sin (std::sin ((float) n * phaseStep));
}

void DisplayRing::setSampleRate (double sampleRate) noexcept
{
    const double rate = std::max (sampleRate, frameRate);
    decimationStep = (float) (frameRate / rate);
}

void DisplayRing::completeFrame() noexcept
{
    latchedPeak.store (peak, std::memory_order_relaxed);
    count = 0;
    peak = 0.0f;

    // Hand the finished buffer over and take the previous middle one (the editor's old front, or
    // a frame it never took) to write next.
    const auto previous = middle.exchange ((std::uint8_t) (back | freshFlag), std::memory_order_acq_rel);
    back = (std::uint8_t) (previous & 3u);
}

bool DisplayRing::takeFrame (float* destination) noexcept
{
    if ((middle.load (std::memory_order_relaxed) & freshFlag) == 0)
        return false;

    const auto previous = middle.exchange (front, std::memory_order_acq_rel);
    front = (std::uint8_t) (previous & 3u);
    std::copy_n (buffers[front].get(), size, destination);
    return true;
}
} // namespace tobrak
