/*
 * Runs the panel that covers the browser to confirm a deletion or to report a failure. Both entry
 * points go through present, which picks the visible buttons, fills the labels and attaches the
 * panel to its parent; simpleButtonClicked detaches it again. The index pair stored by show goes
 * back unchanged to the delegate when Delete is pressed. Closing does not destroy the panel, so
 * the same object can be shown again.
 */
#include "PMModalDialogue.h"

#include "PresetBrowserArtwork.h"

namespace harvelin::presets
{
PMModalDialogue::PMModalDialogue (juce::Component& p, Delegate& d)
    : font (PresetBrowserArtwork::regularTypeface()), parent (p), delegate (d)
{
    titleLabel.setFont (font.withHeight (22.0f));
    messageLabel.setFont (font.withHeight (16.0f));
    titleLabel.setJustificationType (juce::Justification::centred);
    messageLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (messageLabel);

    const auto deleteImages = PresetBrowserArtwork::deleteButton();
    const auto cancelImages = PresetBrowserArtwork::cancelButton();
    // The artwork is 96 x 48 pixels, so a rectangle of 48 x 24 units shows it at double density.
    deleteButton.setImages (deleteImages.normal, deleteImages.down, deleteImages.disabled, this, { 48.0f, 24.0f });
    cancelButton.setImages (cancelImages.normal, cancelImages.down, cancelImages.disabled, this, { 48.0f, 24.0f });
    addAndMakeVisible (deleteButton);
    addAndMakeVisible (cancelButton);

    const auto okImages = PresetBrowserArtwork::okButton();
    okButton.setImages (okImages.normal, okImages.down, okImages.disabled, this, { 48.0f, 24.0f });
    // Added hidden, unlike the other two, so isShowingMessage is false until showMessage is
    // called.
    addChildComponent (okButton);
}

PMModalDialogue::~PMModalDialogue() = default;

void PMModalDialogue::show (const juce::String& title, const juce::String& message,
                            int newCategoryIndex, int newPresetIndex)
{
    categoryIndex = newCategoryIndex;
    presetIndex = newPresetIndex;
    present (title, message, false);
}

void PMModalDialogue::showMessage (const juce::String& title, const juce::String& message)
{
    present (title, message, true);
}

void PMModalDialogue::present (const juce::String& title, const juce::String& message, bool asMessage)
{
    deleteButton.setVisible (! asMessage);
    cancelButton.setVisible (! asMessage);
    okButton.setVisible (asMessage);
    titleLabel.setText (title, juce::dontSendNotification);
    messageLabel.setText (message, juce::dontSendNotification);
    setVisible (true);
    parent.addAndMakeVisible (this);
    // Adding a panel that is already a child does not raise it, so this does; false leaves the
    // keyboard focus where it is.
    toFront (false);
}

void PMModalDialogue::simpleButtonClicked (PMSimpleButton* button)
{
    if (button != &deleteButton && button != &cancelButton && button != &okButton)
        return;

    // Cancel and OK only close the panel, without a call to the delegate.
    if (button == &deleteButton)
        delegate.dialogueDismissed (1, categoryIndex, presetIndex);

    // The parent is looked up after the delegate call, so a panel already detached by then is left
    // alone.
    if (auto* p = getParentComponent())
        p->removeChildComponent (this);
}

void PMModalDialogue::resized()
{
    // Origin of the centred 250 x 120 plate; paint computes the same one, so change both together.
    // At 400 x 300 it is (75, 90), which puts Delete at (267, 176), 10 units from the plate's
    // right and bottom edges.
    const auto left = static_cast<float> (getWidth()) / 2.0f - 125.0f;
    const auto top = static_cast<float> (getHeight()) / 2.0f - 60.0f;
    deleteButton.setBounds (static_cast<int> (left + 192.0f), static_cast<int> (top + 86.0f), 48, 24);
    // OK can share Delete's place because present never shows both.
    okButton.setBounds (deleteButton.getBounds());
    cancelButton.setBounds (static_cast<int> (left + 134.0f), static_cast<int> (top + 86.0f), 48, 24);
    titleLabel.setBounds (static_cast<int> (left + 5.0f), static_cast<int> (top + 10.0f), 240, 20);
    messageLabel.setBounds (static_cast<int> (left + 5.0f), static_cast<int> (top + 45.0f), 240, 15);
}

void PMModalDialogue::paint (juce::Graphics& g)
{
    const auto left = static_cast<float> (getWidth()) / 2.0f - 125.0f;
    const auto top = static_cast<float> (getHeight()) / 2.0f - 60.0f;
    g.fillAll (juce::Colour (0xaa000000u));
    g.setColour (juce::Colour (0xff333333u));
    g.fillRoundedRectangle (left, top, 250.0f, 120.0f, 4.0f);
}
} // namespace harvelin::presets
