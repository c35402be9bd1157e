#include "plugin/ProgramChangeGuard.h"

namespace harvelin::plugin
{
ProgramChangeGuard::ProgramChangeGuard (MillisecondClock millisecondClock) noexcept
    : clock (millisecondClock != nullptr ? millisecondClock : &juce::Time::getMillisecondCounter)
{
}

void ProgramChangeGuard::stateLoaded() noexcept
{
    lastStateLoad.store (clock());
}

bool ProgramChangeGuard::allowsProgramChange() const noexcept
{
    // Unsigned difference: right across a wrap of the clock too.
    return static_cast<juce::uint32> (clock() - lastStateLoad.load()) >= guardMilliseconds;
}
} // namespace harvelin::plugin
