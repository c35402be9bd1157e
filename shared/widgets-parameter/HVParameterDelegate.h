#pragma once

#include <juce_core/juce_core.h>

namespace harvelin::parameter_widgets
{
class HVParameterComponent;

/** What a parameter control asks of its editor. The editor implements it on top of its
    processor's parameters; a control never touches a parameter object itself.

    Values are normalised parameter values (0 to 1). Every operation has a harmless default, so
    an editor overrides only what it needs.
*/
class HVParameterDelegate
{
public:
    virtual ~HVParameterDelegate() = default;

    /** The control changed its parameter to value: set the parameter and tell the host. */
    virtual void valueChanged (HVParameterComponent* source, int parameterIndex, float value)
    {
        juce::ignoreUnused (source, parameterIndex, value);
    }

    virtual void mouseEntered (HVParameterComponent* source, int parameterIndex)
    {
        juce::ignoreUnused (source, parameterIndex);
    }

    virtual void mouseExited (HVParameterComponent* source, int parameterIndex)
    {
        juce::ignoreUnused (source, parameterIndex);
    }

    /** Opens and closes the host's change gesture around a drag or click. */
    virtual void beginGesture (HVParameterComponent* source, int parameterIndex)
    {
        juce::ignoreUnused (source, parameterIndex);
    }

    virtual void endGesture (HVParameterComponent* source, int parameterIndex)
    {
        juce::ignoreUnused (source, parameterIndex);
    }

    virtual juce::String getParameterName (int parameterIndex)
    {
        juce::ignoreUnused (parameterIndex);
        return "strVal";
    }

    virtual juce::String getParameterLabel (int parameterIndex)
    {
        return "PAR" + juce::String (parameterIndex);
    }

    virtual float getDefaultValue (int parameterIndex)
    {
        juce::ignoreUnused (parameterIndex);
        return 0.0f;
    }

    virtual float getValue (int parameterIndex)
    {
        juce::ignoreUnused (parameterIndex);
        return 0.0f;
    }
};
} // namespace harvelin::parameter_widgets
