#pragma once

// Helpers for benchmarks of audio processing: the cost of a block reported as percent of one
// core, that is processing time over the audio time the block lasts (100 % = one core busy in
// real time).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <random>

namespace harvelin::benchmarking
{
/** CPU time of the calling thread, seconds. */
inline double threadCpuSeconds() noexcept
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + 1.0e-9 * static_cast<double> (t.tv_nsec);
}

/** Runs the benchmark loop, calling processOneBlock once per iteration, and adds the counter
    "core%": the CPU time spent over the audio time of the blocks processed (blockSize samples
    at sampleRate each), in percent. */
template <typename ProcessOneBlock>
void runBlocks (benchmark::State& state, double sampleRate, int blockSize, ProcessOneBlock&& processOneBlock)
{
    const double start = threadCpuSeconds();
    for (auto _ : state)
        processOneBlock();
    const double elapsed = threadCpuSeconds() - start;

    const double audioSeconds = static_cast<double> (state.iterations()) * blockSize / sampleRate;
    state.counters["core%"] = audioSeconds > 0.0 ? 100.0 * elapsed / audioSeconds : 0.0;
    state.SetItemsProcessed (static_cast<std::int64_t> (state.iterations()) * blockSize);
}

/** Fills channels of numSamples with seeded white noise of the given peak level. */
inline void fillNoise (float* const* channels, int numChannels, int numSamples, float peak,
                       std::uint32_t seed = 1234u)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-peak, peak);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            channels[c][i] = distribution (generator);
}

/** The block sizes every processBlock benchmark runs. */
inline void standardBlockSizes (benchmark::internal::Benchmark* b)
{
    b->Arg (64)->Arg (256)->Arg (1024);
}
} // namespace harvelin::benchmarking
