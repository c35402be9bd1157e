#pragma once

#include "PMSimpleButton.h"

#include <memory>
#include <vector>

namespace harvelin::presets
{
/** What a list row reports to its list. */
class PMListItemDelegate
{
public:
    virtual ~PMListItemDelegate() = default;
    virtual void itemClicked (int index) = 0;
    virtual void itemDeleteClicked (int index) = 0;
};

/** A column of 24-unit rows (the categories or the presets of one category) that marks the
    clicked row as selected and reports clicks and delete clicks with its list identifier.
    Shows "[EMPTY]" when it has no rows. It lives inside a PMScrollableList, which moves it to
    scroll; a row tells a click from a drag-scroll by the list's position.
*/
class PMList : public juce::Component,
               public PMListItemDelegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void listItemSelected (int listId, int index) = 0;
        virtual void listItemDeleteClicked (int listId, int index) = 0;
    };

    /** One row: the name, and a trash button when deletable. */
    class Item : public juce::Component,
                 public PMSimpleButton::Delegate
    {
    public:
        Item (const juce::String& name, int index, bool deletable, bool selected,
              PMListItemDelegate& delegate, const juce::Font& font);
        ~Item() override;

        void mouseDown (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;
        void resized() override;

        void simpleButtonClicked (PMSimpleButton* button) override;

        const juce::String& getName() const noexcept { return name; }
        int getIndex() const noexcept { return index; }
        bool isDeletable() const noexcept { return deletable; }
        bool isSelected() const noexcept { return selected; }
        /** Returns true when the state changed. */
        bool setSelected (bool shouldBeSelected);

        PMSimpleButton deleteButton;

    private:
        int parentY() const;

        juce::Font font;
        PMListItemDelegate& delegate;
        juce::String name;
        int index;
        bool deletable;
        bool selected;
        int pressParentY = 0;
        bool pressed = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Item)
    };

    static constexpr int rowHeight = 24;

    PMList (Delegate& delegate, int listId);
    ~PMList() override;

    void addItem (const juce::String& name, int index, bool deletable, bool selected);
    void clear();
    /** Marks the rows whose index equals index; -1 marks none. */
    void setSelected (int index);

    void itemClicked (int index) override;
    void itemDeleteClicked (int index) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    int getListId() const noexcept { return listId; }
    int getNumItems() const noexcept { return static_cast<int> (items.size()); }
    Item* getItem (int position) const;

private:
    juce::Font font;
    int listId;
    Delegate& delegate;
    std::vector<std::unique_ptr<Item>> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMList)
};
} // namespace harvelin::presets
