#pragma once

#include "PMSimpleButton.h"
#include "PresetLibrary.h"
#include "PresetManagerStyle.h"

namespace harvelin::presets
{
/** The preset bar: shows the current preset's name (in the style's valid or invalid colour)
    and opens the browser when clicked. With the style's arrows it has previous and next
    buttons at its two ends, enabled only while such a move exists.

    The name is centred over the whole bar, under the arrow buttons where these exist.
*/
class PMRevealButton : public juce::Component,
                       public PMSimpleButton::Delegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void revealButtonClicked() = 0;
        virtual void nextPresetClicked() = 0;
        virtual void previousPresetClicked() = 0;
        virtual bool canGoToNextPreset() = 0;
        virtual bool canGoToPreviousPreset() = 0;
    };

    PMRevealButton (Delegate& delegate, const PresetManagerStyle& style);
    ~PMRevealButton() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void simpleButtonClicked (PMSimpleButton* button) override;

    void setArrowsEnabled (bool previous, bool next);
    /** Shows info and asks the delegate which arrows to enable; ends a notice. */
    void setPreset (const PresetInfo& info);

    /** Shows a short message in place of the preset's name, in the invalid colour, until the
        next setPreset (a preset that could not be applied says so here). */
    void showNotice (const juce::String& text);
    /** The notice shown, or empty. */
    const juce::String& getNotice() const noexcept { return notice; }

    const PresetInfo& getPreset() const noexcept { return preset; }
    /** The bar's font height; an editor may change it by layout. */
    void setFontHeight (float height);

    PMSimpleButton previousButton, nextButton;

private:
    PresetManagerStyle style;
    juce::Justification justification { juce::Justification::centred };
    Delegate& delegate;
    PresetInfo preset;
    juce::String notice;
    bool pressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMRevealButton)
};
} // namespace harvelin::presets
