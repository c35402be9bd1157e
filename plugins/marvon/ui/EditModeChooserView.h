#pragma once

#include "ui/EditMode.h"

#include <widgets-legacy/ESwitchButton.h>
#include <widgets-legacy/QDUICallback.h>

#include <array>

namespace marvon
{
/** What the edit-mode chooser reports: the mode a drag on the tap map now edits. */
class EditModeChooserCallback
{
public:
    virtual ~EditModeChooserCallback() = default;

    virtual void editModeChanged (int mode) = 0;
};

/** The chooser of what a drag on the tap map edits: four switch buttons in 60-pixel cells, of
    which exactly one is on. Time (3) at the top left, delete (2) at the top right, feedback (4) at
    the bottom left, high-cut gain (1) at the bottom right; time is on at the start. Pressing a
    button switches the other three off; pressing the one that is on keeps it on. */
class EditModeChooserView : public juce::Component,
                            public harvelin::legacy_widgets::QDUICallback
{
public:
    using EComponent = harvelin::legacy_widgets::EComponent;
    using ESwitchButton = harvelin::legacy_widgets::ESwitchButton;

    static constexpr int cellSize = 60;

    EditModeChooserView();

    void setCallback (EditModeChooserCallback* newCallback) noexcept { callback = newCallback; }
    int getMode() const noexcept { return mode; }
    /** The button of a mode (1..4). */
    ESwitchButton& getButton (int modeOfButton);

    // QDUICallback: a button was pressed.
    void valueChanged (EComponent* source, int parameterIndex, float value) override;

private:
    struct Cell
    {
        int mode, x, y;
        const char* offImage;
        const char* onImage;
    };
    static const std::array<Cell, 4> cells;

    std::array<ESwitchButton, 4> buttons;
    int mode = timeMode;
    EditModeChooserCallback* callback = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditModeChooserView)
};
} // namespace marvon
