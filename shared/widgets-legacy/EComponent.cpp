/*
 * Indexed access for controls that hold one value: every index, -1 included, reaches the control's
 * own virtual operations.
 */
#include "EComponent.h"

namespace harvelin::legacy_widgets
{

float EComponent::getValueFor (int parameterIndex)
{
    juce::ignoreUnused (parameterIndex);
    return getValue();
}

void EComponent::setValueFor (int parameterIndex, float value)
{
    juce::ignoreUnused (parameterIndex);
    setValueAndRepaint (value);
}

} // namespace harvelin::legacy_widgets
