/*
 * Slides incoming audio through a fixed-length window, has the whole window analysed on each push,
 * and turns analysed frames into a stored path that painting only draws. Control runs in two
 * steps: pushSamples feeds fftProcessor, then processPendingFrames drains it into pathGenerator
 * and rebuilds the curve from the points that come back. The points are shared state: decayCurve
 * lowers them in place, so the next check for changes compares against the fallen curve.
 */
#include "HVSpectrumAnalyzerComponent.h"

#include <algorithm>
#include <cmath>

namespace harvelin::parameter_widgets
{
HVSpectrumAnalyzerComponent::HVSpectrumAnalyzerComponent (int numFrames)
    : history (historySize, 0.0f),
      fftProcessor (numFrames),
      pathGenerator (numFrames)
{
    pathGenerator.setNumBins (numBins);
    setLevelRange (-78.0f, -18.0f);
    pathGenerator.setFrequencyRange (20.0f, 20000.0f);
    // setSampleRate ignores a rate equal to the current one, so the starting bin width must be set
    // here: 44100 / 4096 is about 10.77 Hz.
    pathGenerator.setBinWidth (static_cast<float> (sampleRate / historySize));
}

void HVSpectrumAnalyzerComponent::pushSamples (const float* samples, int count)
{
    if (samples == nullptr || count <= 0)
        return;

    // A block of 512 keeps 3584 old samples in front of it; a block of 5000 skips its first 904
    // and replaces the whole window.
    const auto taken = std::min (count, historyLength);
    const auto* newest = samples + (count - taken);
    const auto kept = historyLength - taken;

    // Drop the oldest samples at the front, append the block at the end.
    std::copy (history.begin() + taken, history.end(), history.begin());

    for (int i = 0; i < taken; ++i)
    {
        // A single NaN or infinity would spread through the transform into the bins for as long as
        // it stayed in the window.
        const auto sample = newest[i];
        history[static_cast<size_t> (kept + i)] = std::isfinite (sample) ? sample : 0.0f;
    }

    fftProcessor.process (history.data());
}

void HVSpectrumAnalyzerComponent::processPendingFrames()
{
    const auto height = static_cast<float> (getHeight());
    const auto width = static_cast<float> (getWidth());

    if (height < 1.0f)
        return;

    while (fftProcessor.getNumReady() > 0)
    {
        int size = 0;

        if (const auto* levels = fftProcessor.readFrame (size))
            pathGenerator.addSpectrum (levels, size, width, height);
    }

    auto points = pathGenerator.getPoints (width, height);
    // An empty result keeps the old points and does not count as a change.
    const auto changed = ! points.empty() && points != currentPoints;

    if (! points.empty())
        currentPoints = std::move (points);

    if (! currentPoints.empty() && (changed || ! repaintOnlyOnChange))
        curve = createCurvePath (filled);

    if (changed || ! repaintOnlyOnChange)
        repaint();
}

void HVSpectrumAnalyzerComponent::setSampleRate (double rate)
{
    if (! std::isfinite (rate) || ! (rate > 0.0) || rate == sampleRate)
        return;

    sampleRate = rate;
    pathGenerator.setBinWidth (static_cast<float> (rate / historySize));
}

void HVSpectrumAnalyzerComponent::setFrequencyRange (float lowHz, float highHz)
{
    pathGenerator.setFrequencyRange (lowHz, highHz);
}

void HVSpectrumAnalyzerComponent::setLevelRange (float floorDb, float topDb)
{
    if (! std::isfinite (floorDb) || ! std::isfinite (topDb) || ! (floorDb < topDb))
        return;

    fftProcessor.setFloor (floorDb);
    pathGenerator.setLevelRange (floorDb, topDb);
}

float HVSpectrumAnalyzerComponent::frequencyToX (float hz) const noexcept
{
    const auto span = pathGenerator.getLogHigh() - pathGenerator.getLogLow();

    if (! (hz > 0.0f) || ! std::isfinite (hz) || ! (span > 0.0f))
        return 0.0f;

    // With limits of 20 Hz and 20 kHz the span is 3 decades, so 200 Hz lands at a third of the
    // width. Nothing is clamped: frequencies outside the range give an x outside the component.
    return (std::log10 (hz) - pathGenerator.getLogLow()) / span * static_cast<float> (getWidth());
}

juce::Path HVSpectrumAnalyzerComponent::createCurvePath (bool closeToBottom)
{
    juce::Path path;

    if (currentPoints.empty())
        return path;

    path.startNewSubPath (currentPoints.front());

    for (size_t i = 1; i < currentPoints.size(); ++i)
        path.lineTo (currentPoints[i]);

    if (closeToBottom)
    {
        const auto width = static_cast<float> (getWidth());
        const auto height = static_cast<float> (getHeight());
        path.lineTo (width, height);
        path.lineTo (0.0f, height);
        path.closeSubPath();
    }

    if (cornerRadius > 0.0f)
        return path.createPathWithRoundedCorners (cornerRadius);

    return path;
}

void HVSpectrumAnalyzerComponent::decayCurve()
{
    const auto height = static_cast<float> (getHeight());

    for (auto& point : currentPoints)
    {
        // y grows downwards. At height 200 a point falls 2 pixels per call, and past 199.5 it is
        // set to 200, so repeated calls cannot push it below the edge.
        auto y = point.y + 0.01f * height;

        if (y > height - 0.5f)
            y = height;

        point.y = y;
    }

    if (! currentPoints.empty())
        curve = createCurvePath (filled);

    repaint();
}

void HVSpectrumAnalyzerComponent::resized()
{
    pathGenerator.moveFirstPointsTo ({ 0.0f, static_cast<float> (getHeight()) });
}

void HVSpectrumAnalyzerComponent::paint (juce::Graphics& g)
{
    g.setColour (colour);

    if (filled)
        g.fillPath (curve);
    else
        g.strokePath (curve, strokeStyle);
}
} // namespace harvelin::parameter_widgets
