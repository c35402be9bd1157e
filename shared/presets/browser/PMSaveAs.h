#pragma once

#include "PMSimpleButton.h"
#include "PresetLibrary.h"

#include <optional>

namespace harvelin::presets
{
/** The name field of the save-as overlay: the framework's single-line text editor. */
class PMTextInput : public juce::TextEditor
{
public:
    PMTextInput() = default;
};

/** The save-as overlay: a name field filled with the current preset's name, and Cancel and
    Save buttons; Save turns into Overwrite while the name is that of an existing preset of the
    category. It holds the state to be saved from show until the overlay ends (save, overwrite,
    cancel, or releaseState when the browser closes).

    Return saves only through an enabled, showing Save button, so it never overwrites; Escape
    cancels. Names shorter than two characters, or names that cannot become a file name
    (isSafePresetName), keep Save disabled.
*/
class PMSaveAs : public juce::Component,
                 public PMSimpleButton::Delegate,
                 public juce::TextEditor::Listener
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual bool presetNameExists (int categoryIndex, const juce::String& name) = 0;
        virtual void saveAsCancelled() = 0;
        /** state: the preset-mode state to save; the overlay frees it when the call returns. */
        virtual void saveAsConfirmed (int categoryIndex, const juce::String& name,
                                      juce::MemoryBlock& state) = 0;
    };

    explicit PMSaveAs (Delegate& delegate);
    ~PMSaveAs() override;

    /** Takes the state, fills in the preset's name and validates it. */
    void show (int categoryIndex, const PresetInfo& info, juce::MemoryBlock state);
    void validateName();
    /** Frees the state still held, if any. */
    void releaseState();
    bool hasState() const noexcept { return state.has_value(); }

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    void simpleButtonClicked (PMSimpleButton* button) override;

    void resized() override;
    void paint (juce::Graphics& g) override;

    PMTextInput textInput;
    PMSimpleButton cancelButton, saveButton, overwriteButton;

private:
    juce::Image captionImage;
    PresetInfo preset;
    std::optional<juce::MemoryBlock> state;
    Delegate& delegate;
    int categoryIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMSaveAs)
};
} // namespace harvelin::presets
