// Throughput of the toolkit's hot paths beside their references, measured in the same run:
// each four-lane approximation against four calls of the C library's function, and the
// four-lane biquads against the framework's IIR filter doing the same filtering.
// When the program ends the ratios (toolkit throughput / reference throughput) are printed.

#include <dsp/Biquad.h>
#include <dsp/VecMath.h>

#include <juce_dsp/juce_dsp.h>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
using namespace harvelin::dsp;

// Registered benchmark functions prepare their buffers and filters, then hand a loop body to
// timed, directly or through runVector or runScalar. timed measures the loop, reports the item
// count to the library and stores the throughput in the global speedUps under the function's own
// name. The part of that name before the underscore pairs a toolkit run with its reference, and
// the part after it tells the two sides apart, so renaming a function can drop its row. The ratios
// come out when speedUps is destroyed at program exit.
constexpr int blockSize = 1024; // floats per iteration

/** Throughput of every benchmark's last (full-length) run, in items per second; printed as
    speed-ups over the references when the program ends, whatever main ran the benchmarks. */
class SpeedUpTable
{
public:
    // Splits each stored name at its first underscore and looks up the partner: exp_VecMath gives
    // base "exp" and partner exp_libm, fourChannelBiquad_BiquadVec gives partner
    // fourChannelBiquad_juceIIR. A base must therefore hold no underscore itself. The targets are
    // only printed; missing one fails nothing.
    ~SpeedUpTable()
    {
        // With nothing recorded, not even the heading is printed.
        if (throughput.empty())
            return;
        std::printf ("\nSpeed-up over the reference measured in the same run (target in brackets):\n");
        for (const auto& [name, value] : throughput)
        {
            const auto split = name.find ('_');
            const auto base = name.substr (0, split), side = name.substr (split + 1);
            // A prefix test: names starting with "four" are the filter benchmarks, which have a
            // juceIIR partner and a target of 2 instead of 4.
            const bool filter = base.rfind ("four", 0) == 0;
            if (side == "libm" || side == "juceIIR")
                continue;
            // When a command-line filter leaves out the reference, the lookup finds nothing and
            // the row is skipped.
            const auto ref = throughput.find (base + (filter ? "_juceIIR" : "_libm"));
            if (ref != throughput.end() && ref->second > 0.0)
                std::printf ("  %-20s %6.2fx  [>= %.0fx]\n", base.c_str(), value / ref->second, filter ? 2.0 : 4.0);
        }
        std::fflush (stdout);
    }

    // Overwrites the earlier value. The library may call a benchmark several times with growing
    // iteration counts, and the last call is the one that stays.
    void record (const std::string& name, double itemsPerSecond) { throughput[name] = itemsPerSecond; }

private:
    std::map<std::string, double> throughput;
};

// A global, so that its destructor runs after main has returned, when the measurements are
// complete.
SpeedUpTable speedUps;

/** Runs the benchmark loop over `body` and records items per second under the benchmark's name. */
template <typename Body>
void timed (benchmark::State& state, const char* name, int64_t itemsPerIteration, Body&& body)
{
    // Wall-clock time taken here as well as by the library, because the table needs the figure in
    // this process. Setup done by the caller before timed is not counted.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // Read after the loop, when the iteration count is final.
    const auto items = static_cast<int64_t> (state.iterations()) * itemsPerIteration;
    state.SetItemsProcessed (items);
    // Guards the division against a clock that did not advance between the two readings.
    if (elapsed.count() > 0.0)
        speedUps.record (name, static_cast<double> (items) / elapsed.count());
}

// Returns count values from lo up to, but not including, hi, in scattered order. 617 shares no
// factor with 1024, so i * 617 % 1024 reaches each step exactly once: i = 0, 1, 2 give steps 0,
// 617, 210, which for -20..20 are -20, about 4.10 and about -11.80. A count that is a multiple of
// 617 would repeat steps.
std::vector<float> ramp (float lo, float hi, int count = blockSize)
{
    std::vector<float> v (static_cast<size_t> (count));
    for (int i = 0; i < count; ++i)
        v[static_cast<size_t> (i)] = lo + (hi - lo) * static_cast<float> ((i * 617) % count) / static_cast<float> (count);
    return v;
}

// Applies fn to four floats at a time. in.size() must be a multiple of 4, or the last load and
// store would run past the end of the buffers; blockSize meets this.
template <typename VectorFn>
void runVector (benchmark::State& state, const char* name, const std::vector<float>& in, VectorFn fn)
{
    std::vector<float> out (in.size());
    timed (state, name, static_cast<int64_t> (in.size()), [&] {
        for (size_t i = 0; i < in.size(); i += 4)
            VecMath::store (out.data() + i, fn (VecMath::load (in.data() + i)));
        // Lets the output pointer escape and, with the clobber below, forces the writes to count
        // as observable. Otherwise the optimiser could drop the whole computation.
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    });
}

// The scalar counterpart of runVector: the same inputs in the same order and the same item count,
// but one call of fn per float. It has the same multiple-of-4 requirement.
template <typename ScalarFn>
void runScalar (benchmark::State& state, const char* name, const std::vector<float>& in, ScalarFn fn)
{
    std::vector<float> out (in.size());
    timed (state, name, static_cast<int64_t> (in.size()), [&] {
        for (size_t i = 0; i < in.size(); i += 4)
            for (size_t lane = 0; lane < 4; ++lane)
                out[i + lane] = fn (in[i + lane]);
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    });
}

const auto expInput = ramp (-20.0f, 20.0f);
// Starts above 0, so log and log10 stay off their NaN path for lanes <= 0.
const auto logInput = ramp (1.0e-3f, 1.0e3f);
const auto trigInput = ramp (-10.0f, 10.0f);
// Stays inside +-pi/2 (about 1.571), where the cosine that tan divides by nears 0.
const auto tanInput = ramp (-1.4f, 1.4f);
const auto powInput = ramp (0.1f, 10.0f);
// Must match powExponents lane by lane, or the two pow benchmarks would compute different things.
const Vec4 powExponent = VecMath::make (-2.5f, 0.5f, 1.7f, 3.0f);
const float powExponents[] = { -2.5f, 0.5f, 1.7f, 3.0f };

// __func__ is passed from the function body, not from inside the lambda, where it would name the
// lambda's call operator and break the pairing in the table.
void exp_VecMath (benchmark::State& s) { runVector (s, __func__, expInput, [] (Vec4 x) { return VecMath::exp (x); }); }
// The lambda also picks the float overload; std::exp is an overload set and cannot be passed to
// the template by name alone.
void exp_libm (benchmark::State& s) { runScalar (s, __func__, expInput, [] (float x) { return std::exp (x); }); }
void log_VecMath (benchmark::State& s) { runVector (s, __func__, logInput, [] (Vec4 x) { return VecMath::log (x); }); }
void log_libm (benchmark::State& s) { runScalar (s, __func__, logInput, [] (float x) { return std::log (x); }); }
void log10_VecMath (benchmark::State& s) { runVector (s, __func__, logInput, [] (Vec4 x) { return VecMath::log10 (x); }); }
void log10_libm (benchmark::State& s) { runScalar (s, __func__, logInput, [] (float x) { return std::log10 (x); }); }
void sin_VecMath (benchmark::State& s) { runVector (s, __func__, trigInput, [] (Vec4 x) { return VecMath::sin (x); }); }
void sin_libm (benchmark::State& s) { runScalar (s, __func__, trigInput, [] (float x) { return std::sin (x); }); }
void cos_VecMath (benchmark::State& s) { runVector (s, __func__, trigInput, [] (Vec4 x) { return VecMath::cos (x); }); }
void cos_libm (benchmark::State& s) { runScalar (s, __func__, trigInput, [] (float x) { return std::cos (x); }); }
void tan_VecMath (benchmark::State& s) { runVector (s, __func__, tanInput, [] (Vec4 x) { return VecMath::tan (x); }); }
void tan_libm (benchmark::State& s) { runScalar (s, __func__, tanInput, [] (float x) { return std::tan (x); }); }

// sinCos yields two results per lane: compared with sinf plus cosf per lane.
void sinCos_VecMath (benchmark::State& s)
{
    runVector (s, __func__, trigInput, [] (Vec4 x) {
        Vec4 sine, cosine;
        VecMath::sinCos (x, sine, cosine);
        // Adding the two results uses both, so neither half can be optimised away. sinCos_libm
        // pays for the same addition.
        return sine + cosine;
    });
}
void sinCos_libm (benchmark::State& s) { runScalar (s, __func__, trigInput, [] (float x) { return std::sin (x) + std::cos (x); }); }

void pow_VecMath (benchmark::State& s) { runVector (s, __func__, powInput, [] (Vec4 x) { return VecMath::pow (x, powExponent); }); }
// Written out instead of using runScalar, whose fn receives the value but not the lane that
// selects the exponent.
void pow_libm (benchmark::State& state)
{
    std::vector<float> out (powInput.size());
    timed (state, __func__, static_cast<int64_t> (powInput.size()), [&] {
        for (size_t i = 0; i < powInput.size(); i += 4)
            for (size_t lane = 0; lane < 4; ++lane)
                out[i + lane] = std::pow (powInput[i + lane], powExponents[lane]);
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    });
}

// Registration order places each toolkit benchmark next to its reference. The table does not
// depend on that order, since it looks partners up by name at exit.
BENCHMARK (exp_VecMath);
BENCHMARK (exp_libm);
BENCHMARK (log_VecMath);
BENCHMARK (log_libm);
BENCHMARK (log10_VecMath);
BENCHMARK (log10_libm);
BENCHMARK (sin_VecMath);
BENCHMARK (sin_libm);
BENCHMARK (cos_VecMath);
BENCHMARK (cos_libm);
BENCHMARK (sinCos_VecMath);
BENCHMARK (sinCos_libm);
BENCHMARK (tan_VecMath);
BENCHMARK (tan_libm);
BENCHMARK (pow_VecMath);
BENCHMARK (pow_libm);

//==================================================================================================
// Biquads. Items are channel-samples, so items per second is throughput per channel times the
// channel count, the same measure for both sides.

constexpr double sampleRate = 48000.0;
const double stageFrequencies[] = { 80.0, 200.0, 6000.0, 12000.0 };

// Stage 0..3 is high-pass, low shelf, high shelf, low-pass. toolkitStage has the same order,
// frequencies and Q values; change both together to keep the comparison fair.
juce::dsp::IIR::Coefficients<float>::Ptr frameworkStage (int stage)
{
    const auto f = static_cast<float> (stageFrequencies[stage]);
    switch (stage)
    {
        case 0: return juce::dsp::IIR::Coefficients<float>::makeHighPass (sampleRate, f, 0.7071f);
        case 1: return juce::dsp::IIR::Coefficients<float>::makeLowShelf (sampleRate, f, 0.7071f, 2.0f);
        case 2: return juce::dsp::IIR::Coefficients<float>::makeHighShelf (sampleRate, f, 0.7071f, 0.5f);
        default: return juce::dsp::IIR::Coefficients<float>::makeLowPass (sampleRate, f, 0.9f);
    }
}

// Builds one design with the same inputs in all four lanes. The shelf gains are not the numbers
// used in frameworkStage but their squares: 4.0 against 2.0, and 0.25 against 0.5.
BiquadCoefficients toolkitStage (int stage)
{
    const Vec4 fs = VecMath::broadcast (static_cast<float> (sampleRate));
    const Vec4 f = VecMath::broadcast (static_cast<float> (stageFrequencies[stage]));
    const Vec4 q = VecMath::broadcast (0.7071f);
    switch (stage)
    {
        case 0: return BiquadCoefficients::makeHighPass (fs, f, q);
        case 1: return BiquadCoefficients::makeLowShelf (fs, f, q, VecMath::broadcast (4.0f));
        case 2: return BiquadCoefficients::makeHighShelf (fs, f, q, VecMath::broadcast (0.25f));
        default: return BiquadCoefficients::makeLowPass (fs, f, VecMath::broadcast (0.9f));
    }
}

// The fixed seed restarts the sequence on each call, so repeated runs filter the same starting
// samples, in [-1, 1).
std::vector<float> noise (int count)
{
    std::vector<float> v (static_cast<size_t> (count));
    juce::Random random (1234);
    for (auto& x : v)
        x = random.nextFloat() * 2.0f - 1.0f;
    return v;
}

// Four channels, one biquad each (different designs per channel), as a product filters a
// stereo pair of stereo signals or four bands.
void fourChannelBiquad_BiquadVec (benchmark::State& state)
{
    BiquadVec filter;
    BiquadCoefficients c;
    for (int lane = 0; lane < 4; ++lane)
        c.setLane (lane, toolkitStage (lane), 0);
    filter.setCoefficients (c);
    auto interleaved = noise (4 * blockSize);
    timed (state, __func__, 4 * blockSize, [&] {
        // Filters in place, so one iteration's output is the next one's input. The factor 0.5
        // keeps the low shelf's boost from compounding from pass to pass; the other three filter
        // benchmarks halve too, so the cost is on both sides.
        for (size_t i = 0; i < interleaved.size(); i += 4)
            VecMath::store (interleaved.data() + i, filter.process (VecMath::load (interleaved.data() + i)) * 0.5f);
        benchmark::DoNotOptimize (interleaved.data());
        benchmark::ClobberMemory();
    });
}

void fourChannelBiquad_juceIIR (benchmark::State& state)
{
    std::array<juce::dsp::IIR::Filter<float>, 4> filters;
    std::array<std::vector<float>, 4> channels;
    for (int ch = 0; ch < 4; ++ch)
    {
        filters[static_cast<size_t> (ch)].coefficients = frameworkStage (ch);
        channels[static_cast<size_t> (ch)] = noise (blockSize);
    }
    timed (state, __func__, 4 * blockSize, [&] {
        for (size_t ch = 0; ch < 4; ++ch)
        {
            float* data = channels[ch].data();
            // The block only refers to data and copies nothing. It has one channel because the
            // framework's IIR filter is mono, hence one filter object per channel.
            juce::dsp::AudioBlock<float> block (&data, 1, static_cast<size_t> (blockSize));
            filters[ch].process (juce::dsp::ProcessContextReplacing<float> (block));
            juce::FloatVectorOperations::multiply (data, 0.5f, blockSize);
        }
        benchmark::DoNotOptimize (channels.data());
        benchmark::ClobberMemory();
    });
}

// One channel through four biquads in series.
void fourStageCascade_BiquadCascade4 (benchmark::State& state)
{
    BiquadCascade4 cascade;
    // setStage counts from 1, the design table from 0: stage 1 gets the 80 Hz high-pass.
    for (int stage = 1; stage <= 4; ++stage)
        cascade.setStage (stage, toolkitStage (stage - 1));
    auto samples = noise (blockSize);
    // Items are blockSize, not four times that: a sample passing through four stages is still one
    // channel-sample.
    timed (state, __func__, blockSize, [&] {
        cascade.processBlock (samples.data(), blockSize);
        juce::FloatVectorOperations::multiply (samples.data(), 0.5f, blockSize);
        benchmark::DoNotOptimize (samples.data());
        benchmark::ClobberMemory();
    });
}

void fourStageCascade_juceIIR (benchmark::State& state)
{
    std::array<juce::dsp::IIR::Filter<float>, 4> filters;
    for (int stage = 0; stage < 4; ++stage)
        filters[static_cast<size_t> (stage)].coefficients = frameworkStage (stage);
    auto samples = noise (blockSize);
    timed (state, __func__, blockSize, [&] {
        float* data = samples.data();
        juce::dsp::AudioBlock<float> block (&data, 1, static_cast<size_t> (blockSize));
        // By reference, since process advances the filter's state, which must carry over to the
        // next block. Each stage finishes the whole block before the next one starts.
        for (auto& f : filters)
            f.process (juce::dsp::ProcessContextReplacing<float> (block));
        juce::FloatVectorOperations::multiply (data, 0.5f, blockSize);
        benchmark::DoNotOptimize (samples.data());
        benchmark::ClobberMemory();
    });
}

BENCHMARK (fourChannelBiquad_BiquadVec);
BENCHMARK (fourChannelBiquad_juceIIR);
BENCHMARK (fourStageCascade_BiquadCascade4);
BENCHMARK (fourStageCascade_juceIIR);

//==================================================================================================

} // namespace
