#pragma once

#include "dsp/RbjBiquad.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace ostrel
{
/** The tempo-synced feedback delay: a stereo loop through a resonant high-pass and low-pass.

    A change of the delay length does not move a read position through the old echoes: the
    loop switches to the second buffer, which starts silent, and the output crossfades from the
    old buffer (which keeps playing its echoes) into the new one over 1000 samples. A buffer is
    never cleared on the audio thread: each one remembers which frames it has written since it
    became current, and a frame not written yet reads as silence, exactly as if the buffer had
    been cleared at the switch. Once the delay runs, the input fades into the new buffer over the
    same 1000 samples, so that its first echo starts as smoothly as the crossfade.

    The value fed back is softly limited (transparent up to 2, never above 4), so a resonant
    loop whose gain exceeds one saturates instead of running away to infinity.
*/
class SyncedDelay
{
public:
    static constexpr int capacity = 3104000; // stereo frames per buffer

    SyncedDelay (float delaySeconds, float sampleRate);

    void setSampleRate (float newSampleRate) noexcept;
    /** Sets the delay (seconds); the length becomes int(seconds * rate), 1 to capacity frames.
        The switch to the new length happens at the next processed frame. */
    void setDelayTime (float seconds) noexcept;
    void setFeedbackTarget (float feedback) noexcept { feedbackTarget = feedback; }

    RbjBiquad& getLoopHighPass() noexcept { return loopHighPass; }
    RbjBiquad& getLoopLowPass() noexcept { return loopLowPass; }

    int getTargetLength() const noexcept { return targetLength; }
    int getCurrentLength() const noexcept { return currentLength; }
    float getDelayTime() const noexcept { return delayTime; }
    bool isCrossfading() const noexcept { return crossfade > 0.0f; }

    /** The next switch counts as one before the first frame: the input enters the new buffer at
        once. The owner calls this when playback is prepared afresh. */
    void restart() noexcept { running = false; }

    /** Feeds (left, right) into the loop and replaces it by the delayed signal (wet only). */
    void process (float& left, float& right) noexcept
    {
        if (targetLength != currentLength)
            switchBuffers();

        float g = 1.0f;
        if (crossfade > 0.0f)
        {
            g = 1.0f - crossfade;
            crossfade -= 0.001f;
        }

        if (smoothedFeedback != feedbackTarget)
            smoothedFeedback += (feedbackTarget - smoothedFeedback) * 0.1f;

        auto& now = tenure[current];
        float* frame = buffers[current].get() + 2 * writePosition;
        const bool fresh = now.written >= now.length; // the frame was written in this tenure
        const float dL = fresh ? frame[0] : 0.0f;
        const float dR = fresh ? frame[1] : 0.0f;
        if (now.written < now.length)
            ++now.written;

        const float loopGain = g * smoothedFeedback;
        float newL = loopGain * dL + (fadeInput ? g * left : left);
        float newR = loopGain * dR + (fadeInput ? g * right : right);
        loopHighPass.process (newL, newR);
        loopLowPass.process (newL, newR);
        frame[0] = limitLoop (newL);
        frame[1] = limitLoop (newR);

        if (crossfade > 0.0f)
        {
            float oldL = 0.0f, oldR = 0.0f;
            if (previousHolds (writePosition))
            {
                const float* old = buffers[1 - current].get() + 2 * writePosition;
                oldL = old[0];
                oldR = old[1];
            }
            left = (1.0f - g) * oldL + g * dL;
            right = (1.0f - g) * oldR + g * dR;
        }
        else
        {
            left = dL;
            right = dR;
        }

        if (++writePosition >= currentLength)
            writePosition = 0;
        running = true;
    }

    /** The soft limit of the loop: identity up to |x| = 2, then a knee towards 4; non-finite
        values become 0. */
    static float limitLoop (float x) noexcept
    {
        constexpr float knee = 2.0f;
        const float magnitude = std::abs (x);
        if (magnitude <= knee)
            return x;
        if (! (magnitude < 3.0e38f)) // infinity or NaN
            return 0.0f;
        const float over = magnitude - knee;
        const float limited = knee + over / (1.0f + over / knee);
        return x < 0.0f ? -limited : limited;
    }

private:
    /** What a buffer holds: the frames written since it last became current, which run
        circularly from start over written frames of a loop of length frames. */
    struct Tenure
    {
        int start = 0, length = 1, written = 0;
    };

    bool previousHolds (int position) const noexcept
    {
        const auto& old = tenure[1 - current];
        if (position >= old.length)
            return false;
        if (old.written >= old.length)
            return true;
        int offset = position - old.start;
        if (offset < 0)
            offset += old.length;
        return offset < old.written;
    }

    void switchBuffers() noexcept;
    int lengthFor (float seconds) const noexcept;

    juce::HeapBlock<float> buffers[2]; // interleaved left, right
    Tenure tenure[2];
    int current = 0;                   // index of the buffer being written; the other one fades out
    int writePosition = 0;
    int targetLength = 1, currentLength = 1;
    float crossfade = 0.0f; // 1 at a switch, falling by 0.001 per frame; <= 0 when none
    bool fadeInput = false; // the input fades in with the crossfade (a switch while running)
    bool running = false;
    float smoothedFeedback = 0.0f, feedbackTarget = 0.6f;
    float sampleRate = 44100.0f;
    float delayTime = 0.0f; // seconds
    RbjBiquad loopHighPass, loopLowPass;
};
} // namespace ostrel
