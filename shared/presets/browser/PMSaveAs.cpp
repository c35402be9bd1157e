/*
 * Runs the save-as overlay around one held state. show takes the state and the name; a text change
 * runs validateName, which puts the buttons into one of three combinations; a confirming click
 * moves the state out to the delegate together with the text, and cancelling frees it. Holding a
 * state marks the overlay as active, so a second confirming click does nothing. No method here
 * hides the overlay; that is left to its user.
 */
#include "PMSaveAs.h"

#include "PresetBrowserArtwork.h"

namespace harvelin::presets
{
namespace
{
    constexpr int minimumNameLength = 2; // characters

    // The field and its plate, relative to the overlay's centre (units).
    constexpr float fieldHalfWidth = 100.0f, fieldOffsetY = 9.6f;
    constexpr int fieldWidth = 200, fieldHeight = 24;
}

PMSaveAs::PMSaveAs (Delegate& d)
    : captionImage (PresetBrowserArtwork::nameCaption()), delegate (d)
{
    const auto cancel = PresetBrowserArtwork::cancelButton();
    const auto save = PresetBrowserArtwork::overlaySaveButton();
    const auto overwrite = PresetBrowserArtwork::overwriteButton();
    cancelButton.setImages (cancel.normal, cancel.down, cancel.disabled, this, { 48.0f, 24.0f });
    saveButton.setImages (save.normal, save.down, save.disabled, this, { 56.0f, 24.0f });
    overwriteButton.setImages (overwrite.normal, overwrite.down, overwrite.disabled, this, { 56.0f, 24.0f });
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (saveButton);
    addAndMakeVisible (overwriteButton);

    // Background, outlines and shadow are transparent so that the light plate drawn by paint shows
    // behind the text.
    textInput.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000u));
    textInput.setColour (juce::TextEditor::textColourId, juce::Colour (0xff3d3d3du));
    textInput.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000u));
    textInput.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000u));
    textInput.setColour (juce::TextEditor::shadowColourId, juce::Colour (0x00000000u));
    textInput.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff3d3d3du));
    textInput.setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xffeeeeeeu));
    textInput.setColour (juce::CaretComponent::caretColourId, juce::Colour (0xff3d3d3du));
    juce::Font font (PresetBrowserArtwork::regularTypeface());
    font.setHeight (18.0f);
    textInput.setFont (font);
    textInput.setInputRestrictions (maxPresetNameLength);
    addAndMakeVisible (textInput);
    textInput.addListener (this);
}

PMSaveAs::~PMSaveAs()
{
    // The editor is a member and outlives this body, so it must stop calling back first.
    textInput.removeListener (this);
    releaseState();
}

void PMSaveAs::show (int newCategoryIndex, const PresetInfo& info, juce::MemoryBlock newState)
{
    preset = info;
    state = std::move (newState);
    categoryIndex = newCategoryIndex;
    textInput.setText (preset.name, true);
    textInput.applyFontToAllText (textInput.getFont());
    // Called directly because the editor reports no change when the name equals the text it
    // already holds, while the category may be another one.
    validateName();
}

void PMSaveAs::validateName()
{
    const auto name = textInput.getText();
    const auto wasEnabled = saveButton.enabled;

    // Short or unsafe names are settled first, so the delegate is asked only about usable ones:
    // "A" ends here, "AB" goes on if it is safe.
    if (name.length() < minimumNameLength || ! isSafePresetName (name))
    {
        saveButton.setVisible (true);
        saveButton.enabled = false;
        overwriteButton.setVisible (false);
    }
    else if (delegate.presetNameExists (categoryIndex, name))
    {
        overwriteButton.setVisible (true);
        saveButton.setVisible (false);
        saveButton.enabled = false;
    }
    else
    {
        saveButton.setVisible (true);
        saveButton.enabled = true;
        overwriteButton.setVisible (false);
    }

    // Going from a one-letter name to a new, usable one leaves Save visible throughout, so only
    // this repaint shows that it became enabled.
    if (saveButton.enabled != wasEnabled)
        saveButton.repaint();
}

void PMSaveAs::releaseState()
{
    state.reset();
}

void PMSaveAs::textEditorTextChanged (juce::TextEditor&)
{
    validateName();
}

void PMSaveAs::textEditorReturnKeyPressed (juce::TextEditor&)
{
    if (saveButton.enabled && saveButton.isVisible())
        simpleButtonClicked (&saveButton);
}

void PMSaveAs::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    simpleButtonClicked (&cancelButton);
}

// Losing focus neither saves nor cancels; the state stays held.
void PMSaveAs::textEditorFocusLost (juce::TextEditor&) {}

void PMSaveAs::simpleButtonClicked (PMSimpleButton* button)
{
    if (button == &saveButton || button == &overwriteButton)
    {
        // Without a state (the overlay already ended) there is nothing to save.
        if (! state.has_value())
            return;

        // Moved to a local before the call, so a delegate that closes the overlay and calls
        // releaseState leaves the block being saved intact.
        auto toSave = std::move (*state);
        state.reset();
        delegate.saveAsConfirmed (categoryIndex, textInput.getText(), toSave);
    }
    else if (button == &cancelButton)
    {
        releaseState();
        delegate.saveAsCancelled();
    }
}

void PMSaveAs::resized()
{
    // In 400 x 300 units the field lands at (100, 140) and Save at (244, 169), with both right
    // edges at 300. Save and Overwrite share one place, since validateName shows just one of them.
    const auto x = static_cast<float> (getWidth()) / 2.0f - fieldHalfWidth;
    const auto y = static_cast<float> (getHeight()) / 2.0f - fieldOffsetY;
    textInput.setBounds (juce::roundToInt (x), juce::roundToInt (y), fieldWidth, fieldHeight);
    saveButton.setBounds (static_cast<int> (x + 144.0f), static_cast<int> (y + 29.0f), 56, 24);
    overwriteButton.setBounds (static_cast<int> (x + 144.0f), static_cast<int> (y + 29.0f), 56, 24);
    cancelButton.setBounds (static_cast<int> (x + 88.0f), static_cast<int> (y + 29.0f), 48, 24);
}

void PMSaveAs::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto x = w / 2.0f - fieldHalfWidth;
    const auto y = h / 2.0f - fieldOffsetY;

    g.fillAll (juce::Colour (0xaa000000u));
    g.setColour (juce::Colour (0xff333333u));
    g.fillRoundedRectangle (w / 2.0f - 107.0f, h / 2.0f - 28.0f, 214.0f, 78.0f, 4.0f);
    g.setColour (juce::Colour (0xffeeeeeeu));
    g.fillRoundedRectangle (x, y, static_cast<float> (fieldWidth), static_cast<float> (fieldHeight), 4.0f);
    // The caption's 106 x 14 pixels fill 53 x 7 units, two pixels a unit, and end 4 units above
    // the field.
    g.drawImage (captionImage, { x, y - 11.0f, 53.0f, 7.0f }, juce::RectanglePlacement::stretchToFit);
}
} // namespace harvelin::presets
