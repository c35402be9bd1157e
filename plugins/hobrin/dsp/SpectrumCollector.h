#pragma once

#include <array>
#include <atomic>
#include <complex>
#include <memory>

template <typename scalar_t>
class kissfft;

namespace hobrin
{
/** Collects a mono sum of the input for the editor's spectrum display and hands finished
    spectra over without locks.

    Every sample, (left + right) * sin (pi / 2048) becomes the next of 1024 input values (the
    real parts of a complex block whose imaginary parts are 0); when the 1024th is written, the
    block is transformed by a 1024-point forward FFT (unscaled: X[k] = sum x[n] e^(-2 pi i k n /
    1024)), and |X[k]| (k < 512) is stored at float index 2k of a 2048-float spectrum buffer, the
    imaginary part of X[k] at 2k + 1. Since the input is real, the transform is computed as a
    real FFT (a 512-point complex one and a post-processing pass), with the same scale.

    Hand-over: three spectrum buffers rotate between the audio thread (the one being filled), a
    ready slot and the reader (the one last taken), through one atomic exchange on each side, so
    the reader never sees a buffer that is being written. */
class SpectrumCollector
{
public:
    static constexpr int fftSize = 1024;
    static constexpr int numMagnitudes = 512;
    static constexpr int spectrumFloats = 2 * fftSize;

    SpectrumCollector();
    ~SpectrumCollector();

    /** Audio thread: appends numSamples samples (right may equal left for one channel). */
    void push (const float* left, const float* right, int numSamples) noexcept;

    /** Reader thread (one at a time): the spectrum completed since the last call, or null when
        none was. The buffer stays the reader's until its next call. */
    const float* take() noexcept;

    /** The factor applied to the mono sum, sin (pi / 2048). */
    static float inputScale() noexcept;

private:
    void transform() noexcept;

    using Complex = std::complex<float>;
    static constexpr int freshFlag = 4;

    std::unique_ptr<kissfft<float>> fft;   // 512-point, used as a 1024-point real transform
    std::array<float, fftSize> input {};
    std::array<Complex, fftSize / 2> transformed {};
    int writeIndex = 0;

    std::array<std::array<float, spectrumFloats>, 3> spectra {};
    int audioSlot = 0;                     // owned by the audio thread
    int readerSlot = 2;                    // owned by the reader
    std::atomic<int> readySlot { 1 };      // slot index, plus freshFlag when not yet taken
};
} // namespace hobrin
