#pragma once

namespace marvon
{
/** What a drag on the tap map edits, as the edit-mode chooser numbers its buttons. */
enum EditMode
{
    highCutGainMode = 1, // the high-cut gain of the taps held
    deleteMode = 2,      // the tap under the release is switched off
    timeMode = 3,        // pre-delay, delay time and pan
    feedbackMode = 4     // feedback (delay handle) and pre-delay gain (pre-delay handle)
};
} // namespace marvon
