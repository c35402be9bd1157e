#pragma once

// Hosts that restore a project set the plug-in's state and then select the project's program
// again, which would overwrite the restored values with the program's. The guard refuses program
// changes for 200 ms after each state load, so that the restored state stands.

#include <juce_core/juce_core.h>

#include <atomic>

namespace harvelin::plugin
{
class ProgramChangeGuard
{
public:
    /** The guard's clock, in milliseconds; it may wrap. */
    using MillisecondClock = juce::uint32 (*)();

    /** Milliseconds after a state load during which program changes are refused. */
    static constexpr juce::uint32 guardMilliseconds = 200;

    /** With the given clock (tests pass their own); null takes the system's millisecond counter.
        A new guard counts as loaded at time 0. */
    explicit ProgramChangeGuard (MillisecondClock clock = &juce::Time::getMillisecondCounter) noexcept;

    /** Any thread, as a state load begins. */
    void stateLoaded() noexcept;

    /** Any thread: false within guardMilliseconds of the last state load. */
    bool allowsProgramChange() const noexcept;

private:
    MillisecondClock clock;
    std::atomic<juce::uint32> lastStateLoad { 0 };
};
} // namespace harvelin::plugin
