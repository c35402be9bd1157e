#pragma once

#include <juce_dsp/juce_dsp.h>

#include <functional>
#include <memory>
#include <vector>

namespace harvelin::parameter_widgets
{
/** Turns the latest 4096 input samples into a frame of decibel levels for a spectrum display.

    Each process call windows the samples (Blackman-Harris, not normalised), takes the
    magnitudes of their 4096-point transform and maps bin i of the first 2048 to
    20 log10 (magnitude / 2048) dB, never below the floor. The finished frame (8192 floats, the
    levels first) goes into a ring of result slots from which readFrame takes it; a frame that
    finds the ring full is dropped.

    Every buffer is allocated at construction: process allocates nothing. The ring is a
    single-producer, single-consumer index ring, so process and readFrame could run on two
    threads; the kit runs both on the message thread.
*/
class AnalyzerFftProcessor
{
public:
    /** Maps a bin magnitude (0 when it was not finite) and the floor to a level in dB. */
    using LevelMapping = std::function<float (float magnitude, float floorDb)>;

    static constexpr int fftOrder = 12;
    static constexpr int fftSize = 1 << fftOrder;   // samples per transform
    static constexpr int numLevels = fftSize / 2;   // levels per frame
    static constexpr int workSize = 2 * fftSize;    // floats per frame
    static constexpr int windowMethod = juce::dsp::WindowingFunction<float>::blackmanHarris;

    /** numSlots result slots (at least 2; the ring holds one frame fewer than its slots). */
    explicit AnalyzerFftProcessor (int numSlots);

    /** Replaces the decibel mapping (none by default). Not while process runs. */
    void setLevelMapping (LevelMapping mapping) { levelMapping = std::move (mapping); }

    /** The lowest level a bin reports, dB. */
    void setFloor (float floorDb) noexcept { floor = floorDb; }
    float getFloor() const noexcept { return floor; }

    /** Analyses fftSize samples and queues the frame. */
    void process (const float* samples) noexcept;

    /** Frames waiting to be read. */
    int getNumReady() const noexcept { return ready.getNumReady(); }

    /** The oldest waiting frame and size = workSize, or null and size 0. The slot is released
        at once: use the frame before the next process call. */
    const float* readFrame (int& size) noexcept;

    int getNumSlots() const noexcept { return numSlots; }

    /** The window table (fftSize entries). */
    const float* getWindow() const noexcept { return window.data(); }

private:
    LevelMapping levelMapping;
    std::unique_ptr<juce::dsp::FFT> fft;
    int numSlots = 0;
    std::vector<std::vector<float>> slots;
    std::vector<float> work;
    float floor = -80.0f;
    std::vector<float> window;
    juce::AbstractFifo ready;
};
} // namespace harvelin::parameter_widgets
