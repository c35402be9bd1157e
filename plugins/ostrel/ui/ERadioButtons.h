#pragma once

// A row or column of Ostrel switches of which exactly one is on: the page, cycle-length and grid
// choosers of the editor.
//
// The group stands for one value: button i of n is the value i / (n - 1). A click on another
// button selects it, turns the others off and reports valueChanged (group, its parameter index,
// i / (n - 1)); a click on the selected one keeps it on and reports nothing. An alt-click on
// button i reports altClicked (group, its parameter index, i / (n - 1)). Setting the value from
// the editor selects the button nearest to (n - 1) * value, as the callback's reservedIntHookB
// passes it on, without reporting.
//
// Message thread only.

#include "ui/ESwitchButton.h"

#include <array>
#include <vector>
#include <utility>

namespace ostrel
{
class ERadioButtons : public harvelin::legacy_widgets::EComponent,
                      private harvelin::legacy_widgets::QDUICallback
{
public:
    using EComponent = harvelin::legacy_widgets::EComponent;
    using QDUICallback = harvelin::legacy_widgets::QDUICallback;
    using ImagePair = std::pair<juce::Image, juce::Image>; // off, on

    static constexpr int maxButtons = 10;

    enum class Direction { horizontal, vertical };

    ERadioButtons() = default;

    /** Lays the buttons out from (x, y), each buttonSize (whatever its images hold, so a missing
        image leaves the layout as it is), spacing pixels apart along the direction; binds the
        group to parameterIndex and callback and selects the button of value. At most maxButtons
        pairs are used. */
    void setup (const std::vector<ImagePair>& images, Direction direction, int spacing, juce::Point<int> topLeft,
                juce::Point<int> buttonSize, int parameterIndex, float value, QDUICallback* callback);

    int getNumButtons() const noexcept { return count; }
    int getSelectedIndex() const noexcept { return selected; }
    /** Selects button i (limited to the buttons there are) without reporting. */
    void select (int index);
    ESwitchButton& getButton (int index) { return buttons[(size_t) juce::jlimit (0, maxButtons - 1, index)]; }

    // EComponent
    void setCallback (QDUICallback* newCallback) override { callback = newCallback; }
    void setValue (float newValue, bool repaintNow) override;
    void setValueAndRepaint (float newValue) override { setValue (newValue, true); }
    float getValue() override { return value; }
    void setParameterIndex (int index) override { parameterIndex = index; }
    int getParameterIndex() override { return parameterIndex; }

private:
    // What the buttons report.
    void valueChanged (EComponent* source, int buttonIndex, float buttonValue) override;
    void altClicked (EComponent* source, int buttonIndex, float buttonValue) override;

    float valueOf (int index) const noexcept;
    int nearestIndex (float v) const noexcept;
    void showSelected();

    std::array<ESwitchButton, maxButtons> buttons;
    int count = 0;
    int parameterIndex = -1;
    int selected = 0;
    float value = 0.0f;
    QDUICallback* callback = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ERadioButtons)
};
} // namespace ostrel
