#pragma once

// The pad over Tobrak's spectrum: one handle that sets two parameters at once, the horizontal one
// ("Range") across and the vertical one ("Level") up. The handle is a square of side 2s whose
// centre travels over the pad less s on every side, so it never leaves the pad; the pad marks
// the corners of that travel.
//
// Only a press on the handle takes hold of it: it opens a gesture on both parameters (horizontal
// first), a drag moves both values by the mouse's motion over the pad's size (a tenth with Alt,
// clamped to 0..1, dragging up raises the vertical value), and the release closes both gestures
// in the same order. A press anywhere else does nothing, so a click on the spectrum never moves
// a parameter.
//
// Message thread only.

#include "ui/TobrakControl.h"
#include "ui/TobrakImages.h"

namespace tobrak
{

class XYPad : public EComponent
{
public:
    XYPad() = default;

    using EComponent::setup;

    /** Stores the two parameter indices, the handle half-size s (pixels) and the callback, and
        loads the handle image (an invalid one is not drawn; the pad still works). */
    void setup (int horizontalParameterIndex, int verticalParameterIndex, float handleHalfSize,
                HVUICallback* newCallback, const char* handleImageName, ImageLoader loader = &loadImage);

    int getHorizontalIndex() const noexcept { return horizontalIndex; }
    int getVerticalIndex() const noexcept { return verticalIndex; }
    float getHandleHalfSize() const noexcept { return halfSize; }
    const juce::Image& getHandleImage() const noexcept { return handleImage; }
    bool isDragging() const noexcept { return dragging; }

    /** The handle's centre, (s + x (W - 2s), s + (1 - y) (H - 2s)), and its square of side 2s. */
    juce::Point<float> getHandleCentre() const noexcept;
    juce::Rectangle<float> getHandleBounds() const noexcept;

    /** The horizontal value for the horizontal index, the vertical one for the vertical index,
        else 0. */
    float getValueFor (int index) override;

    /** Stores the value of the matching parameter and repaints; other indices change nothing. */
    void setValueFor (int index, float newValue) override;

    /** Pulls both values from the callback: false when both equal the stored ones (exact
        comparison); otherwise both are stored, the pad repaints, with notify both are reported
        through valueChanged, and the answer is true. Without a callback: false. */
    bool pullFromCallback (bool notify);

    /** The kit's pull, for both values. */
    void updateFromCallback (bool notify) override { pullFromCallback (notify); }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    static juce::Colour markColour() { return juce::Colour (0xff9e9e9eu); }
    static constexpr int markLength = 8;

private:
    int horizontalIndex = -1, verticalIndex = -1;
    float halfSize = 0.0f; // s, pixels
    float x = 0.0f, y = 0.0f; // normalised 0..1
    int lastMouseX = 0, lastMouseY = 0;
    juce::Image handleImage;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYPad)
};

/** Tobrak's timer pull for the pad, which stands for two parameters: see XYPad::pullFromCallback. */
inline bool updateFromCallback (XYPad& pad, bool notify) { return pad.pullFromCallback (notify); }

} // namespace tobrak
