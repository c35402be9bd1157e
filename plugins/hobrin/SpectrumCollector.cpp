/*
 * Adds left and right into blocks of fftSize samples and turns each full block into a magnitude
 * spectrum for a reader. push collects samples and runs transform within the same call; take hands
 * out the latest finished spectrum. Both sides meet at readySlot, whose atomic exchange passes
 * slots over without a lock.
 */
#include "SpectrumCollector.h"

#include <kissfft/kissfft.hh>

#include <cmath>

namespace hobrin
{
SpectrumCollector::SpectrumCollector()
    : fft (std::make_unique<kissfft<float>> ((std::size_t) fftSize, false))
{
}

SpectrumCollector::~SpectrumCollector() = default;

float SpectrumCollector::inputScale() noexcept
{
    static const float scale = (float) std::sin (3.141592653589793238462643383279502884 / 2048.0);
    return scale;
}

void SpectrumCollector::push (const float* left, const float* right, int numSamples) noexcept
{
    const float scale = inputScale();
    for (int i = 0; i < numSamples; ++i)
    {
        input[(size_t) writeIndex] = Complex ((left[i] + right[i]) * scale, 0.0f);
        if (++writeIndex == fftSize)
        {
            writeIndex = 0;
            transform();
        }
    }
}

void SpectrumCollector::transform() noexcept
{
    // 1024 = 4^5: the transform uses radix-4 butterflies only, which need no scratch memory.
    auto& out = spectra[(size_t) audioSlot];
    fft->transform (input.data(), out.data());

    auto* floats = reinterpret_cast<float*> (out.data());
    for (int k = 0; k < numMagnitudes; ++k)
    {
        const float re = floats[2 * k];
        const float im = floats[2 * k + 1];
        // Overwrites the real part in place and leaves the imaginary part, so magnitude k sits at
        // float index 2k.
        floats[2 * k] = std::sqrt (re * re + im * im);
    }

    audioSlot = readySlot.exchange (audioSlot | freshFlag, std::memory_order_acq_rel) & 3;
}

const float* SpectrumCollector::take() noexcept
{
    if ((readySlot.load (std::memory_order_acquire) & freshFlag) == 0)
        return nullptr;

    // Storing readerSlot without the flag makes a second take return null until another block
    // completes.
    readerSlot = readySlot.exchange (readerSlot, std::memory_order_acq_rel) & 3;
    return reinterpret_cast<const float*> (spectra[(size_t) readerSlot].data());
}
} // namespace hobrin
