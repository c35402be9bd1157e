/*
 * Windows a block of samples, transforms it and turns the magnitudes into levels, all in one work
 * buffer that is then copied into a free slot. The AbstractFifo holds no samples: it only hands
 * out slot indices, and a slot counts as waiting once finishedWrite is called. readFrame takes the
 * slots in the order process filled them.
 */
#include "AnalyzerFftProcessor.h"

#include <algorithm>
#include <cmath>

namespace harvelin::parameter_widgets
{
namespace
{
    int atLeastTwo (int n) noexcept { return std::max (2, n); }
} // namespace

AnalyzerFftProcessor::AnalyzerFftProcessor (int numSlotsIn)
    : fft (std::make_unique<juce::dsp::FFT> (fftOrder)),
      numSlots (atLeastTwo (numSlotsIn)),
      slots (static_cast<size_t> (numSlots), std::vector<float> (workSize, 0.0f)),
      work (workSize, 0.0f),
      window (fftSize, 0.0f),
      ready (atLeastTwo (numSlotsIn))
{
    juce::dsp::WindowingFunction<float>::fillWindowingTables (
        window.data(), fftSize, juce::dsp::WindowingFunction<float>::blackmanHarris, false);
}

void AnalyzerFftProcessor::process (const float* samples) noexcept
{
    // The transform works in place and needs twice fftSize floats, so the upper half is cleared
    // too instead of keeping the previous frame's values.
    std::fill (work.begin(), work.end(), 0.0f);
    std::copy (samples, samples + fftSize, work.begin());
    juce::FloatVectorOperations::multiply (work.data(), window.data(), fftSize);

    fft->performFrequencyOnlyForwardTransform (work.data());

    for (int i = 0; i < numLevels; ++i)
    {
        auto& bin = work[static_cast<size_t> (i)];
        const auto magnitude = bin / static_cast<float> (numLevels);
        const bool usable = std::isfinite (magnitude);

        // Without a mapping, a raw magnitude of 2048 gives 0 dB and 204.8 gives -20 dB; zero and
        // non-finite values never reach the logarithm.
        if (levelMapping)
            bin = levelMapping (usable ? magnitude : 0.0f, floor);
        else if (usable && magnitude > 0.0f)
            bin = std::max (floor, 20.0f * std::log10 (magnitude));
        else
            bin = floor;
    }

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    ready.prepareToWrite (1, start1, size1, start2, size2);

    if (size1 + size2 == 0)
        return; // every slot is waiting: the frame is dropped

    auto& slot = slots[static_cast<size_t> (size1 > 0 ? start1 : start2)];
    std::copy (work.begin(), work.end(), slot.begin());
    ready.finishedWrite (1);
}

const float* AnalyzerFftProcessor::readFrame (int& size) noexcept
{
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    ready.prepareToRead (1, start1, size1, start2, size2);

    if (size1 + size2 == 0)
    {
        size = 0;
        return nullptr;
    }

    const auto* frame = slots[static_cast<size_t> (size1 > 0 ? start1 : start2)].data();
    // Releasing only moves the read index; the levels stay in the slot until process writes there
    // again.
    ready.finishedRead (1);
    size = workSize;
    return frame;
}
} // namespace harvelin::parameter_widgets
