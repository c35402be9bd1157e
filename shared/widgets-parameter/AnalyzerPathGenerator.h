#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace harvelin::parameter_widgets
{
/** Turns frames of bin levels into the screen points of a spectrum curve, with a peak hold
    that falls 0.8 dB per generated frame.

    Bin j sits at (log10 (j * bin width) - log10 low) / (log10 high - log10 low) across the width
    (bin 0 at the left edge); levels map linearly from the floor (bottom) to the top (y 0). Only
    every second bin becomes a point. Finished point lists go through a ring of slots from
    addSpectrum to getPoints; a list that finds the ring full is not made.

    Message thread (the ring would let the two stages run on two threads).
*/
class AnalyzerPathGenerator
{
public:
    using Points = std::vector<juce::Point<float>>;

    static constexpr float holdFallPerFrame = 0.8f; // dB
    static constexpr int binStep = 2;

    /** numSlots point-list slots (at least 2; the ring holds one list fewer than its slots). */
    explicit AnalyzerPathGenerator (int numSlots);
    virtual ~AnalyzerPathGenerator() = default;

    /** n bins (at least 0): old holds are kept, new bins start at the floor. */
    void setNumBins (int n);
    int getNumBins() const noexcept { return numBins; }

    /** Hz per bin. A negative width puts every bin at 0. */
    void setBinWidth (float hz);
    float getBinWidth() const noexcept { return binWidth; }

    /** Level range in dB; ignored unless both are finite and floor < top. */
    void setLevelRange (float floorDb, float topDb);
    float getFloor() const noexcept { return floor; }
    float getTop() const noexcept { return top; }

    /** Frequency range in Hz; ignored unless both are finite and 0 < low < high. */
    void setFrequencyRange (float lowHz, float highHz);
    float getLowFrequency() const noexcept { return lowFrequency; }
    float getHighFrequency() const noexcept { return highFrequency; }
    float getLogLow() const noexcept { return logLow; }
    float getLogHigh() const noexcept { return logHigh; }

    /** Bin j's position (0 to 1 across the width, beyond 1 above the range). */
    float getBinPosition (int bin) const noexcept { return positions[static_cast<size_t> (bin)]; }

    /** Bin j's held level, dB. */
    float getBinLevel (int bin) const noexcept { return levels[static_cast<size_t> (bin)]; }

    /** Lets every held level fall, takes the new levels (numLevels readable at levels; bins
        beyond them and levels that are not numbers count as the floor) and queues the points
        for a width x height area. Nothing happens without bins or with the ring full. */
    void addSpectrum (const float* newLevels, int numLevels, float width, float height);

    /** The newest queued list (older ones are dropped); with none queued, the holds fall one
        frame and the points are built from them. */
    Points getPoints (float width, float height);

    /** Lists waiting in the ring. */
    int getNumReady() const noexcept { return ready.getNumReady(); }

    /** Moves the first point of every non-empty slot list to point. */
    void moveFirstPointsTo (juce::Point<float> point);

private:
    void updatePositions();
    void buildPoints (Points& points, float width, float height) const;

    int numSlots = 0;
    std::vector<Points> pointLists;
    std::vector<float> positions;
    std::vector<float> levels;
    int numBins = 0;
    float binWidth = 1.0f;
    juce::AbstractFifo ready;
    float floor = -80.0f;
    float top = -20.0f;
    float lowFrequency = 20.0f;
    float highFrequency = 20000.0f;
    float logLow = 0.0f;
    float logHigh = 0.0f;
};
} // namespace harvelin::parameter_widgets
