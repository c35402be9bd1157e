#pragma once

#include "dsp/FeedbackDelayLine.h"
#include "dsp/ModulatedPredelayLine.h"
#include "dsp/TapDisplayRecord.h"
#include "dsp/ThreeBandSplitter.h"

#include <plugin/ShortFade.h>
#include <widgets-legacy/QDAEEffect.h>

#include <array>
#include <cstdint>
#include <memory>

namespace marvon
{
/** Marvon's engine: the mono sum of a stereo input split into three bands, re-weighted and fed to
    fifty taps (a feedback delay line, a modulated pre-delay and a pan stage each); the taps' sum,
    scaled by the number of taps that play, is mixed with the dry input by an equal-power law.

    setParameter takes values in their units (see the processor's table). process runs on the
    audio thread; everything else is called while the owner holds its callback lock, so nothing
    changes during a block. All buffers are allocated at construction at their largest lengths,
    as zeros from the system (ZeroPageBuffer): memory is taken only by the slots the taps run
    through. The LFO tables are shared by every instance.

    Once the engine runs (from its first processed frame after construction or clearState), a
    host's change never reaches the sound in one frame: the mix, the band gains and splits and
    each tap's pan, gains and feedback ramp over 5 ms, the divisor follows the taps that play over
    as long, a tap switched on or off fades in or out, and a tap's new delay time or pre-delay
    waits for the tap to fade out, then clears its line as before and fades the line's input in,
    so that neither the old echoes' end nor the new ones' start is a cut. Before that every
    setting applies at once, exactly as it always did.
*/
class MarvonProcessor : public harvelin::legacy_widgets::QDAEEffect
{
public:
    static constexpr int numTaps = 50;

    /** The types of setParameter below firstTapType: the global settings. */
    enum GlobalType : int
    {
        mixType = 0,    // 0 dry .. 1 wet
        lowSplitType,   // Hz
        midSplitType,   // Hz
        lowGainType,    // linear, 0 .. 2
        midGainType,    // linear, 0 .. 2
        highGainType,   // linear, 0 .. 2
        zoomType,       // the editor's; ignored here
        firstTapType
    };

    /** Field j of a tap: type firstTapType + fieldsPerTap x tap + j. */
    enum TapField : int
    {
        tapPan = 0,      // -1 left .. +1 right
        tapHighCutGain,  // gain of the high band into the tap
        tapFeedback,     // feedback factor
        tapPredelay,     // seconds, held at 1
        tapDelayTime,    // seconds, held below capacity
        tapActive,       // the tap runs at 0.5 or more
        tapPredelayGain, // input gain
        fieldsPerTap
    };

    static constexpr int numTypes = firstTapType + numTaps * fieldsPerTap; // 357

    /** The type of field j of tap k. */
    static constexpr int tapType (int tap, int field) noexcept { return firstTapType + fieldsPerTap * tap + field; }

    /** -3 dB: the pan law's gain of each side at the centre. */
    static constexpr float panCentreGain = 0.70794576f;

    explicit MarvonProcessor (float sampleRate);
    ~MarvonProcessor() override;
    MarvonProcessor (const MarvonProcessor&) = delete;
    MarvonProcessor& operator= (const MarvonProcessor&) = delete;

    /** A GlobalType, or tapType (k, j) for tap k's field j, with its value in its unit. Zoom,
        other types and non-finite values are ignored. */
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

    /** Clears every delay line and the splitter (positions and LFOs keep running); settings that
        are still on their way arrive at once, and the next ones apply at once until audio runs
        again. */
    void clearState() noexcept;

    /** True from the first processed frame after construction or clearState. */
    bool isRunning() const noexcept { return running; }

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

    /** What moves in a tap while the engine runs. */
    struct TapMotion
    {
        harvelin::plugin::ShortRamp left, right, highCut, predelayGain, feedback;
        harvelin::plugin::ShortFade active;        // on while the tap is switched on
        harvelin::plugin::ShortFade heard;         // the tap's output; off while a new pre-delay waits
        harvelin::plugin::ShortFade feedW;         // into the pre-delay; off while a new delay time waits
        harvelin::plugin::ShortFade feedIn;        // into the delay line
        bool delayWaits = false, predelayWaits = false;
        int delayLength = 1;          // samples, the delay time that waits
        float predelaySeconds = 0.0f; // the pre-delay that waits
        bool moving = false;          // anything above moves or waits

        bool anythingMoves() const noexcept;
        /** A waiting delay time or pre-delay may be applied: what it would cut has faded out. */
        bool readyForDelays() const noexcept;
    };

    static Pan panFor (float position) noexcept;
    void setTapField (int tap, int field, float value) noexcept;
    /** A tap's new delay time (samples) or pre-delay (seconds): at once, or once the tap has faded out. */
    void setTapDelay (int tap, int length) noexcept;
    void setTapPredelay (int tap, float seconds) noexcept;
    void applyWaitingDelays (int tap) noexcept;
    /** Everything of a tap that is not heard (or, settling, of any tap) at its target at once. */
    void settleSilentTap (int tap) noexcept;
    static void restIfNothingWaits (TapMotion& m) noexcept;
    void setGlobal (float& field, harvelin::plugin::ShortRamp& ramp, float value) noexcept;
    void updateSplits() noexcept;
    void refreshDisplay (int tap) noexcept;
    /** Every ramp and fade at its target, every waiting delay applied. */
    void settleMotion() noexcept;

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

    std::array<TapMotion, numTaps> motion;
    harvelin::plugin::ShortRamp mixRamp, lowSplitRamp, midSplitRamp, lowGainRamp, midGainRamp, highGainRamp, divisorRamp;
    bool globalsMoving = false;
    bool running = false;
};
} // namespace marvon
