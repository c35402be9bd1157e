/*
 * Each drag event moves the value by the step since the last mouse position, so pressing or
 * releasing Alt midway changes the speed without making the value jump.
 */
#include "ui/VerticalDragSlider.h"

namespace quillon
{
void VerticalDragSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const auto position = e.getPosition();
    const int dy = position.y - lastMouseY;
    lastMouseX = position.x;
    lastMouseY = position.y;
    const float travel = dragTravel();
    if (travel > 0.0f)
        value = juce::jlimit (0.0f, 1.0f, value - static_cast<float> (dy) * dragShare (e.mods.isAltDown()) / travel);
    repaint();
    if (callback != nullptr)
        callback->valueChanged (this, parameterIndex, value);
}
} // namespace quillon
