#pragma once

#include <dsp/Vec4.h>

#include <algorithm>
#include <cstddef>
#include <memory>

namespace nimbel
{

/** Number of entries of every look-ahead and dry delay line (a power of two). */
constexpr int delayLineCapacity = 16384;

/** The longest delay a line gives, in samples. */
constexpr int maximumDelaySamples = delayLineCapacity - 1;

/** A fixed delay line of one channel's samples, used for the dry (reconstructed or bypassed)
    path so that it keeps the same latency as the look-ahead band path.

    process writes a sample and returns the one written `delay` calls earlier; a delay of 0
    returns the sample just written. The buffer is allocated and zeroed at construction. */
class DryDelayLine
{
public:
    DryDelayLine() : buffer (new float[delayLineCapacity]()) {}

    /** Sets the delay in samples (clamped to 0..maximumDelaySamples); the read position moves
        to match, the stored samples stay. */
    void setDelay (int samples) noexcept { delay = std::clamp (samples, 0, maximumDelaySamples); }
    int getDelay() const noexcept { return delay; }

    float process (float x) noexcept
    {
        buffer[static_cast<std::size_t> (writeIndex)] = x;
        const float out = buffer[static_cast<std::size_t> ((writeIndex - delay) & mask)];
        writeIndex = (writeIndex + 1) & mask;
        return out;
    }

    void clear() noexcept { std::fill (buffer.get(), buffer.get() + delayLineCapacity, 0.0f); }

private:
    static constexpr int mask = delayLineCapacity - 1;
    std::unique_ptr<float[]> buffer;
    int delay = 0;
    int writeIndex = 0;
};

/** The look-ahead delay of one channel's band group: four bands (lanes) delayed together by the
    same number of samples. Same rules as DryDelayLine. */
class BandDelayLine
{
public:
    BandDelayLine() : buffer (new harvelin::dsp::Vec4[delayLineCapacity]) {}

    void setDelay (int samples) noexcept { delay = std::clamp (samples, 0, maximumDelaySamples); }
    int getDelay() const noexcept { return delay; }

    harvelin::dsp::Vec4 process (harvelin::dsp::Vec4 x) noexcept
    {
        buffer[static_cast<std::size_t> (writeIndex)] = x;
        const harvelin::dsp::Vec4 out = buffer[static_cast<std::size_t> ((writeIndex - delay) & mask)];
        writeIndex = (writeIndex + 1) & mask;
        return out;
    }

    /** Stores x without reading (keeps the line current while its output is not used). */
    void push (harvelin::dsp::Vec4 x) noexcept
    {
        buffer[static_cast<std::size_t> (writeIndex)] = x;
        writeIndex = (writeIndex + 1) & mask;
    }

    void clear() noexcept { std::fill (buffer.get(), buffer.get() + delayLineCapacity, harvelin::dsp::Vec4()); }

private:
    static constexpr int mask = delayLineCapacity - 1;
    std::unique_ptr<harvelin::dsp::Vec4[]> buffer; // Vec4 is 16-byte aligned; new[] honours it
    int delay = 0;
    int writeIndex = 0;
};

} // namespace nimbel
