#pragma once

#include "ui/NimbelPresetDialogs.h"

#include <memory>

namespace nimbel
{
class NimbelAudioProcessor;

/** What the editor's Load and Save buttons do: ask for a file, then read or write a Nimbel
    preset file (NimbelPresetFile) and tell the user when that failed. Message thread only.

    The editor owns one of these and calls loadPresetFile / savePresetFile from the buttons'
    click callbacks. Destroying it closes an open chooser without acting on its answer. */
class NimbelPresetFileActions
{
public:
    static constexpr const char* loadTitle = "Load Preset";
    static constexpr const char* saveTitle = "Save Preset";
    static constexpr const char* loadFailedTitle = "Loading failed";
    static constexpr const char* loadFailedText = "The preset is invalid.";
    static constexpr const char* saveFailedTitle = "Saving failed";
    static constexpr const char* saveFailedText = "The preset could not be written.";

    /** With the platform's native dialogs. */
    explicit NimbelPresetFileActions (NimbelAudioProcessor& processor);

    /** With dialogs of the caller's (tests answer them without a display). */
    NimbelPresetFileActions (NimbelAudioProcessor& processor, std::unique_ptr<PresetFileDialogs> dialogs);

    ~NimbelPresetFileActions();

    /** Asks for a "*.nblpreset" file to open. A refused, unreadable or missing file shows
        "Loading failed" / "The preset is invalid." and leaves the processor as it was; an
        accepted one restores its state into the processor. Cancelling does nothing. */
    void loadPresetFile();

    /** Asks for a file to write (the chooser warns before overwriting) and writes the
        processor's state behind the preset file header. An existing file is replaced only by a
        complete new one; a failed write leaves it untouched and shows "Saving failed" /
        "The preset could not be written.". Cancelling does nothing. */
    void savePresetFile();

    PresetFileDialogs& getDialogs() noexcept { return *dialogs; }

private:
    NimbelAudioProcessor& processor;
    std::unique_ptr<PresetFileDialogs> dialogs;

    JUCE_DECLARE_NON_COPYABLE (NimbelPresetFileActions)
};

} // namespace nimbel
