/*
 * Default behaviour of a control that mirrors one parameter. Values arrive through setValue or are
 * pulled by updateFromCallback, and the base's other value setters end in the virtual setValue, so
 * a subclass that overrides it sees those changes too.
 */
#include "EComponent.h"

namespace harvelin::callback_widgets
{

void EComponent::setup (int newParameterIndex, HVUICallback* newCallback)
{
    parameterIndex = newParameterIndex;
    callback = newCallback;
}

void EComponent::setCallback (HVUICallback* newCallback) { callback = newCallback; }

void EComponent::setValue (float newValue, bool shouldRepaint)
{
    value = newValue;
    if (shouldRepaint)
        repaint();
}

void EComponent::setValueAndRepaint (float newValue) { setValue (newValue, true); }

float EComponent::getExtraFloatA() { return 0.0f; }
float EComponent::getExtraFloatB() { return 0.0f; }

float EComponent::getValue() { return value; }

void EComponent::setParameterIndex (int newParameterIndex) { parameterIndex = newParameterIndex; }
int EComponent::getParameterIndex() { return parameterIndex; }

float EComponent::getValueFor (int index)
{
    juce::ignoreUnused (index);
    return value;
}

// Unlike setValue, this offers no choice about repainting: it always asks for it.
void EComponent::setValueFor (int index, float newValue)
{
    juce::ignoreUnused (index);
    setValue (newValue, true);
}

void EComponent::fadeTick() {}

void EComponent::updateFromCallback (bool notify)
{
    if (callback == nullptr)
        return;

    const float current = callback->getValue (parameterIndex);
    // Stopping on an equal value avoids needless repaints and keeps an unchanged parameter from
    // being reported.
    if (current == value)
        return;

    // Stored before the report, so a callback that reads this control back already finds the new
    // value.
    setValue (current, true);
    if (notify)
        callback->valueChanged (this, parameterIndex, current);
}

void EComponent::reservedHook() {}

} // namespace harvelin::callback_widgets
