#pragma once

#include "AnalyzerFftProcessor.h"
#include "AnalyzerPathGenerator.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace harvelin::parameter_widgets
{
/** A live magnitude spectrum: the latest 4096 input samples analysed into 2048 bins, drawn as a
    filled (or stroked) curve on a logarithmic frequency axis, with a peak hold that falls
    0.8 dB per frame.

    The owner pushes audio with pushSamples and calls processPendingFrames from its timer; both
    run on the message thread. Between audio frames the owner may call decayCurve to let the
    drawn curve fall.
*/
class HVSpectrumAnalyzerComponent : public juce::Component
{
public:
    static constexpr int historySize = AnalyzerFftProcessor::fftSize;
    static constexpr int numBins = AnalyzerFftProcessor::numLevels;

    /** numFrames: slots of each of the two internal queues. */
    explicit HVSpectrumAnalyzerComponent (int numFrames);
    ~HVSpectrumAnalyzerComponent() override = default;

    /** A curve through the current points; when closeToBottom, closed along the bottom edge.
        Corners rounded with the corner radius when it is above 0. Empty without points. */
    virtual juce::Path createCurvePath (bool closeToBottom);

    /** Lets every current point fall by 1% of the height (to the bottom once within half a
        pixel of it), rebuilds the curve and repaints. */
    virtual void decayCurve();

    /** Appends count samples to the input history (only the last 4096 of a longer block count;
        samples that are not numbers are taken as silence) and analyses the history. */
    void pushSamples (const float* samples, int count);

    /** Moves the analysed frames into the curve and repaints (with repaintOnlyOnChange set,
        only when the curve's points moved). Nothing below a height of 1. */
    void processPendingFrames();

    /** When set, processPendingFrames repaints only when the curve's points changed: an owner
        whose timer feeds silence (or nothing) leaves a settled curve alone. Off by default. */
    void setRepaintOnlyOnChange (bool shouldRepaintOnlyOnChange) noexcept { repaintOnlyOnChange = shouldRepaintOnlyOnChange; }
    bool getRepaintOnlyOnChange() const noexcept { return repaintOnlyOnChange; }

    /** Ignored unless rate is finite, above 0 and new: the bins then move to rate / 4096 Hz. */
    void setSampleRate (double rate);
    double getSampleRate() const noexcept { return sampleRate; }

    /** The horizontal axis, Hz (ignored unless 0 < low < high). */
    void setFrequencyRange (float lowHz, float highHz);

    /** The analysis floor and the level at the top edge, dB (ignored unless floor < top). */
    void setLevelRange (float floorDb, float topDb);

    void setCornerRadius (float radius) noexcept { cornerRadius = radius; }
    float getCornerRadius() const noexcept { return cornerRadius; }
    void setFilled (bool shouldFill) noexcept { filled = shouldFill; }
    bool isFilled() const noexcept { return filled; }
    void setColour (juce::Colour newColour) noexcept { colour = newColour; }
    juce::Colour getColour() const noexcept { return colour; }

    /** The x of a frequency across the width (0 for frequencies that are not above 0). */
    float frequencyToX (float hz) const noexcept;

    const std::vector<juce::Point<float>>& getCurrentPoints() const noexcept { return currentPoints; }
    const juce::Path& getCurve() const noexcept { return curve; }

    /** The input history, oldest sample first (historySize samples). */
    const float* getHistory() const noexcept { return history.data(); }

    AnalyzerFftProcessor& getFftProcessor() noexcept { return fftProcessor; }
    AnalyzerPathGenerator& getPathGenerator() noexcept { return pathGenerator; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Path curve;
    std::vector<juce::Point<float>> currentPoints;
    std::vector<float> history;
    int historyLength = historySize;
    AnalyzerFftProcessor fftProcessor;
    AnalyzerPathGenerator pathGenerator;
    double sampleRate = 44100.0;
    float cornerRadius = 0.0f;
    bool filled = true;
    bool repaintOnlyOnChange = false;
    juce::Colour colour { 0x88000000 };
    juce::PathStrokeType strokeStyle { 1.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVSpectrumAnalyzerComponent)
};
} // namespace harvelin::parameter_widgets
