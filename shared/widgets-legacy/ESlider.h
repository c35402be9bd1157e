#pragma once

// A vector-drawn linear slider in three drawing styles: a solid bar, a dot on a track, or a
// translucent bar with rounded left end inside a rounded outline. Drags move the value by 0.004
// per pixel; with steps the reported and shown value is rounded down to a step.
//
// While the mouse is down the slider ignores the editor's updates, so the host's echo of a drag
// never fights the hand; with steps it also ignores the echo of the value it last reported from
// the wheel, so wheel moves accumulate below a step.
//
// Include as <widgets-legacy/ESlider.h>. Message thread only.

#include <widgets-legacy/EComponent.h>

namespace harvelin::legacy_widgets
{

class ESlider : public EComponent
{
public:
    enum Style
    {
        barStyle = 0,
        dotStyle = 1,
        roundedBarStyle = 2
    };

    /** 1 is vertical; anything else horizontal. */
    enum Orientation
    {
        horizontal = 0,
        vertical = 1
    };

    ESlider() = default;

    /** Drawing style: 0 bar, 1 dot, 2 rounded bar; any other style draws no value. */
    void setStyle (int newStyle) { style = newStyle; repaint(); }
    int getStyle() const noexcept { return style; }

    /** Number of steps of the reported and shown value; 0 is continuous. */
    void setSteps (int numberOfSteps) { steps = numberOfSteps; repaint(); }
    int getSteps() const noexcept { return steps; }

    void setOrientation (int newOrientation) { orientation = newOrientation; repaint(); }
    int getOrientation() const noexcept { return orientation; }
    bool isVertical() const noexcept { return orientation == vertical; }

    bool isDragging() const noexcept { return dragging; }

    /** The value rounded down to a step (the value itself without steps). */
    float getSteppedValue() const noexcept { return stepped (value); }

    void setCallback (QDUICallback* newCallback) override { callback = newCallback; }
    void setValue (float newValue, bool repaintNow) override;
    /** The editor's update: ignored while dragging and, with steps, when it equals the value last
        reported from the wheel. */
    void setValueAndRepaint (float newValue) override;
    float getValue() override { return value; }
    void setParameterIndex (int index) override { parameterIndex = index; }
    int getParameterIndex() override { return parameterIndex; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

private:
    float stepped (float v) const noexcept;

    int style = barStyle;
    bool dragging = false;
    int lastMouseX = 0, lastMouseY = 0;
    int steps = 0;
    int orientation = horizontal;
    float lastReportedValue = -1.0f;
    int parameterIndex = -1;
    float value = 0.0f;
    QDUICallback* callback = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ESlider)
};

} // namespace harvelin::legacy_widgets
