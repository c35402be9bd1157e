#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace nimbel
{

/** The questions the preset buttons put to the user: which file to open, which file to write,
    and a message when something went wrong. The editor uses NativePresetFileDialogs; tests answer
    through an implementation of their own, without a display.

    Every chooser answers asynchronously, on the message thread, exactly once: with the chosen
    file, or with an empty juce::File when the user cancelled. An implementation that is
    destroyed while a chooser is open never calls its callback. */
class PresetFileDialogs
{
public:
    using FileCallback = std::function<void (const juce::File&)>;

    virtual ~PresetFileDialogs() = default;

    /** True while a chooser of this object waits for the user; a second one is not opened then. */
    virtual bool isChooserOpen() const = 0;

    /** Asks for an existing file matching `pattern` (e.g. "*.nblpreset"). */
    virtual void chooseFileToLoad (const juce::String& title, const juce::String& pattern, FileCallback onChosen) = 0;

    /** Asks for a file to write; the chooser warns before an existing file is overwritten. */
    virtual void chooseFileToSave (const juce::String& title, const juce::String& pattern, FileCallback onChosen) = 0;

    /** An asynchronous message box without icon. */
    virtual void showMessage (const juce::String& title, const juce::String& text) = 0;
};

/** The platform's native file choosers (opening at their default folder) and message boxes. */
class NativePresetFileDialogs final : public PresetFileDialogs
{
public:
    NativePresetFileDialogs() = default;
    ~NativePresetFileDialogs() override;

    bool isChooserOpen() const override { return chooser != nullptr; }
    void chooseFileToLoad (const juce::String& title, const juce::String& pattern, FileCallback onChosen) override;
    void chooseFileToSave (const juce::String& title, const juce::String& pattern, FileCallback onChosen) override;
    void showMessage (const juce::String& title, const juce::String& text) override;

private:
    void launch (const juce::String& title, const juce::String& pattern, int flags, FileCallback onChosen);

    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE (NativePresetFileDialogs)
};

} // namespace nimbel
