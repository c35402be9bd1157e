#pragma once

#include <cstddef>

namespace marvon
{
/** A fixed number of floats that start as zeros handed over by the system: their pages are
    mapped on first write, so the part of a buffer that is never written costs no memory. Delay
    lines are sized for their longest setting but mostly run far shorter; with these buffers an
    instance pays for the lengths its taps run at, not for the capacity.

    Allocates at construction only (never on the audio thread); move-only. Throws std::bad_alloc
    when the system has no memory to give. */
class ZeroPageBuffer
{
public:
    ZeroPageBuffer() = default;
    explicit ZeroPageBuffer (size_t numFloats);
    ~ZeroPageBuffer();

    ZeroPageBuffer (ZeroPageBuffer&& other) noexcept;
    ZeroPageBuffer& operator= (ZeroPageBuffer&& other) noexcept;
    ZeroPageBuffer (const ZeroPageBuffer&) = delete;
    ZeroPageBuffer& operator= (const ZeroPageBuffer&) = delete;

    float* data() noexcept { return samples; }
    const float* data() const noexcept { return samples; }
    size_t size() const noexcept { return count; }

    float& operator[] (size_t index) noexcept { return samples[index]; }
    float operator[] (size_t index) const noexcept { return samples[index]; }

    /** Makes the first n floats (at most size()) zero, writing only pages that hold something
        else: a page never written stays unmapped, however often the front is zeroed. */
    void zeroFront (size_t n) noexcept;

private:
    void release() noexcept;

    float* samples = nullptr;
    size_t count = 0;
};
} // namespace marvon
