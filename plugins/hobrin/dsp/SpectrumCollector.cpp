/*
 * Publishes one magnitude spectrum of the summed channels per fftSize samples, using a real-input
 * transform. push keeps a partial block for its next call: 1500 samples from an empty block give
 * one transform and leave 476. transform fills the slot it holds before trading it through
 * readySlot.
 */
#include "dsp/SpectrumCollector.h"

#include <kissfft/kissfft.hh>

#include <cmath>

namespace hobrin
{
// Half size, because the real transform treats 1024 samples as 512 complex values.
SpectrumCollector::SpectrumCollector()
    : fft (std::make_unique<kissfft<float>> ((std::size_t) fftSize / 2, false))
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
        input[(size_t) writeIndex] = (left[i] + right[i]) * scale;
        if (++writeIndex == fftSize)
        {
            writeIndex = 0;
            transform();
        }
    }
}

void SpectrumCollector::transform() noexcept
{
    // 512 = 4^4 * 2: radix-4 and radix-2 butterflies only, which need no scratch memory.
    fft->transform_real (input.data(), transformed.data());

    // The real transform packs X[0] (real) and X[512] (real) into its first value.
    auto& out = spectra[(size_t) audioSlot];
    out[0] = std::abs (transformed[0].real());
    out[1] = 0.0f;
    // Starts at 1 because value 0 holds two separate real bins, which this formula would mix.
    for (int k = 1; k < numMagnitudes; ++k)
    {
        const float re = transformed[(size_t) k].real();
        const float im = transformed[(size_t) k].imag();
        out[(size_t) (2 * k)] = std::sqrt (re * re + im * im);
        out[(size_t) (2 * k + 1)] = im;
    }

    // A spectrum not yet taken comes back here for reuse, so take yields the newest one.
    audioSlot = readySlot.exchange (audioSlot | freshFlag, std::memory_order_acq_rel) & 3;
}

const float* SpectrumCollector::take() noexcept
{
    if ((readySlot.load (std::memory_order_acquire) & freshFlag) == 0)
        return nullptr;

    readerSlot = readySlot.exchange (readerSlot, std::memory_order_acq_rel) & 3;
    return spectra[(size_t) readerSlot].data();
}
} // namespace hobrin
