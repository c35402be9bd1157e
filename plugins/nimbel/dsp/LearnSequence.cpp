#include "dsp/LearnSequence.h"

#include <algorithm>

namespace nimbel
{
namespace
{
    /** Sample k of the first N = min (numSamples, fadeSamples) gets the gain k / N. */
    void fadeIn (float* const* channels, int numChannels, int numSamples) noexcept
    {
        const int length = std::min (numSamples, LearnSequence::fadeSamples);
        for (int channel = 0; channel < numChannels; ++channel)
        {
            float* samples = channels[channel];
            for (int k = 0; k < length; ++k)
                samples[k] *= static_cast<float> (k) / static_cast<float> (length);
        }
    }
} // namespace

void LearnSequence::setLearnPressed (bool learnPressed) noexcept
{
    if (learnPressed == lastLearnPressed)
        return;

    lastLearnPressed = learnPressed;
    if (learnPressed)
        eventPending = true;
    else if (! ignoreNextRelease)
        eventPending = ! eventPending;
    ignoreNextRelease = false;
}

LearnSequence::Block LearnSequence::beginBlock (float* const* channels, int numChannels, int numSamples) noexcept
{
    Block block;
    State current = state.load (std::memory_order_relaxed);

    if (eventPending)
    {
        // The release after learning: the block's input fades in as the profile is finished.
        if (current == learning)
        {
            current = finishLearning;
            fadeIn (channels, numChannels, numSamples);
        }
        else
        {
            current = startLearning;
        }

        eventPending = false;
        fadeInNextBlock = false;
        block.fadeOutput = true;
    }
    else if (fadeInNextBlock)
    {
        // A restored profile starts processing: the same transition as a learn release.
        fadeInNextBlock = false;
        if (current == applyProfile)
        {
            fadeIn (channels, numChannels, numSamples);
            block.fadeOutput = true;
        }
    }

    // Bypassed blocks ran only the dry delays: the crossover states, look-ahead bands and
    // envelopes are from before the bypass. Reduction resumes from clean filters and fades in,
    // as after a learning pass, so no audio from before the bypass is replayed.
    if (resumeAfterBypass)
    {
        resumeAfterBypass = false;
        if (current == reducing)
        {
            engine.resetFilterBank();
            engine.clearBandProcessing();
            block.restartFiltersAfterEngine = true;
            fadeIn (channels, numChannels, numSamples);
            block.fadeOutput = true;
        }
    }

    if (current == startLearning)
    {
        engine.resetLearning();
        current = learning;
    }

    if (current == finishLearning)
    {
        engine.finishLearning (numChannels);
        // The band delays still hold audio from before the learning pass: start afresh.
        engine.clearBandProcessing();
        current = applyProfile;
    }

    if (current == applyProfile)
    {
        engine.applyProfile();
        current = reducing;
    }

    state.store (current, std::memory_order_relaxed);

    if (current == learning)
        block.mode = Mode::learning;
    else if (current == reducing)
        block.mode = Mode::reducing;
    return block;
}

void LearnSequence::processLearning (float* left, float* right, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        float l = left[i];
        float r = right != nullptr ? right[i] : l;
        engine.accumulateLearning (l, r);
        engine.processBypass (l, r);
        left[i] = l;
        if (right != nullptr)
            right[i] = r;
    }
}

void LearnSequence::endBlock (const Block& block, float* const* channels, int numChannels, int numSamples) const noexcept
{
    if (block.fadeOutput)
        fadeIn (channels, numChannels, numSamples);
}

void LearnSequence::restore (bool learned, bool learnPressed) noexcept
{
    eventPending = false;
    lastLearnPressed = learnPressed;
    ignoreNextRelease = learnPressed;

    if (learned)
    {
        if (getState() != reducing)
        {
            // Processing starts from audio the engine has not split: begin with clean filters
            // and fade in, as after a learning pass.
            engine.resetFilterBank();
            engine.clearBandProcessing();
            state.store (applyProfile, std::memory_order_relaxed);
            fadeInNextBlock = true;
        }
    }
    else
    {
        state.store (notLearned, std::memory_order_relaxed);
        fadeInNextBlock = false;
    }
}

} // namespace nimbel
