/*
 * Holds a control's value and pulls it from the delegate on request. updateParameterComponents
 * walks a component tree and calls updateFromDelegate on the bound controls it finds, which cleans
 * the value and redraws when it differs.
 */
#include "HVParameterComponent.h"

#include <cmath>
#include <vector>

namespace harvelin::parameter_widgets
{
float sanitiseNormalisedValue (float v, float fallback) noexcept
{
    // This must precede jlimit, whose comparisons are false for NaN and would let it through.
    // Infinities take the fallback too, rather than being clamped to an end.
    if (! std::isfinite (v))
        v = std::isfinite (fallback) ? fallback : 0.0f;

    return juce::jlimit (0.0f, 1.0f, v);
}

void HVParameterComponent::setValue (float newValue, bool shouldRepaint)
{
    value = newValue;

    if (shouldRepaint)
        repaint();
}

bool HVParameterComponent::updateFromDelegate (bool notify)
{
    if (delegate == nullptr)
        return false;

    auto v = delegate->getValue (parameterIndex);

    if (! std::isfinite (v))
        v = delegate->getDefaultValue (parameterIndex);

    v = sanitiseNormalisedValue (v, 0.0f);

    // An unchanged value stops here, so repeated polling causes no repaints or notifications.
    if (v == value)
        return false;

    setValueAndRepaint (v);

    if (notify)
        delegate->valueChanged (this, parameterIndex, value);

    return true;
}

void updateParameterComponents (juce::Component& root)
{
    // A copy of the child list, each entry guarded: an update may add, remove or delete
    // components while the walk runs.
    std::vector<juce::Component::SafePointer<juce::Component>> children;
    children.reserve (static_cast<size_t> (root.getNumChildComponents()));

    for (auto* child : root.getChildren())
        children.emplace_back (child);

    for (auto& child : children)
    {
        // The pointer has become null if an earlier update in this loop deleted the child.
        if (child == nullptr)
            continue;

        if (auto* control = dynamic_cast<HVParameterComponent*> (child.getComponent()))
        {
            if (control->getParameterIndex() != -1)
                control->updateFromDelegate (false);
        }
        else
        {
            updateParameterComponents (*child);
        }
    }
}
} // namespace harvelin::parameter_widgets
