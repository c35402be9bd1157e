#include "PresetManagerView.h"

#include <utility>

#include "PresetBrowserArtwork.h"

namespace harvelin::presets
{
namespace
{
    // Share of the width between the frame's list margins (w - 32) given to the category list;
    // the preset list has the rest (computed in double precision, then truncated).
    constexpr double categoryShare = 0.4, presetShare = 0.6;
    // The pieces are 32 x 32 pixels, so at 16 units they show at double density.
    constexpr int corner = 16; // frame pieces are drawn at 16 x 16 units
}

//==============================================================================
PresetManagerView::Background::Background (BackgroundPlateDelegate& d) : delegate (d) {}

// The plate covers the parent behind the panel, so a click beside the panel lands here and closes
// the browser.
void PresetManagerView::Background::mouseDown (const juce::MouseEvent&)
{
    delegate.backgroundPlateClicked();
}

void PresetManagerView::Background::paint (juce::Graphics& g)
{
    // Black at alpha 0x99, 153 of 255, which leaves 40 percent of the editor showing through.
    g.fillAll (juce::Colour (0x99000000u));
}

//==============================================================================
PresetManagerView::PresetManagerView (PresetLibrary& lib, juce::Component& panelParent,
                                      Delegate& d, PresetManagerStyle style)
    : dialogue (*this, *this),
      saveAs (*this),
      delegate (d),
      bar (*this, style),
      backgroundPlate (*this),
      categoryList (*this, categoryListId),
      presetList (*this, presetListId),
      panel (*this),
      library (lib),
      parent (panelParent)
{
    const auto current = library.getCurrentPreset();

    for (const auto& category : library.getCategories())
        categoryList.addItem (category.name, category.index, false,
                              category.index == current.categoryIndex);

    presetScroller.setContent (presetList);
    categoryScroller.setContent (categoryList);
    addAndMakeVisible (categoryScroller);
    addAndMakeVisible (presetScroller);

    // Drawn once here, so that paint only has to stretch finished images.
    frame = PresetBrowserArtwork::framePieces();
    categoryCaption = PresetBrowserArtwork::categoryCaption();
    presetCaption = PresetBrowserArtwork::presetCaption();

    // No real category has this index, so the first showCategory counts as a change and marks its
    // category row. If the current preset is not valid, it stays -1 and the preset list stays
    // empty.
    displayedCategory = -1;

    if (current.valid)
        showCategory (current.categoryIndex);

    updateCurrentPresetDisplay (current);
    addAndMakeVisible (panel);
}

PresetManagerView::~PresetManagerView()
{
    // While the browser is closed the plate has no parent and there is nothing to remove.
    if (auto* p = backgroundPlate.getParentComponent())
        p->removeChildComponent (&backgroundPlate);
}

//==============================================================================
void PresetManagerView::showCategory (int index)
{
    // Remembered before displayedCategory is overwritten, because the preset scroller needs the
    // answer at the end.
    const auto categoryChanged = index != displayedCategory;

    if (categoryChanged)
    {
        categoryList.setSelected (index);
        displayedCategory = index;
        categoryScroller.updateContentSize (false);
    }

    const auto current = library.getCurrentPreset();
    // Rebuilt even for the category already shown, since callers rely on this after a preset was
    // saved or deleted or the user folder was reloaded.
    presetList.clear();

    // A row is marked only if the current preset is valid and lies in this category. With preset 3
    // of category 1 current, showing category 2 marks nothing, although it may have a preset 3
    // too.
    for (const auto& preset : library.getPresets (index))
        presetList.addItem (preset.name, preset.presetIndex, preset.isUser,
                            current.valid && current.categoryIndex == index
                                && current.presetIndex == preset.presetIndex);

    updateCurrentPresetDisplay (current);
    presetScroller.updateContentSize (! categoryChanged);
    presetList.resized();
}

void PresetManagerView::updateCurrentPresetDisplay (const PresetInfo& info)
{
    bar.setPreset (info);
    panel.setPreset (info);
}

// For a current preset that came from outside the lists: the bar and panel show its name, and no
// preset row stays marked.
void PresetManagerView::refreshCurrentPreset()
{
    updateCurrentPresetDisplay (library.getCurrentPreset());
    presetList.setSelected (-1);
}

//==============================================================================
void PresetManagerView::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The same width and shares are used in paint for the captions and list backgrounds, so a
    // change here must be made there too.
    const auto listWidth = static_cast<double> (w - 32);

    backgroundPlate.setBounds (parent.getLocalBounds());
    panel.setBounds (23, 20, w - 45, 24);
    // With w = 432 the list width is 400: the category list gets 160 + 8 = 168 units from x = 19
    // to 187, and the preset list starts at 160 + 36 = 196 and gets 240 - 26 = 214, ending at 410.
    // Both end 20 units above the bottom.
    categoryScroller.setBounds (19, 71, static_cast<int> (listWidth * categoryShare + 8.0), h - 91);
    presetScroller.setBounds (static_cast<int> (listWidth * categoryShare + 36.0), 71,
                              static_cast<int> (listWidth * presetShare - 26.0), h - 91);
    // Both overlays cover the same area, 13 units inside the view on each side, and so hide the
    // lists and the panel beneath them.
    saveAs.setBounds (13, 13, w - 26, h - 26);
    dialogue.setBounds (13, 13, w - 26, h - 26);
}

void PresetManagerView::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto c = static_cast<float> (corner);
    const auto draw = [&g] (const juce::Image& image, float x, float y, float width, float height)
    {
        // In a view no larger than two corners, 32 units, the edge and centre pieces have no size
        // left and are skipped.
        if (image.isValid() && width > 0.0f && height > 0.0f)
            g.drawImage (image, { x, y, width, height }, juce::RectanglePlacement::stretchToFit);
    };

    // 1. Frame: corners, edges and the body.
    draw (frame[0], 0.0f, 0.0f, c, c);
    // Corners keep their size; edges stretch along one direction and the centre along both. The
    // indices follow the order of framePieces, clockwise from the top left with the centre last.
    draw (frame[1], c, 0.0f, w - 2.0f * c, c);
    draw (frame[2], w - c, 0.0f, c, c);
    draw (frame[3], w - c, c, c, h - 2.0f * c);
    draw (frame[4], w - c, h - c, c, c);
    draw (frame[5], c, h - c, w - 2.0f * c, c);
    draw (frame[6], 0.0f, h - c, c, c);
    draw (frame[7], 0.0f, c, c, h - 2.0f * c);
    draw (frame[8], c, c, w - 2.0f * c, h - 2.0f * c);

    // 2. Header behind the buttons, rounded at the top only.
    const auto headerWidth = w - 24.0f;
    juce::Path header;
    // The frame's edge lies 11 units inside the bounds and its border is 1 unit thick, so the
    // header starts at 12 and is 24 narrower than the view. The radius is limited to half the
    // width.
    header.addRoundedRectangle (12.0f, 12.0f, headerWidth, 40.0f, juce::jmin (2.0f, headerWidth / 2.0f),
                                juce::jmin (2.0f, headerWidth / 2.0f), true, true, false, false);
    g.setColour (juce::Colour (0xff141414u));
    g.fillPath (header);

    // 3. Column captions.
    const auto listWidth = static_cast<double> (getWidth() - 32);
    const auto presetX = static_cast<float> (listWidth * categoryShare + 36.0);
    // Half the pixel size of the caption images, 82 x 14 and 60 x 14.
    draw (categoryCaption, 19.0f, 60.0f, 41.0f, 7.0f);
    draw (presetCaption, presetX, 60.0f, 30.0f, 7.0f);

    // 4. List backgrounds, one unit above and a little wider than their scrollers.
    g.setColour (juce::Colour (0xff2b2b2bu));
    // At w = 432 these are 170 and 216 units wide, from 19 to 189 and from 196 to 412, so each
    // reaches 2 units past the right edge of its scroller.
    g.fillRoundedRectangle (19.0f, 70.0f, static_cast<float> (listWidth * categoryShare + 10.0), h - 91.0f, 2.0f);
    g.fillRoundedRectangle (presetX, 70.0f, static_cast<float> (listWidth * presetShare - 24.0), h - 91.0f, 2.0f);
}

//==============================================================================
void PresetManagerView::revealButtonClicked()
{
    // Sized again on each opening, because the parent may have changed size while the view was
    // closed.
    backgroundPlate.setBounds (0, 0, parent.getWidth(), parent.getHeight());
    backgroundPlate.setVisible (true);
    parent.addAndMakeVisible (backgroundPlate);
    backgroundPlate.toFront (false);
    setVisible (true);
    parent.addAndMakeVisible (this);
    // After the plate, so the panel lies above it and receives its own clicks. The false leaves
    // the keyboard focus where it is.
    toFront (false);
}

void PresetManagerView::backgroundPlateClicked()
{
    // Also reached from the controller after an import. The overlays are taken out as well, so the
    // browser does not reopen with one showing; removing a component that is not a child does
    // nothing.
    saveAs.releaseState();
    removeChildComponent (&saveAs);
    removeChildComponent (&dialogue);
    parent.removeChildComponent (this);
    parent.removeChildComponent (&backgroundPlate);
}

// Shared by both arrows; step is the library method that makes the move. The library moves its
// selection first and the sound is loaded afterwards, so a failed load has to be undone.
void PresetManagerView::stepToPreset (PresetInfo (PresetLibrary::*step)())
{
    // Must be read before the step, which changes the current preset.
    const auto previous = library.getCurrentPreset();
    const auto info = (library.*step)();

    // No such move (the arrows were stale): nothing changes.
    if (! info.valid)
        return;

    // Brings displayedCategory in line with the step before it is used below. Going from the last
    // preset of category 1 to preset 0 of category 2 shows category 2 first and then loads (2, 0).
    if (info.categoryIndex != displayedCategory)
        showCategory (info.categoryIndex);

    if (delegate.loadPreset (displayedCategory, info.presetIndex))
    {
        updateCurrentPresetDisplay (info);
        return;
    }

    // The preset could not be applied: the selection goes back to the preset the product
    // still plays, so that the bar and the host state keep naming it.
    if (previous.valid && library.selectPreset (previous.categoryIndex, previous.presetIndex))
        showCategory (previous.categoryIndex);
    else
        updateCurrentPresetDisplay (library.getCurrentPreset());
}

void PresetManagerView::nextPresetClicked()
{
    stepToPreset (&PresetLibrary::nextPreset);
}

void PresetManagerView::previousPresetClicked()
{
    stepToPreset (&PresetLibrary::previousPreset);
}

bool PresetManagerView::canGoToNextPreset()
{
    return library.hasNextPreset();
}

bool PresetManagerView::canGoToPreviousPreset()
{
    // The library's test skips empty categories, so the arrow never offers a move that
    // previousPreset cannot make.
    return library.hasPreviousPreset();
}

//==============================================================================
void PresetManagerView::listItemSelected (int listId, int index)
{
    if (listId == categoryListId)
    {
        const auto y = categoryScroller.getViewPositionY();
        showCategory (index);
        categoryScroller.setViewPosition (0, y);
        return;
    }

    if (listId != presetListId)
        return;

    if (delegate.loadPreset (displayedCategory, index))
    {
        library.selectPreset (displayedCategory, index);
        updateCurrentPresetDisplay (library.getCurrentPreset());
        return;
    }

    // Not applied: the mark goes back to the preset that plays, so the row can be clicked
    // again (a marked row ignores clicks), and the bar says the chosen one could not be loaded.
    const auto current = library.getCurrentPreset();
    presetList.setSelected (current.valid && current.categoryIndex == displayedCategory
                                ? current.presetIndex
                                : -1);
    bar.showNotice (refusedPresetNotice (library.getPresetName (displayedCategory, index)));
}

juce::String PresetManagerView::refusedPresetNotice (const juce::String& presetName)
{
    return "\"" + presetName + "\" cannot be loaded";
}

void PresetManagerView::listItemDeleteClicked (int listId, int index)
{
    if (listId != presetListId)
        return;

    // The file is what gets deleted: a rescan while the dialogue is open may move the pair.
    const auto presets = library.getPresets (displayedCategory);
    pendingDeletion = index >= 0 && index < static_cast<int> (presets.size()) ? presets[(size_t) index].path : juce::String();
    dialogue.show ("Delete preset?", library.getPresetName (displayedCategory, index),
                   displayedCategory, index);
}

//==============================================================================
void PresetManagerView::saveAsClicked()
{
    const auto info = library.getCurrentPreset();
    // The state is read when the overlay opens and handed to it, so the sound to be saved is the
    // one present at this click.
    auto state = delegate.getCurrentState();
    saveAs.show (library.indexOfFirstUserCategory(), info, std::move (state));
    saveAs.setVisible (true);
    addAndMakeVisible (saveAs);
    saveAs.toFront (false);
}

void PresetManagerView::saveClicked()
{
    const auto info = library.getCurrentPreset();
    auto state = delegate.getCurrentState();
    if (! library.savePresetAs (state, info.name, info.categoryIndex))
    {
        dialogue.showMessage (saveFailedTitle, "\"" + info.name + "\" was not saved");
        return;
    }
    showCategory (info.categoryIndex);
}

void PresetManagerView::importClicked()
{
    delegate.importPreset();
}

void PresetManagerView::exportClicked()
{
    delegate.exportPreset();
}

//==============================================================================
bool PresetManagerView::presetNameExists (int categoryIndex, const juce::String& name)
{
    // True whenever saving under this name would replace a listed preset's file, also for a
    // name that differs from it only in letter case or dots, so Save never overwrites silently.
    return library.findPresetSavedAs (name, categoryIndex).valid;
}

void PresetManagerView::saveAsCancelled()
{
    removeChildComponent (&saveAs);
}

void PresetManagerView::saveAsConfirmed (int categoryIndex, const juce::String& name,
                                         juce::MemoryBlock& state)
{
    const bool saved = library.savePresetAs (state, name, categoryIndex);
    removeChildComponent (&saveAs);
    showCategory (categoryIndex);
    // A failed write leaves every file as it was; the musician is told, in the browser's own
    // confirmation panel.
    if (! saved)
        dialogue.showMessage (saveFailedTitle, "\"" + name + "\" was not saved");
}

void PresetManagerView::dialogueDismissed (int result, int categoryIndex, int presetIndex)
{
    if (result != 1)
        return;

    // The preset chosen is found again by its file; one that is gone deletes nothing.
    const auto path = std::exchange (pendingDeletion, {});
    if (path.isEmpty())
        return;
    const int categories = library.getNumCategories();
    for (int c = 0; c < categories; ++c)
    {
        const auto presets = library.getPresets ((c + categoryIndex) % categories);
        for (const auto& preset : presets)
            if (preset.path == path)
            {
                delegate.deletePreset (preset.categoryIndex, preset.presetIndex);
                return;
            }
    }
    juce::ignoreUnused (presetIndex);
    showCategory (displayedCategory);
}
} // namespace harvelin::presets
