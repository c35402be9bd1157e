#include "dsp/ZeroPageBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#if defined(_WIN32)
  #ifndef NOMINMAX
    #define NOMINMAX
  #endif
  #include <windows.h>
#else
  #include <sys/mman.h>
#endif

namespace marvon
{
namespace
{
// Anonymous memory: the system guarantees zeros and maps each page when it is first written
// (a read before that sees the shared zero page). Allocators may hand out reused memory and
// zero it by writing, which makes every page resident; these calls never do.
void* mapZeroPages (size_t bytes)
{
#if defined(_WIN32)
    return VirtualAlloc (nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
#else
    void* pages = mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        return nullptr;
  #if defined(MADV_NOHUGEPAGE)
    // Small pages only: where the system backs memory with huge pages by default, one write
    // would make two megabytes resident.
    madvise (pages, bytes, MADV_NOHUGEPAGE);
  #endif
    return pages;
#endif
}

// Floats per page-sized stretch that zeroFront looks at (the buffers start on a page).
constexpr size_t stretch = 4096 / sizeof (float);

bool allZeroBits (const float* samples, size_t n) noexcept
{
    std::uint32_t any = 0;
    for (size_t i = 0; i < n; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, samples + i, sizeof (bits));
        any |= bits;
    }
    return any == 0;
}

void unmapZeroPages (void* pages, size_t bytes) noexcept
{
#if defined(_WIN32)
    (void) bytes;
    VirtualFree (pages, 0, MEM_RELEASE);
#else
    munmap (pages, bytes);
#endif
}
} // namespace

ZeroPageBuffer::ZeroPageBuffer (size_t numFloats)
{
    if (numFloats == 0)
        return;
    void* pages = mapZeroPages (numFloats * sizeof (float));
    if (pages == nullptr)
        throw std::bad_alloc();
    samples = static_cast<float*> (pages);
    count = numFloats;
}

ZeroPageBuffer::~ZeroPageBuffer()
{
    release();
}

ZeroPageBuffer::ZeroPageBuffer (ZeroPageBuffer&& other) noexcept
    : samples (std::exchange (other.samples, nullptr)), count (std::exchange (other.count, 0))
{
}

ZeroPageBuffer& ZeroPageBuffer::operator= (ZeroPageBuffer&& other) noexcept
{
    if (this != &other)
    {
        release();
        samples = std::exchange (other.samples, nullptr);
        count = std::exchange (other.count, 0);
    }
    return *this;
}

void ZeroPageBuffer::zeroFront (size_t n) noexcept
{
    n = std::min (n, count);
    // Reading a page that was never written maps nothing of its own; writing zeros over it would.
    for (size_t start = 0; start < n; start += stretch)
    {
        const size_t length = std::min (stretch, n - start);
        if (! allZeroBits (samples + start, length))
            std::fill (samples + start, samples + start + length, 0.0f);
    }
}

void ZeroPageBuffer::release() noexcept
{
    if (samples != nullptr)
        unmapZeroPages (samples, count * sizeof (float));
    samples = nullptr;
    count = 0;
}
} // namespace marvon
