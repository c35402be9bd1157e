#pragma once

#include "dsp/NoiseReductionEngine.h"

#include <atomic>
#include <cstdint>

namespace nimbel
{

/** The learn sequence: turns a held Learn control into the engine's noise profile, and tells the
    processor block by block whether the engine passes the input through, learns or reduces.

    Learn states: 0 not learned (pass-through); 1 start learning; 2 learning (the profile
    accumulates, the input passes through); 4 finish learning; 5 apply the profile; 6 reducing
    noise. Pressing Learn starts a learning pass (0 or 6 -> 1 -> 2), releasing it ends the pass
    (2 -> 4 -> 5 -> 6); states 1, 4 and 5 are left within the block that enters them. The press
    block's output fades in from silence; the release block fades in both its input and its
    output. A restored profile, and reduction resuming after bypassed blocks, fade in the same
    way, so no audio the bands did not split is replayed.

    Per block the processor calls setLearnPressed with the Learn control, then beginBlock, runs
    the block in the mode it returns (processLearning in learning mode) and ends with endBlock.
    Audio-thread object driven with plain channel pointers; restore runs under the same lock as
    the audio callback. The state is atomic because the editor reads it without a lock. */
class LearnSequence
{
public:
    enum State : std::int32_t
    {
        notLearned = 0,
        startLearning = 1,
        learning = 2,
        finishLearning = 4,
        applyProfile = 5,
        reducing = 6
    };

    /** What the processor does with the samples of a block. */
    enum class Mode
    {
        passThrough, // the input through the engine's dry delays
        learning,    // processLearning: the profile accumulates, the input passes through
        reducing     // the engine's noise reduction
    };

    /** The plan of one block, from beginBlock. */
    struct Block
    {
        Mode mode = Mode::passThrough;
        bool restartFiltersAfterEngine = false; // filters the processor runs after the engine start clean
        bool fadeOutput = false;                // endBlock fades the output in
    };

    /** Longest fade applied to a block at a learn event, in samples. */
    static constexpr int fadeSamples = 1024;

    /** Drives the given engine, which outlives the sequence. */
    explicit LearnSequence (NoiseReductionEngine& engineToDrive) noexcept : engine (engineToDrive) {}

    State getState() const noexcept { return state.load (std::memory_order_relaxed); }
    /** True once a profile has been learned or restored (state 5 or 6). */
    bool isLearned() const noexcept { return getState() > finishLearning; }

    /** Takes the Learn control's position as the one last seen, so that it raises no event. */
    void resetLearnControl (bool learnPressed) noexcept { lastLearnPressed = learnPressed; }

    /** The Learn control at the start of a block. A press raises a learn event; a release raises
        one unless the press's event is still waiting (then both cancel). The release of a press
        that came with a restored state is not a user's release: it raises nothing. */
    void setLearnPressed (bool learnPressed) noexcept;

    /** Takes the block's state steps (learn event, restore or resume fade, start, finish and
        apply of a profile) and fades the input where they call for it. channels holds
        numChannels (1 or 2) writable channels of numSamples samples. */
    Block beginBlock (float* const* channels, int numChannels, int numSamples) noexcept;

    /** Learning mode: every sample pair feeds the profile, then passes the dry delays in place.
        right is null for a mono block (the left channel stands for both). */
    void processLearning (float* left, float* right, int numSamples) noexcept;

    /** Fades the output in when the block asks for it. */
    void endBlock (const Block& block, float* const* channels, int numChannels, int numSamples) const noexcept;

    /** A bypassed block ran only the dry delays: reduction resumes from clean filters. */
    void noteBypassedBlock() noexcept { resumeAfterBypass = true; }

    /** Puts a restored state into effect (the engine's profile already set). A restored Learn
        value is not a press or a release: no learning pass starts, and one in progress ends. */
    void restore (bool learned, bool learnPressed) noexcept;

private:
    NoiseReductionEngine& engine;
    std::atomic<State> state { notLearned };
    bool eventPending = false;
    bool lastLearnPressed = false;
    bool ignoreNextRelease = false; // Learn came pressed with a restored state
    bool fadeInNextBlock = false;   // a restore starts processing: fade in like a release
    bool resumeAfterBypass = false; // bypassed blocks left the bands and crossover states behind
};

} // namespace nimbel
