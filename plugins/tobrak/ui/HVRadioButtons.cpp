/*
 * Keeps one button of the row selected and translates between button index and parameter value. A
 * button reports its click to buttonClicked, which selects it and tells the callback; a value from
 * outside comes in through setValue and only moves the selection. Both directions divide or
 * multiply by the current number of buttons, so add every button before pushing a value: addButton
 * does not select again.
 */
#include "ui/HVRadioButtons.h"

#include <cmath>

namespace tobrak
{

void HVRadioButtons::addButton (const char* defaultImage, const char* activeImage, const char* hoverImage,
                                float width, float imageHeight, float margin, ImageLoader loader)
{
    if (numButtons >= maxButtons)
        return;

    auto& button = buttons[numButtons];
    button.width = width;
    button.imageHeight = imageHeight;
    // The index handed over is the slot number, which select and buttonClicked rely on; numButtons
    // must therefore go up only afterwards.
    button.setup (defaultImage, activeImage, hoverImage, numButtons, this, margin, loader);
    addAndMakeVisible (button);
    ++numButtons;
    resized();
}

float HVRadioButtons::getTotalWidth() const
{
    float total = 0.0f;
    for (int i = 0; i < numButtons; ++i)
        total += buttons[i].width;
    return total;
}

float HVRadioButtons::getMaxHeight() const
{
    float highest = 0.0f;
    for (int i = 0; i < numButtons; ++i)
        highest = std::max (highest, buttons[i].imageHeight + buttons[i].getMargin());
    return highest;
}

int HVRadioButtons::getSelectedButton() const
{
    for (int i = 0; i < numButtons; ++i)
        if (buttons[i].isSelected())
            return i;
    return -1;
}

void HVRadioButtons::select (int buttonIndex, bool shouldRepaint)
{
    for (int i = 0; i < numButtons; ++i)
    {
        // Every button is written, so the old selection is cleared in the same pass; an index that
        // matches none leaves nothing selected.
        buttons[i].setSelected (buttons[i].getIndex() == buttonIndex);
        if (shouldRepaint)
            buttons[i].repaint();
    }
}

void HVRadioButtons::buttonClicked (int buttonIndex)
{
    select (buttonIndex, true);
    if (callback == nullptr || numButtons == 0)
        return;

    const float newValue = static_cast<float> (buttonIndex) / static_cast<float> (numButtons);
    callback->beginGesture (this, parameterIndex);
    callback->valueChanged (this, parameterIndex, newValue);
    callback->endGesture (this, parameterIndex);
}

void HVRadioButtons::setValue (float newValue, bool shouldRepaint)
{
    value = newValue;
    if (numButtons == 0)
        return;

    const float scaled = std::round (static_cast<float> (numButtons) * newValue);
    // With three buttons 0.5 scales to 1.5 and rounds to button 2, while 1.0 scales to 3 and is
    // limited to 2. A non-finite value selects button 0.
    const int s = std::isfinite (scaled) ? static_cast<int> (juce::jlimit (0.0f, static_cast<float> (numButtons - 1), scaled)) : 0;
    select (s, shouldRepaint);
}

void HVRadioButtons::setValueAndRepaint (float newValue) { setValue (newValue, true); }

void HVRadioButtons::resized()
{
    float x = 0.0f;
    for (int i = 0; i < numButtons; ++i)
    {
        auto& b = buttons[i];
        // x adds up the unrounded widths, so rounding does not build up: three buttons 10.5 wide
        // start at 0, 10 and 21.
        b.setBounds (static_cast<int> (std::floor (x)), 0, static_cast<int> (std::floor (b.width)),
                     static_cast<int> (std::floor (b.imageHeight + b.getMargin())));
        x += b.width;
    }
}

} // namespace tobrak
