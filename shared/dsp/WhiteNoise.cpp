#include <dsp/WhiteNoise.h>

#include <atomic>
#include <cstdint>

#include <emmintrin.h>

namespace harvelin::dsp
{
namespace
{
    struct XorShift128State
    {
        std::uint32_t x = 123456789u, y = 362436069u, z = 521288629u, w = 88675123u;
    };

    // Constant-initialised: valid before any static initialiser of the process runs.
    XorShift128State noiseState;
    std::atomic_flag noiseBusy = ATOMIC_FLAG_INIT;
} // namespace

float nextWhiteNoise() noexcept
{
    // The critical section is a handful of integer operations, so a spin is bounded in practice
    // and never blocks in the kernel.
    while (noiseBusy.test_and_set (std::memory_order_acquire))
        _mm_pause();

    auto& s = noiseState;
    const std::uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    const std::uint32_t low24 = s.w & 0xFFFFFFu;

    noiseBusy.clear (std::memory_order_release);

    return static_cast<float> (low24) * 2.0f / 16777215.0f - 1.0f;
}

} // namespace harvelin::dsp
