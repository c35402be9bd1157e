/*
 * Turns a set of two-image switches into one control with a single value. The group is the
 * callback of its own buttons: a button reports its position, valueChanged translates that into
 * the group's value, and only then is the outer callback told. Values set from outside take the
 * opposite path, from value to nearest button, and are not reported.
 */
#include "ui/ERadioButtons.h"

#include <cmath>

namespace ostrel
{
void ERadioButtons::setup (const std::vector<ImagePair>& images, Direction direction, int spacing,
                           juce::Point<int> topLeft, juce::Point<int> buttonSize, int newParameterIndex,
                           float newValue, QDUICallback* newCallback)
{
    // Pairs beyond maxButtons are ignored, since the buttons live in a fixed array.
    count = juce::jmin ((int) images.size(), maxButtons);
    parameterIndex = newParameterIndex;
    callback = newCallback;
    value = newValue;

    const bool vertical = direction == Direction::vertical;
    int offset = 0;
    for (int i = 0; i < count; ++i)
    {
        auto& button = buttons[(size_t) i];
        button.setImages (images[(size_t) i].first, images[(size_t) i].second);
        // The button's parameter index is its position in the group, which is how valueChanged and
        // altClicked know which one was pressed.
        button.setParameterIndex (i);
        button.setCallback (this);
        button.setBounds (vertical ? 0 : offset, vertical ? offset : 0, buttonSize.x, buttonSize.y);
        addAndMakeVisible (button);
        offset += (vertical ? buttonSize.y : buttonSize.x) + spacing;
    }
    // The loop adds a gap after the last button too: three buttons of 20 with spacing 4 give an
    // offset of 72 and an extent of 68.
    const int extent = count > 0 ? offset - spacing : 0;
    setBounds (topLeft.x, topLeft.y, vertical ? buttonSize.x : extent, vertical ? extent : buttonSize.y);

    selected = nearestIndex (newValue);
    showSelected();
}

float ERadioButtons::valueOf (int index) const noexcept
{
    // A lone button stands for 0, which also avoids dividing by zero.
    return count > 1 ? (float) index / (float) (count - 1) : 0.0f;
}

int ERadioButtons::nearestIndex (float v) const noexcept
{
    if (count <= 1 || ! std::isfinite (v))
        return 0;
    // With four buttons a value of 0.4 gives 1.2 and selects button 1.
    return juce::jlimit (0, count - 1, juce::roundToInt ((float) (count - 1) * v));
}

void ERadioButtons::showSelected()
{
    for (int i = 0; i < count; ++i)
        buttons[(size_t) i].setValue (i == selected ? 1.0f : 0.0f, true);
}

void ERadioButtons::select (int index)
{
    if (count == 0)
        return;
    selected = juce::jlimit (0, count - 1, index);
    showSelected();
}

void ERadioButtons::setValue (float newValue, bool)
{
    // The value is kept exactly as given, even when it falls between two buttons or the callback
    // picks another index.
    value = newValue;
    int index = nearestIndex (newValue);
    if (callback != nullptr)
        index = callback->reservedIntHookB (this, parameterIndex, index);
    // The index may come from the callback, so it goes through select, which limits it to the
    // existing buttons.
    select (index);
}

void ERadioButtons::valueChanged (EComponent*, int buttonIndex, float)
{
    if (buttonIndex < 0 || buttonIndex >= count)
        return;
    if (buttonIndex == selected)
    {
        showSelected(); // the click turned it off: back on, and nothing changed
        return;
    }
    // The group's state is complete before the report, so a callback that reads it back sees the
    // new selection.
    selected = buttonIndex;
    value = valueOf (buttonIndex);
    showSelected();
    if (callback != nullptr)
        callback->valueChanged (this, parameterIndex, value);
}

void ERadioButtons::altClicked (EComponent*, int buttonIndex, float)
{
    if (buttonIndex >= 0 && buttonIndex < count && callback != nullptr)
        callback->altClicked (this, parameterIndex, valueOf (buttonIndex));
}
} // namespace ostrel
