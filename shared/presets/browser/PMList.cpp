/*
 * Shows a vertical list of selectable rows and reports selections and delete requests to a
 * delegate. A press on a row notes where the list stands, and the release decides whether it was a
 * click; a click goes from the row to the list, which marks the row and passes on its own id with
 * the row's index. Adding a row gives it no bounds: resized places the rows, so a layout has to
 * follow whenever rows are added.
 */
#include "PMList.h"

#include "PresetBrowserArtwork.h"

namespace harvelin::presets
{
namespace
{
    constexpr float rowFontHeight = 13.0f;
    // A row whose list moved by this much or more between press and release was dragged to
    // scroll, not clicked (units).
    constexpr int scrollTolerance = 2;
}

//==============================================================================
PMList::Item::Item (const juce::String& n, int i, bool canDelete, bool isSelectedRow,
                    PMListItemDelegate& d, const juce::Font& f)
    : font (f), delegate (d), name (n), index (i), deletable (canDelete), selected (isSelectedRow)
{
    if (deletable)
    {
        const auto trash = PresetBrowserArtwork::trashIcon();
        deleteButton.setImages (trash.normal, trash.down, trash.normal, this, { 18.0f, 18.0f });
        addAndMakeVisible (deleteButton);
    }
}

PMList::Item::~Item() = default;

int PMList::Item::parentY() const
{
    // Scrolling moves the whole list, so its y shows how far it travelled between press and
    // release; a row without a parent reads 0.
    const auto* list = getParentComponent();
    return list != nullptr ? list->getY() : 0;
}

void PMList::Item::mouseDown (const juce::MouseEvent&)
{
    pressParentY = parentY();
    pressed = true;
    repaint();
}

void PMList::Item::mouseUp (const juce::MouseEvent& event)
{
    // A release without a noted press is ignored, and clearing the flag lets one press give at
    // most one click.
    if (! pressed)
        return;

    pressed = false;

    // A list that went from y -40 to -41 still gives a click, one at -42 does not. A row already
    // selected gives none.
    const auto clicked = getLocalBounds().toFloat().contains (event.position) && ! selected
                         && std::abs (parentY() - pressParentY) < scrollTolerance;
    repaint();

    if (clicked)
        delegate.itemClicked (index); // may rebuild the list and delete this row: nothing after it
}

void PMList::Item::paint (juce::Graphics& g)
{
    if (selected)
        g.fillAll (juce::Colour (0xff555555u));

    g.setColour (juce::Colour (0xffffffffu));
    g.setFont (font);
    g.drawText (name, juce::Rectangle<int> (5, 0, getWidth() - 5, getHeight()),
                juce::Justification::centredLeft, true);
}

void PMList::Item::resized()
{
    if (deletable)
        deleteButton.setBounds (getWidth() - 20, 0, 20, getHeight());
}

void PMList::Item::simpleButtonClicked (PMSimpleButton* button)
{
    if (button == &deleteButton)
        delegate.itemDeleteClicked (index);
}

bool PMList::Item::setSelected (bool shouldBeSelected)
{
    // The result tells the list whether a repaint is needed, so rows whose state stays the same
    // are not redrawn.
    if (selected == shouldBeSelected)
        return false;

    selected = shouldBeSelected;
    return true;
}

//==============================================================================
PMList::PMList (Delegate& d, int id)
    : font (PresetBrowserArtwork::semiBoldTypeface()), listId (id), delegate (d)
{
}

PMList::~PMList()
{
    clear();
}

void PMList::addItem (const juce::String& name, int index, bool deletable, bool selected)
{
    font.setHeight (rowFontHeight);
    items.push_back (std::make_unique<Item> (name, index, deletable, selected, *this, font));
    addAndMakeVisible (*items.back());
}

void PMList::clear()
{
    // Rows leave the component tree while they still exist; emptying the vector then destroys
    // them, and pointers from getItem dangle.
    for (auto& item : items)
        removeChildComponent (item.get());

    items.clear();
    repaint();
}

void PMList::setSelected (int index)
{
    // Rows match by the index they were given, not by position; an index that no row carries
    // clears the selection.
    for (auto& item : items)
        if (item->setSelected (item->getIndex() == index))
            item->repaint();
}

void PMList::itemClicked (int index)
{
    // Marked before calling out, since the delegate may rebuild the list during the call.
    setSelected (index);
    delegate.listItemSelected (listId, index);
}

void PMList::itemDeleteClicked (int index)
{
    delegate.listItemDeleteClicked (listId, index);
}

void PMList::paint (juce::Graphics& g)
{
    if (! items.empty())
        return;

    g.setColour (juce::Colour (0xff202020u));
    g.setFont (font);
    g.drawText ("[EMPTY]", getLocalBounds(), juce::Justification::centred, true);
}

void PMList::resized()
{
    // Position in the vector sets the place: row k starts at rowHeight * k, whatever its index.
    for (size_t k = 0; k < items.size(); ++k)
        items[k]->setBounds (0, rowHeight * static_cast<int> (k), getWidth(), rowHeight);
}

PMList::Item* PMList::getItem (int position) const
{
    return position >= 0 && position < getNumItems() ? items[static_cast<size_t> (position)].get()
                                                      : nullptr;
}
} // namespace harvelin::presets
