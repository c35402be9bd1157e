// Sarvo's processBlock at 48 kHz stereo, beside the same job built from the framework's DSP
// classes (waveshaper, a ceiling quantiser and jittered sample-and-hold loop, two IIR low-passes
// redesigned per sample), measured in the same run and reported as percent of one core.

#include "StereoNoiseSignal.h"
#include "SarvoAudioProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;

using Signal = harvelin::benchmarking::StereoNoiseSignal;

/** A working setting: 12 bits or so, some saturation, a 22 kHz rate with jitter, both filters. */
void setWorkingParameters (sarvo::SarvoAudioProcessor& processor)
{
    // Rows follow ParameterIndex. Bit Depth 0.77 squares to a depth of 0.593, and Sample Rate
    // 0.744 to the fifth power is about 0.228, so 250 + 95750 * 0.228 gives about 22 kHz. The last
    // three values keep the links off, so saturation, rate and jitter come from their own knobs.
    const float values[sarvo::numParameters] = { 0.55f, 0.48f, 0.8f, 1.0f, 0.77f, 0.3f, 0.744f, 0.1f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f };
    for (int i = 0; i < sarvo::numParameters; ++i)
        processor.getParameterAt (i).setValueNotifyingHost (values[i]);
}

void runSarvo (benchmark::State& state, bool automateRate)
{
    const int blockSize = (int) state.range (0);
    // A default-constructed File holds no path, so the processor is not pointed at a preset folder
    // of the machine running the benchmark.
    juce::File noPresets;
    sarvo::SarvoAudioProcessor processor (noPresets);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    setWorkingParameters (processor);

    Signal signal (blockSize);
    juce::MidiBuffer midi;
    float rate = 0.5f;

    harvelin::benchmarking::runBlocks (state, sampleRate, blockSize, [&] {
        if (automateRate)
        {
            // A new Sample Rate every block: both low-passes are redesigned at every sample.
            rate = rate >= 0.9f ? 0.5f : rate + 0.01f;
            // The knob climbs from 0.51 to about 0.9 and then falls back to 0.5. Through the fifth
            // power that sweeps the requested rate between roughly 3.2 kHz and 57 kHz.
            processor.getParameterAt (sarvo::sampleRateIndex).setValueNotifyingHost (rate);
        }
        // Needed before every block: processing works in place, so without fresh input the next
        // block would be fed the previous output. runReference does the same, which leaves this
        // cost in both measurements.
        signal.refill();
        processor.processBlock (signal.work, midi);
        // These two calls make the compiler treat the output as used, so it cannot drop the
        // processing as dead code.
        benchmark::DoNotOptimize (signal.work.getReadPointer (0));
        benchmark::ClobberMemory();
    });
}

/** The same chain from the framework's classes: smoothed gains, a waveshaper for the power law,
    ceil quantiser, sample-and-hold with jitter from juce::Random, and two IIR low-passes whose
    coefficients are redesigned (without allocation) on every sample. */
class FrameworkReference
{
public:
    explicit FrameworkReference (int blockSize)
    {
        // One channel per spec, since each channel has its own filter object.
        juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) blockSize, 1 };
        for (auto* smoothed : { &inputGain, &outputGain, &mix })
            smoothed->reset (sampleRate, (double) blockSize / sampleRate);
        inputGain.setCurrentAndTargetValue (juce::Decibels::decibelsToGain (2.4f));
        outputGain.setCurrentAndTargetValue (juce::Decibels::decibelsToGain (-0.96f));
        mix.setCurrentAndTargetValue (0.8f);

        // The sign is split off because std::pow of a negative base with a fractional exponent is
        // NaN. The lambda captures this, so the object must not be copied or moved after
        // construction.
        shaper.functionToUse = [this] (float x) { return x < 0.0f ? -std::pow (-x, exponent) : std::pow (x, exponent); };
        // Pass-through coefficients of second order: b0 and a0 are 1, the rest 0. prepare thus
        // sizes the filter state for the order that the low-pass designs in process also have.
        preCoefficients = new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
        postCoefficients = new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
        for (int c = 0; c < numChannels; ++c)
        {
            // Both channels point at the same coefficient object, so one redesign per sample
            // serves both while each filter keeps its own history.
            pre[c].coefficients = preCoefficients;
            post[c].coefficients = postCoefficients;
            pre[c].prepare (spec);
            post[c].prepare (spec);
        }
        shaper.prepare (spec);
    }

    void setRate (float hz) { rateHz.setTargetValue (hz); }

    void process (juce::AudioBuffer<float>& buffer)
    {
        const int n = buffer.getNumSamples();
        float* channels[numChannels] = { buffer.getWritePointer (0), buffer.getWritePointer (1) };

        for (int i = 0; i < n; ++i)
        {
            const float gIn = inputGain.getNextValue(), gOut = outputGain.getNextValue(), m = mix.getNextValue();
            const float r = rateHz.getNextValue();
            // The cutoff is half the reduced rate, 22082 Hz giving 11041 Hz. The upper limit of 20
            // kHz keeps the design below the 24 kHz Nyquist frequency.
            const float fc = juce::jlimit (20.0f, 20000.0f, r * 0.5f);

            *preCoefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (sampleRate, fc, 0.707f);
            *postCoefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (sampleRate, fc, 0.5f);

            // phase counts down in units of one hold. At 22082 Hz it loses about 0.46 per sample,
            // so without jitter a capture comes every 2.17 samples on average; jitter 0.1 shortens
            // a hold by up to a tenth. It starts at 0, so the first sample is captured.
            phase -= r / (float) sampleRate;
            const bool capture = phase <= 0.0f;
            if (capture)
                phase += 1.0f - random.nextFloat() * jitter;

            for (int c = 0; c < numChannels; ++c)
            {
                const float dry = channels[c][i];
                const float shaped = shaper.processSample (dry * gIn);
                const float crushed = std::ceil (shaped * levels) / levels;
                // Runs on every sample, captured or not, because the filter's history has to
                // follow the full-rate signal.
                const float filtered = pre[c].processSample (crushed);
                if (capture)
                    held[c] = filtered;
                const float wet = post[c].processSample (held[c]) * gOut;
                channels[c][i] = dry * (1.0f - m) + wet * m;
            }
        }
    }

private:
    juce::SmoothedValue<float> inputGain, outputGain, mix, rateHz { 22082.0f };
    juce::dsp::WaveShaper<float, std::function<float (float)>> shaper;
    // These match setWorkingParameters: exponent 1 - 0.6 * 0.3 = 0.82, and depth 0.593 yields
    // close to 3000 levels.
    float exponent = 0.82f, levels = 3000.0f, jitter = 0.1f, phase = 0.0f;
    float held[numChannels] {};
    // A fixed seed repeats the same jitter sequence for each new instance.
    juce::Random random { 1234 };
    juce::dsp::IIR::Coefficients<float>::Ptr preCoefficients, postCoefficients;
    juce::dsp::IIR::Filter<float> pre[numChannels], post[numChannels];
};

void runReference (benchmark::State& state, bool automateRate)
{
    const int blockSize = (int) state.range (0);
    FrameworkReference reference (blockSize);
    Signal signal (blockSize);
    float rate = 22082.0f;

    harvelin::benchmarking::runBlocks (state, sampleRate, blockSize, [&] {
        if (automateRate)
        {
            // Steps of 500 Hz up to 40 kHz, then back to 8 kHz, so every block brings a new rate.
            rate = rate >= 40000.0f ? 8000.0f : rate + 500.0f;
            reference.setRate (rate);
        }
        signal.refill();
        reference.process (signal.work);
        benchmark::DoNotOptimize (signal.work.getReadPointer (0));
        benchmark::ClobberMemory();
    });
}

void SarvoProcessBlock (benchmark::State& state) { runSarvo (state, false); }
void SarvoProcessBlockRateAutomated (benchmark::State& state) { runSarvo (state, true); }
void FrameworkReferenceChain (benchmark::State& state) { runReference (state, false); }
void FrameworkReferenceChainRateAutomated (benchmark::State& state) { runReference (state, true); }
} // namespace

// Each Sarvo benchmark is followed by its reference with the same block sizes, so neighbouring
// results compare directly.
BENCHMARK (SarvoProcessBlock)->Apply (harvelin::benchmarking::standardBlockSizes);
BENCHMARK (FrameworkReferenceChain)->Apply (harvelin::benchmarking::standardBlockSizes);
BENCHMARK (SarvoProcessBlockRateAutomated)->Apply (harvelin::benchmarking::standardBlockSizes);
BENCHMARK (FrameworkReferenceChainRateAutomated)->Apply (harvelin::benchmarking::standardBlockSizes);
