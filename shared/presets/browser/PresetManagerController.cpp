/*
 * Moves preset state between the product's provider, the library and the browser view. Incoming
 * bytes, whether from a listed preset, a chosen file or a Base64 message, are first read or parsed
 * by the library, and the provider receives them only when that succeeds; outgoing state is given
 * its header by the library before it is written. Import and export finish in callbacks that may
 * run after the controller is gone, so each holds a weak token and tests it before touching any
 * member. Where the library's current preset or its lists change, the view is updated afterwards,
 * because it reads them back from the library.
 */
#include "PresetManagerController.h"

namespace harvelin::presets
{
namespace
{
    /** The framework's choosers, launched asynchronously (the build permits no modal loops). */
    class FrameworkFileDialogues : public PresetFileDialogues
    {
    public:
        void chooseFileToOpen (const juce::String& title, const juce::String& pattern, Callback onChosen) override
        {
            launch (title, pattern,
                    juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                    std::move (onChosen));
        }

        void chooseFileToSave (const juce::String& title, const juce::String& pattern, Callback onChosen) override
        {
            launch (title, pattern,
                    juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                        | juce::FileBrowserComponent::warnAboutOverwriting,
                    std::move (onChosen));
        }

    private:
        void launch (const juce::String& title, const juce::String& pattern, int flags, Callback onChosen)
        {
            // The chooser is a member because launchAsync returns at once: a local one would be
            // destroyed here and take its dialogue with it. A second launch replaces the chooser
            // of the first.
            chooser = std::make_unique<juce::FileChooser> (title, juce::File(), pattern);
            // After a cancel getResult() is an empty juce::File, which is how the callbacks
            // recognise it.
            chooser->launchAsync (flags, [callback = std::move (onChosen)] (const juce::FileChooser& fc)
                                  { callback (fc.getResult()); });
        }

        std::unique_ptr<juce::FileChooser> chooser;
    };

    // The message that asks for the user category to be read again from disk.
    constexpr juce::juce_wchar reloadUserCategory = 'r';
} // namespace

std::unique_ptr<PresetFileDialogues> PresetFileDialogues::createDefault()
{
    return std::make_unique<FrameworkFileDialogues>();
}

//==============================================================================
PresetManagerController::PresetManagerController (PresetLibrary& lib, PresetDataProvider& dataProvider,
                                                  PresetManagerStyle style,
                                                  std::unique_ptr<PresetFileDialogues> fileDialogues)
    : provider (dataProvider),
      library (lib),
      view (lib, dataProvider.getPresetManagerParent(), *this, std::move (style)),
      dialogues (fileDialogues != nullptr ? std::move (fileDialogues) : PresetFileDialogues::createDefault())
{
}

PresetManagerController::~PresetManagerController()
{
    // Expires the tokens before the view and the dialogues are destroyed, so a callback arriving
    // during that teardown finds its token dead.
    alive.reset();
}

void PresetManagerController::showCurrentCategory()
{
    view.showCategory (library.getCurrentPreset().categoryIndex);
}

// The extension is held without its dot: "abc" gives "*.abc".
juce::String PresetManagerController::filePattern() const
{
    return "*." + library.getExtension();
}

//==============================================================================
bool PresetManagerController::loadPreset (int categoryIndex, int presetIndex)
{
    // The library's selection is not touched here. On true listItemSelected selects the preset
    // itself, while stepToPreset has already moved and steps back on false.
    const auto data = library.readPresetData (categoryIndex, presetIndex);

    if (! data.has_value())
        return false;

    provider.setPresetState (data->getData(), static_cast<int> (data->getSize()));
    return true;
}

juce::MemoryBlock PresetManagerController::getCurrentState()
{
    return provider.getPresetState();
}

void PresetManagerController::importPreset()
{
    // A weak copy does not prolong the life of the flag, so it expires even while a dialogue still
    // holds the callback.
    std::weak_ptr<bool> token = alive;
    dialogues->chooseFileToOpen ("Import Preset", filePattern(), [this, token] (const juce::File& file)
                                 {
                                     if (! token.expired())
                                         importChosenFile (file);
                                 });
}

void PresetManagerController::importChosenFile (const juce::File& file)
{
    // Cancelled: the panel stays open.
    if (file == juce::File())
        return;

    if (const auto bytes = ProductDataFolder::loadFile (file))
    {
        if (const auto payload = library.parsePresetData (bytes->getData(), bytes->getSize()))
        {
            provider.setPresetState (payload->getData(), static_cast<int> (payload->getSize()));
            // The name must be set before the next line, which reads the current preset back for
            // the bar and panel.
            library.setImportedPresetName (file.getFileName());
            view.updateCurrentPresetDisplay (library.getCurrentPreset());
            // An imported preset has no row in the list, so -1 leaves none marked.
            view.presetList.setSelected (-1);
        }
    }

    // Accepted or not, a chosen file closes the panel; a refused one changes nothing else.
    view.backgroundPlateClicked();
}

void PresetManagerController::exportPreset()
{
    // The state is captured before the dialogue opens; changes made while it is open do not reach
    // the file.
    auto state = provider.getPresetState();
    library.addFileHeader (state);
    // Shared because std::function needs a copyable callback; its copies then refer to one block
    // instead of duplicating the data.
    auto shared = std::make_shared<juce::MemoryBlock> (std::move (state));
    const auto extension = library.getExtension();

    std::weak_ptr<bool> token = alive;
    dialogues->chooseFileToSave ("Export Preset", filePattern(), [this, token, shared, extension] (const juce::File& chosen)
                                 {
                                     // The token is tested first, as everything after it may use
                                     // this.
                                     if (token.expired() || chosen == juce::File())
                                         return;

                                     // A name typed without extension gets the product's, so the
                                     // import dialogue (which shows only such files) finds it.
                                     const auto target = chosen.getFileExtension().isEmpty()
                                                             ? chosen.withFileExtension (extension)
                                                             : chosen;
                                     // Replaced through a temporary file: a failed write keeps the old
                                     // file, and the musician is told in the browser.
                                     const bool written = target.getParentDirectory().isDirectory() && ! target.isDirectory()
                                                          && ProductDataFolder::replaceFileWithData (target, shared->getData(), shared->getSize());
                                     if (! written)
                                         view.dialogue.showMessage (PresetManagerView::exportFailedTitle,
                                                                    "\"" + target.getFileName() + "\" was not written");
                                 });
}

void PresetManagerController::deletePreset (int categoryIndex, int presetIndex)
{
    // Rows are rebuilt only after a successful deletion, since the remaining presets' indices may
    // have shifted.
    if (library.deletePreset (categoryIndex, presetIndex))
        view.showCategory (categoryIndex);
}

//==============================================================================
void PresetManagerController::presetChangeReceived (const juce::String& message)
{
    if (message.length() == 1 && message[0] == reloadUserCategory)
    {
        // The user category is taken to be the last one: with five categories, index 4 is read
        // again and shown.
        const auto last = library.getNumCategories() - 1;
        library.loadCategory (last);
        view.showCategory (last);
        return;
    }

    // 256 is only the initial capacity; the stream grows with longer messages.
    juce::MemoryOutputStream decoded (256);

    // Text that is not Base64, or that decodes to data the library refuses, is dropped without any
    // change or notice.
    if (! juce::Base64::convertFromBase64 (decoded, message))
        return;

    if (const auto payload = library.parsePresetData (decoded.getData(), decoded.getDataSize()))
    {
        provider.setPresetState (payload->getData(), static_cast<int> (payload->getSize()));
        library.setImportedPresetName ("** Imported **");
        // Updates the bar and clears the row mark, as an import does, but leaves an open panel
        // open.
        view.refreshCurrentPreset();
    }
}
} // namespace harvelin::presets
