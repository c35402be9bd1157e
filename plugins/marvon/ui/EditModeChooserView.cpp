/*
 * Lays the four mode buttons out from one table and keeps one of them lit. A press arrives in
 * valueChanged, which identifies the button by its address, takes the mode from the table row with
 * the same index, sets all four buttons again and then reports the mode.
 */
#include "ui/EditModeChooserView.h"

#include "ui/MarvonImages.h"

#include <algorithm>

namespace marvon
{
// Row i describes buttons[i], and both lookups below rely on that pairing. The columns are mode,
// x, y, then the off and on images.
const std::array<EditModeChooserView::Cell, 4> EditModeChooserView::cells { {
    { timeMode, 0, 0, "btn_delaytime_up_png", "btn_delaytime_down_png" },
    { deleteMode, cellSize, 0, "btn_trashcan_up_png", "btn_trashcan_down_png" },
    { feedbackMode, 0, cellSize, "btn_feedback_up_png", "btn_feedback_down_png" },
    { highCutGainMode, cellSize, cellSize, "btn_highcut_up_png", "btn_highcut_down_png" },
} };

EditModeChooserView::EditModeChooserView()
{
    for (size_t i = 0; i < cells.size(); ++i)
    {
        auto& button = buttons[i];
        button.setTopLeftPosition (cells[i].x, cells[i].y);
        button.setImages (editorImage (cells[i].offImage), editorImage (cells[i].onImage));
        button.setCallback (this);
        button.setValue (cells[i].mode == mode ? 1.0f : 0.0f, false);
        addAndMakeVisible (button);
    }
}

EditModeChooserView::ESwitchButton& EditModeChooserView::getButton (int modeOfButton)
{
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].mode == modeOfButton)
            return buttons[i];
    jassertfalse;
    return buttons[0];
}

void EditModeChooserView::valueChanged (EComponent* source, int, float)
{
    // A source that is none of the four buttons leaves the mode and the buttons as they were.
    const auto pressed = std::find_if (buttons.begin(), buttons.end(), [source] (const auto& b) { return &b == source; });
    if (pressed == buttons.end())
        return;

    mode = cells[(size_t) (pressed - buttons.begin())].mode;
    // The pressed button is on even when it was on already (its press switched it off).
    for (auto& button : buttons)
        button.setValue (&button == &*pressed ? 1.0f : 0.0f, true);
    if (callback != nullptr)
        callback->editModeChanged (mode);
}
} // namespace marvon
