#pragma once

#include <widgets-legacy/QDAEEffect.h>

#include <array>
#include <cstdint>
#include <memory>

namespace marvon
{
/** What the editor's tap map shows of one tap, in parameter order. Times are read back from the
    delay lines, so they are whole samples over the engine's sample rate. */
struct TapDisplayRecord
{
    float pan;             // -1 left .. +1 right
    float highCutGain;     // gain of the high band into the tap
    float feedback;        // feedback factor of the tap's delay line
    float predelaySeconds; // (pre-delay line length - 100) / sample rate
    float delaySeconds;    // feedback line length / sample rate
    float active;          // the tap runs at 0.5 or more
    float predelayGain;    // input gain of the tap
};

static_assert (sizeof (TapDisplayRecord) == 7 * sizeof (float), "seven floats, in parameter order");

//==============================================================================
/** A recirculating delay line: each frame it returns the sample written `length` frames ago and
    stores that sample times the feedback plus the new input in its place. */
class FeedbackDelayLine
{
public:
    /** Capacity is the integer part of half a second at sampleRate (at least 2 samples). */
    FeedbackDelayLine (float sampleRate, float delaySeconds, float feedback);

    /** n samples, held at 1 .. capacity - 1. A length other than the current one clears the
        buffer (its contents would otherwise come out at the wrong time). */
    void setLength (int n) noexcept;
    void setFeedback (float newFeedback) noexcept { feedback = newFeedback; }
    void clear() noexcept;

    int getLength() const noexcept { return length; }
    int getCapacity() const noexcept { return capacity; }
    float getFeedback() const noexcept { return feedback; }

    /** One frame: advances, returns the delayed sample w and stores w x feedback + input. */
    float process (float input) noexcept
    {
        if (++position >= length)
            position = 0;
        float& slot = buffer[(size_t) position];
        const float w = slot;
        slot = w * feedback + input;
        return w;
    }

private:
    std::unique_ptr<float[]> buffer;
    float feedback = 0.0f;
    int length = 1;
    int position = 0;
    int capacity = 2;
    float sampleRate;
};

//==============================================================================
/** The pre-delay of a tap: a circular buffer of C samples whose read position runs floor(C / 2)
    ahead of its write position, so the tap hears its input ceil(C / 2) samples late, moved by a
    sine LFO of a few samples' depth (a slow chorus that decorrelates the taps). C is the pre-delay
    in samples plus 100, which keeps the modulated read well away from the write position. */
class ModulatedPredelayLine
{
public:
    static constexpr int tableSize = 4096;
    static constexpr int headroom = 100;

    ModulatedPredelayLine (float sampleRate, float depthSamples, float rateHz, float predelaySeconds);

    /** C := integer part of (min(seconds, 1) x sample rate + 100). A new length clears the buffer
        and places the read position floor(C / 2) ahead of the write position again, so the
        pre-delay a setting gives never depends on what the line did before. */
    void setPredelay (float seconds) noexcept;
    void clear() noexcept;

    int getLength() const noexcept { return length; }
    int getCapacity() const noexcept { return capacity; }
    int getWritePosition() const noexcept { return writePosition; }
    int getReadPosition() const noexcept { return readPosition; }
    float getDepth() const noexcept { return depth; }
    float getRate() const noexcept { return rate; }
    float getIncrement() const noexcept { return increment; }
    double getPhase() const noexcept { return phase; }
    float getTableEntry (int index) const noexcept { return table[(size_t) (index & (tableSize - 1))]; }

    /** One frame: stores w and returns the modulated delayed sample. */
    float process (float w) noexcept
    {
        if (++writePosition >= length)
            writePosition = 0;
        if (++readPosition >= length)
            readPosition = 0;

        const float e = table[(size_t) (static_cast<int> (phase) & (tableSize - 1))];
        phase += increment;
        if (phase >= static_cast<double> (tableSize))
            phase -= static_cast<double> (tableSize);

        buffer[(size_t) writePosition] = w;

        // read + e + C is at least C - depth >= 0 and below 2C + depth < 3C.
        const float where = static_cast<float> (readPosition) + e + static_cast<float> (length);
        int index = static_cast<int> (where);
        if (index >= length)
            index -= length;
        if (index >= length)
            index -= length;
        return buffer[(size_t) index];
    }

private:
    void placePositions() noexcept;

    std::unique_ptr<float[]> buffer;
    float depth;
    float rate;
    float sampleRate;
    double phase = 0.0;
    float increment = 0.0f;
    int length = headroom;
    int capacity = headroom + 1;
    int writePosition = 0;
    int readPosition = 0;
    std::array<float, tableSize> table {};
};

//==============================================================================
/** The three-band split of the mono input: two cascades of four one-pole low-passes (at the low
    and the mid split) in double precision, and the input delayed by three frames, from which the
    bands are taken so that low + mid + high is that delayed input exactly. */
struct ThreeBandSplitter
{
    /** 2^-32 + 2^-64, added in the first stage of each cascade so it never decays into
        subnormal numbers. */
    static constexpr double tiny = 2.3283064370807974e-10;

    double lowCoefficient = 0.0;
    double low[4] {};
    double midCoefficient = 0.0;
    double mid[4] {};
    double history[3] {};
    double lowMultiplier = 1.0;
    double midMultiplier = 1.0;
    double highMultiplier = 1.0;

    void clearState() noexcept;

    /** c = 2 sin(pi floor(f) / floor(fs)); f at or above half the rate is lowered to 0.49 fs. */
    static double coefficientFor (double frequency, double sampleRate) noexcept;
};

//==============================================================================
/** Marvon's engine: the mono sum of a stereo input split into three bands, re-weighted and fed to
    fifty taps (a feedback delay line, a modulated pre-delay and a pan stage each); the taps' sum,
    scaled by the number of taps that play, is mixed with the dry input by an equal-power law.

    setParameter takes values in their units (see the processor's table). process runs on the
    audio thread; everything else is called while the owner holds its callback lock, so nothing
    changes during a block. All buffers are allocated at construction.
*/
class MarvonProcessor : public harvelin::legacy_widgets::QDAEEffect
{
public:
    static constexpr int numTaps = 50;
    static constexpr int fieldsPerTap = 7;
    static constexpr int firstTapType = 7;
    static constexpr int numTypes = firstTapType + numTaps * fieldsPerTap; // 357

    enum TapField
    {
        tapPan = 0,
        tapHighCutGain,
        tapFeedback,
        tapPredelay,
        tapDelayTime,
        tapActive,
        tapPredelayGain
    };

    /** -3 dB: the pan law's gain of each side at the centre. */
    static constexpr float panCentreGain = 0.70794576f;

    explicit MarvonProcessor (float sampleRate);
    ~MarvonProcessor() override;
    MarvonProcessor (const MarvonProcessor&) = delete;
    MarvonProcessor& operator= (const MarvonProcessor&) = delete;

    /** type 0 mix, 1 low split (Hz), 2 mid split (Hz), 3..5 low/mid/high gain, 6 ignored,
        7 + 7k + j tap k's field j. Other types and non-finite values are ignored. */
    void setParameter (int type, float value) noexcept;

    /** Processes numFrames interleaved stereo frames in place (never more than numBytes / 8). */
    void process (float* interleaved, int numBytes, int numFrames) override;

    bool getBoolProperty() override { return false; }
    float getFloatProperty() override { return 0.0f; }
    void setIntProperty (int value) override { intProperty = value; }
    int getIntProperty() override { return intProperty; }
    PropertyList getPropertyList() override { return {}; }
    std::int32_t getPropertyHandle() override { return -1; }
    const char* getName() override { return "Marvon"; }

    /** Clears every delay line and the splitter (positions and LFOs keep running). */
    void clearState() noexcept;

    /** Moves the other engine's lines, splitter and settings into this one and this one's into
        the other, and copies its display records: the records keep their address, so a pointer
        the editor holds stays valid. Allocation-free; the owner frees the other afterwards. */
    void swapContents (MarvonProcessor& other) noexcept;

    //==============================================================================
    const TapDisplayRecord* getTapDisplayRecords() const noexcept { return displayRecords.data(); }
    float getSampleRate() const noexcept { return sampleRate; }
    float getMix() const noexcept { return mix; }
    float getLowSplit() const noexcept { return lowSplit; }
    float getMidSplit() const noexcept { return midSplit; }
    float getLowGain() const noexcept { return lowGain; }
    float getMidGain() const noexcept { return midGain; }
    float getHighGain() const noexcept { return highGain; }
    float getLeftGain (int tap) const noexcept { return pans[(size_t) tap].left; }
    float getRightGain (int tap) const noexcept { return pans[(size_t) tap].right; }
    const ThreeBandSplitter& getSplitter() const noexcept { return splitter; }
    const FeedbackDelayLine& getFeedbackLine (int tap) const noexcept { return *feedbackLines[(size_t) tap]; }
    const ModulatedPredelayLine& getPredelayLine (int tap) const noexcept { return *predelayLines[(size_t) tap]; }

    /** Depth (samples), rate (Hz) and initial pre-delay (s) of each tap's pre-delay line. */
    struct TapModulation
    {
        float depthSamples, rateHz, initialPredelaySeconds;
    };
    static const TapModulation tapModulation[numTaps];

private:
    struct Pan
    {
        float left, right, position;
    };

    static Pan panFor (float position) noexcept;
    void setTapField (int tap, int field, float value) noexcept;
    void updateSplits() noexcept;
    void refreshDisplay (int tap) noexcept;

    float mix = 0.64039f;
    float midSplit = 4347.6953f;
    float lowSplit = 1275.2135f;
    float lowGain = 0.73891f;
    float midGain = 1.345804f;
    float highGain = 0.71982f;
    std::array<TapDisplayRecord, numTaps> displayRecords {};
    int intProperty = 0;
    std::array<std::unique_ptr<FeedbackDelayLine>, numTaps> feedbackLines;
    std::array<std::unique_ptr<ModulatedPredelayLine>, numTaps> predelayLines;
    ThreeBandSplitter splitter;
    std::array<float, numTaps> highCutGains {};
    std::array<float, numTaps> predelayGains {};
    std::array<Pan, numTaps> pans {};
    std::array<float, numTaps> activeValues {};
    float sampleRate;
};
} // namespace marvon
