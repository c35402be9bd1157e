#pragma once

// Test helper: runs a test body with denormals flushed (FTZ and DAZ set, as the products process
// under juce::ScopedNoDenormals) or kept (IEEE gradual underflow).

#include <xmmintrin.h>

#include <ostream>

namespace harvelin::dsp::test
{

enum class DenormalMode { flushed, kept };

inline std::ostream& operator<< (std::ostream& os, DenormalMode m)
{
    return os << (m == DenormalMode::flushed ? "Flushed" : "Kept");
}

class ScopedDenormalMode
{
public:
    explicit ScopedDenormalMode (DenormalMode mode) : saved (_mm_getcsr())
    {
        constexpr unsigned int ftzAndDaz = 0x8000u | 0x0040u;
        _mm_setcsr (mode == DenormalMode::flushed ? (saved | ftzAndDaz) : (saved & ~ftzAndDaz));
    }
    ~ScopedDenormalMode() { _mm_setcsr (saved); }

    ScopedDenormalMode (const ScopedDenormalMode&) = delete;
    ScopedDenormalMode& operator= (const ScopedDenormalMode&) = delete;

private:
    unsigned int saved;
};

} // namespace harvelin::dsp::test
