#pragma once

#include "PMList.h"
#include "PMModalDialogue.h"
#include "PMPanel.h"
#include "PMRevealButton.h"
#include "PMSaveAs.h"
#include "PMScrollableList.h"
#include "PresetLibrary.h"
#include "PresetManagerStyle.h"

#include <array>

namespace harvelin::presets
{
/** Told when the dimming plate behind the open browser is clicked. */
class BackgroundPlateDelegate
{
public:
    virtual ~BackgroundPlateDelegate() = default;
    virtual void backgroundPlateClicked() = 0;
};

/** The preset browser of Lumeno, Sarvo and Quillon.

    Two things the musician sees at different times: the preset bar (`bar`, placed by the
    product's editor into its own layout), which always shows the current preset; and the panel,
    this component, which opens over the editor when the bar is clicked: a frame with the
    Save / Save as… / Load… / Export… buttons, the category list and the preset list of the
    shown category. A dimming plate behind it covers the whole editor (the bar too) and closes
    the panel when clicked. The view also shows the save-as overlay and the delete confirmation
    over the panel.

    The view reads and selects in the product's PresetLibrary directly and asks its delegate
    (the controller) to apply, import, export and delete presets. Message thread only.
*/
class PresetManagerView : public juce::Component,
                          public PMRevealButton::Delegate,
                          public BackgroundPlateDelegate,
                          public PMList::Delegate,
                          public PMPanel::Delegate,
                          public PMSaveAs::Delegate,
                          public PMModalDialogue::Delegate
{
public:
    /** What the view asks of its controller. */
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        /** Applies that preset to the product; false when it cannot be read. */
        virtual bool loadPreset (int categoryIndex, int presetIndex) = 0;
        /** The product's current state in preset mode. */
        virtual juce::MemoryBlock getCurrentState() = 0;
        virtual void importPreset() = 0;
        virtual void exportPreset() = 0;
        virtual void deletePreset (int categoryIndex, int presetIndex) = 0;
    };

    /** The dimming plate behind the open panel: black at 60 % over the whole parent. */
    class Background : public juce::Component
    {
    public:
        explicit Background (BackgroundPlateDelegate& delegate);
        void mouseDown (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;

    private:
        BackgroundPlateDelegate& delegate;
    };

    /** library: the product's presets; parent: the component the panel opens in (the editor);
        both outlive the view. */
    PresetManagerView (PresetLibrary& library, juce::Component& parent, Delegate& delegate,
                       PresetManagerStyle style);
    ~PresetManagerView() override;

    /** Shows the category's presets, marking the current preset, and updates the display.
        The category list scrolls to the top when the category changes; the preset list keeps
        its scroll position when the same category is shown again. */
    void showCategory (int index);
    void updateCurrentPresetDisplay (const PresetInfo& info);
    /** After a preset was applied from outside the lists: shows the library's current preset
        and marks no row. */
    void refreshCurrentPreset();

    int getDisplayedCategory() const noexcept { return displayedCategory; }
    bool isOpen() const noexcept { return getParentComponent() == &parent; }

    // juce::Component
    void paint (juce::Graphics& g) override;
    void resized() override;

    // PMRevealButton::Delegate
    void revealButtonClicked() override;
    void nextPresetClicked() override;
    void previousPresetClicked() override;
    bool canGoToNextPreset() override;
    bool canGoToPreviousPreset() override;

    // BackgroundPlateDelegate
    void backgroundPlateClicked() override;

    // PMList::Delegate
    void listItemSelected (int listId, int index) override;
    void listItemDeleteClicked (int listId, int index) override;

    // PMPanel::Delegate
    void saveAsClicked() override;
    void saveClicked() override;
    void importClicked() override;
    void exportClicked() override;

    // PMSaveAs::Delegate
    bool presetNameExists (int categoryIndex, const juce::String& name) override;
    void saveAsCancelled() override;
    void saveAsConfirmed (int categoryIndex, const juce::String& name, juce::MemoryBlock& state) override;

    // PMModalDialogue::Delegate
    void dialogueDismissed (int result, int categoryIndex, int presetIndex) override;

    static constexpr int categoryListId = 0;
    static constexpr int presetListId = 1;
    static constexpr const char* saveFailedTitle = "Could not save preset";
    static constexpr const char* exportFailedTitle = "Could not export preset";

    /** What the bar says when the chosen preset could not be applied. */
    static juce::String refusedPresetNotice (const juce::String& presetName);

    // Members in construction order; the widgets are public so that the editor can place the
    // bar and the controller can clear the preset list's mark.
    PMModalDialogue dialogue;
    PMSaveAs saveAs;

private:
    void stepToPreset (PresetInfo (PresetLibrary::*step)());

    Delegate& delegate;

public:
    PMRevealButton bar;
    Background backgroundPlate;
    PMScrollableList categoryScroller, presetScroller;
    PMList categoryList, presetList;
    PMPanel panel;

private:
    int displayedCategory = -1;
    juce::String pendingDeletion; // the file of the preset the delete dialogue asks about
    PresetLibrary& library;
    juce::Component& parent;
    std::array<juce::Image, 9> frame;
    juce::Image categoryCaption, presetCaption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManagerView)
};
} // namespace harvelin::presets
