#pragma once

#include "HVParameterDelegate.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvelin::parameter_widgets
{
/** The base of the kit's controls: a component bound to one plug-in parameter by index, that
    reports through its editor's HVParameterDelegate and follows the parameter through
    updateFromDelegate.

    The value is the normalised parameter value (0 to 1). An index of -1 binds the control to
    no parameter. Controls that edit several parameters answer getValueFor and setValueFor per
    index. getExtraFloatA, getExtraFloatB, fadeTick and reservedHook keep the operation order
    shared with the callback widget kit's base and do nothing here.

    Message thread only.
*/
class HVParameterComponent : public juce::Component
{
public:
    HVParameterComponent() = default;
    ~HVParameterComponent() override = default;

    /** The delegate is not owned; it outlives the control. */
    virtual void setDelegate (HVParameterDelegate* newDelegate) { delegate = newDelegate; }

    /** Stores value; repaints the whole control when shouldRepaint is set. */
    virtual void setValue (float newValue, bool shouldRepaint);
    virtual void setValueAndRepaint (float newValue) { setValue (newValue, true); }
    virtual float getExtraFloatA() { return 0.0f; }
    virtual float getExtraFloatB() { return 0.0f; }
    virtual float getValue() { return value; }
    virtual void setParameterIndex (int newIndex) { parameterIndex = newIndex; }
    virtual int getParameterIndex() { return parameterIndex; }

    /** Single-parameter controls ignore the index. */
    virtual float getValueFor (int index)
    {
        juce::ignoreUnused (index);
        return getValue();
    }

    virtual void setValueFor (int index, float newValue)
    {
        juce::ignoreUnused (index);
        setValueAndRepaint (newValue);
    }

    virtual void fadeTick() {}

    /** Takes the delegate's value of the parameter; when it differs from the stored one, shows
        it (and reports it with valueChanged when notify is set) and returns true. A value that
        is not a number is taken as the parameter's default, and every value is held to 0..1.
        Without a delegate nothing changes. */
    virtual bool updateFromDelegate (bool notify);

    virtual void reservedHook() {}

    HVParameterDelegate* getDelegate() const noexcept { return delegate; }

protected:
    HVParameterDelegate* delegate = nullptr;
    float value = 0.0f;
    int parameterIndex = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVParameterComponent)
};

/** Brings every parameter control below root up to date (updateFromDelegate without notifying),
    in child order. Controls bound to no parameter are skipped, and the children of a parameter
    control are left alone. Editors call it from their timer with themselves as root. */
void updateParameterComponents (juce::Component& root);

/** A normalised value made safe to show: a value that is not a number becomes fallback (0 when
    that is not a number either), then it is held to 0..1. */
float sanitiseNormalisedValue (float value, float fallback) noexcept;
} // namespace harvelin::parameter_widgets
