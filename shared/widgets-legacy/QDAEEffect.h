#pragma once

// The abstract base of an effect engine of the legacy widget kit's products: it processes
// interleaved stereo in place.
//
// Include as <widgets-legacy/QDAEEffect.h> (target harvelin_legacy_effect, which needs no
// framework module; the kit's target harvelin_widgets_legacy brings it too).
// Namespace: harvelin::legacy_widgets.
//
// The operations keep their order: process first, then the property accessors, then getName.
// Nothing in the family calls the property accessors; an engine still answers them.

#include <cstdint>
#include <vector>

namespace harvelin::legacy_widgets
{

/** An effect engine owned by its processor for the processor's lifetime. Only `process` runs on
    the audio thread (from the owning processor's block callback); everything else is called on
    the message thread or not at all. */
class QDAEEffect
{
public:
    /** The list a property query answers with; engines of this family return it empty (an empty
        vector does not allocate). */
    using PropertyList = std::vector<std::int32_t>;

    virtual ~QDAEEffect() = default;

    /** Processes numFrames frames of interleaved stereo in place: left samples at even positions,
        right samples at odd positions. numBytes is the buffer length in bytes (numFrames x 8). */
    virtual void process (float* interleaved, int numBytes, int numFrames) = 0;

    virtual bool getBoolProperty() = 0;
    virtual float getFloatProperty() = 0;
    virtual void setIntProperty (int value) = 0;
    virtual int getIntProperty() = 0;
    virtual PropertyList getPropertyList() = 0;
    virtual std::int32_t getPropertyHandle() = 0;

    /** The engine's name for display; a static C string that outlives the engine. */
    virtual const char* getName() { return "Unnamed effect"; }

protected:
    QDAEEffect() = default;
    QDAEEffect (const QDAEEffect&) = default;
    QDAEEffect& operator= (const QDAEEffect&) = default;
};

} // namespace harvelin::legacy_widgets
