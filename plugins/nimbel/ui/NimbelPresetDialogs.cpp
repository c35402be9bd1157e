#include "ui/NimbelPresetDialogs.h"

namespace nimbel
{

NativePresetFileDialogs::~NativePresetFileDialogs()
{
    // Destroying an open chooser drops its callback, so nothing is called after this object.
    chooser.reset();
}

void NativePresetFileDialogs::chooseFileToLoad (const juce::String& title, const juce::String& pattern, FileCallback onChosen)
{
    launch (title, pattern, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
            std::move (onChosen));
}

void NativePresetFileDialogs::chooseFileToSave (const juce::String& title, const juce::String& pattern, FileCallback onChosen)
{
    launch (title, pattern,
            juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                | juce::FileBrowserComponent::warnAboutOverwriting,
            std::move (onChosen));
}

void NativePresetFileDialogs::launch (const juce::String& title, const juce::String& pattern, int flags, FileCallback onChosen)
{
    if (chooser != nullptr)
        return; // one chooser at a time: the framework refuses a second one

    // No initial folder: the chooser opens at its default location.
    chooser = std::make_unique<juce::FileChooser> (title, juce::File(), pattern, true);
    chooser->launchAsync (flags, [this, onChosen = std::move (onChosen)] (const juce::FileChooser& finished)
    {
        const auto result = finished.getResult();
        // The framework calls a moved-out copy of this callback and does not touch the chooser
        // after it, so the chooser can go now; onChosen may then open the next one.
        chooser.reset();
        onChosen (result);
    });
}

void NativePresetFileDialogs::showMessage (const juce::String& title, const juce::String& text)
{
    juce::NativeMessageBox::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, text, nullptr, nullptr);
}

} // namespace nimbel
