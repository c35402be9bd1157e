#pragma once

// The XY pad of the delay loop's two filters: the low-cut handle and the high-cut handle, each
// with its frequency across (left low, right high) and its resonance up, over the two filter
// curves they shape.
//
// A press takes the nearer handle (a tie goes to the high-cut one) and opens a gesture on both
// of its parameters; a drag moves it by 0.004 per pixel (0.0008 with the ctrl key), each value
// limited to 0..1, reporting x then y; the release closes both gestures. A press with the alt key
// resets the nearer handle's two parameters to their defaults instead of starting a drag.
//
// Message thread only.

#include <widgets-legacy/EComponent.h>

#include <array>

namespace ostrel
{
class DelayFilterView : public harvelin::legacy_widgets::EComponent
{
public:
    using QDUICallback = harvelin::legacy_widgets::QDUICallback;

    static constexpr float dragStep = 0.004f;      // per pixel
    static constexpr float fineDragStep = 0.0008f; // per pixel, with the ctrl key

    enum Handle
    {
        none = 0,
        lowCut = 1,
        highCut = 2
    };

    DelayFilterView() = default;
    ~DelayFilterView() override;

    /** The parameters of the low-cut handle's x and y and of the high-cut handle's x and y. */
    void setParameterIndices (int lowCutX, int lowCutY, int highCutX, int highCutY);

    /** The handle's centre in pixels. */
    juce::Point<float> handlePosition (Handle handle) const noexcept;
    /** The handle a press at position takes. */
    Handle handleAt (juce::Point<float> position) const noexcept;
    Handle getDraggedHandle() const noexcept { return dragging ? dragged : none; }

    void setCallback (QDUICallback* newCallback) override { callback = newCallback; }
    /** The low-cut handle's x (the first parameter) stands for the view's one value. */
    void setValue (float newValue, bool repaintNow) override;
    void setValueAndRepaint (float newValue) override { setValue (newValue, true); }
    float getValue() override { return values[0]; }
    void setParameterIndex (int index) override { indices[0] = index; }
    int getParameterIndex() override { return indices[0]; }
    /** The value of each of the four parameters; 0 for any other index. */
    float getValueFor (int parameterIndex) override;
    /** Shows a value of one of the four parameters; repaints when it changed. */
    void setValueFor (int parameterIndex, float value) override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    /** Slots of a handle's x and y in indices and values. */
    static int xSlot (Handle handle) noexcept { return handle == lowCut ? 0 : 2; }
    int slotOf (int parameterIndex) const noexcept;
    void report (int slot);
    void letGo();

    // Low-cut x, low-cut y, high-cut x, high-cut y.
    std::array<int, 4> indices { -1, -1, -1, -1 };
    std::array<float, 4> values { 0.3f, 0.7f, 0.8f, 0.5f };
    Handle dragged = none;
    bool dragging = false;
    juce::Point<float> lastMouse;
    QDUICallback* callback = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayFilterView)
};
} // namespace ostrel
