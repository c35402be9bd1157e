#pragma once

namespace marvon
{
/** What the tap map (DelaysView) reports to the editor: a tap's field changed, in the field's
    unit (pan -1 left .. +1 right, times in seconds, the others 0..1). The editor sets the tap's
    parameter with host notification and hands the map the tap's new record at once.

    A press that drags handles is bracketed by handleDragStarted and handleDragEnded: the changes
    between them belong to the drag (one gesture per parameter, open from its first change to the
    release); every other change (a new tap, a delete) is a gesture of its own. */
class DelaysViewCallback
{
public:
    virtual ~DelaysViewCallback() = default;

    virtual void panChanged (float pan, int tap) = 0;
    virtual void predelayChanged (float seconds, int tap) = 0;
    virtual void delayTimeChanged (float seconds, int tap) = 0;
    virtual void feedbackChanged (float feedback, int tap) = 0;
    virtual void highCutGainChanged (float gain, int tap) = 0;
    virtual void activeChanged (float active, int tap) = 0;
    virtual void predelayGainChanged (float gain, int tap) = 0;

    virtual void handleDragStarted() = 0;
    virtual void handleDragEnded() = 0;
};
} // namespace marvon
