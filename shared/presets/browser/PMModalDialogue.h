#pragma once

#include "PMSimpleButton.h"

namespace harvelin::presets
{
/** The confirmation shown over the browser before a preset is deleted: a title, a message
    (the preset's name), and Delete and Cancel buttons. It remembers the (category, preset)
    pair it was shown for and reports that pair. Either button closes it.

    The same panel tells of a failure (a preset that could not be saved or exported): a title, a
    message and one OK button, which closes it and reports nothing. */
class PMModalDialogue : public juce::Component,
                        public PMSimpleButton::Delegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        /** result 1: delete confirmed. */
        virtual void dialogueDismissed (int result, int categoryIndex, int presetIndex) = 0;
    };

    PMModalDialogue (juce::Component& parent, Delegate& delegate);
    ~PMModalDialogue() override;

    /** Shows the dialogue on top of its parent. */
    void show (const juce::String& title, const juce::String& message, int categoryIndex,
               int presetIndex);

    /** Shows the dialogue as a message with only an OK button. */
    void showMessage (const juce::String& title, const juce::String& message);
    bool isShowingMessage() const noexcept { return okButton.isVisible(); }

    void simpleButtonClicked (PMSimpleButton* button) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    juce::Label titleLabel, messageLabel;
    PMSimpleButton deleteButton, cancelButton, okButton;

private:
    void present (const juce::String& title, const juce::String& message, bool asMessage);

    int categoryIndex = 0, presetIndex = 0;
    juce::Font font;
    juce::Component& parent;
    Delegate& delegate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMModalDialogue)
};
} // namespace harvelin::presets
