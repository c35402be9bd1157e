#include "ui/NimbelPresetFileActions.h"

#include "NimbelPresetFile.h"

namespace nimbel
{

NimbelPresetFileActions::NimbelPresetFileActions (NimbelAudioProcessor& p)
    : NimbelPresetFileActions (p, std::make_unique<NativePresetFileDialogs>())
{
}

NimbelPresetFileActions::NimbelPresetFileActions (NimbelAudioProcessor& p, std::unique_ptr<PresetFileDialogs> d)
    : processor (p), dialogs (std::move (d))
{
    jassert (dialogs != nullptr);
}

// The dialogs go first (they are the last member): an open chooser is closed before the
// processor reference it would use becomes meaningless.
NimbelPresetFileActions::~NimbelPresetFileActions() = default;

void NimbelPresetFileActions::loadPresetFile()
{
    if (dialogs->isChooserOpen())
        return;

    dialogs->chooseFileToLoad (loadTitle, NimbelPresetFile::filePattern, [this] (const juce::File& file)
    {
        if (file == juce::File())
            return; // cancelled

        if (! NimbelPresetFile::load (processor, file))
            dialogs->showMessage (loadFailedTitle, loadFailedText);
    });
}

void NimbelPresetFileActions::savePresetFile()
{
    if (dialogs->isChooserOpen())
        return;

    dialogs->chooseFileToSave (saveTitle, NimbelPresetFile::filePattern, [this] (const juce::File& file)
    {
        if (file == juce::File())
            return; // cancelled, or no path

        if (! NimbelPresetFile::save (processor, file))
            dialogs->showMessage (saveFailedTitle, saveFailedText);
    });
}

} // namespace nimbel
