#pragma once

// The base class of every control of the callback kit: a component that holds one normalised
// value, the index of the parameter it stands for and a plain pointer to the editor's
// HVUICallback. The editor's timer pushes parameter values in with setValue; the controls report
// user changes out through the callback.
//
// Namespace: harvelin::callback_widgets.

#include "HVUICallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvelin::callback_widgets
{

class EComponent : public juce::Component
{
public:
    EComponent() = default;
    ~EComponent() override = default;

    /** Stores the parameter index and the callback (not owned; it outlives the control). */
    virtual void setup (int newParameterIndex, HVUICallback* newCallback);
    virtual void setCallback (HVUICallback* newCallback);

    /** Stores the normalised value; repaints the whole control when asked. */
    virtual void setValue (float newValue, bool shouldRepaint);
    virtual void setValueAndRepaint (float newValue);

    /** Spare values; always 0. */
    virtual float getExtraFloatA();
    virtual float getExtraFloatB();

    virtual float getValue();
    virtual void setParameterIndex (int newParameterIndex);
    virtual int getParameterIndex();

    /** Value for a given parameter: a control standing for two parameters answers per index; the
        base ignores the index. */
    virtual float getValueFor (int index);
    virtual void setValueFor (int index, float newValue);

    /** Spare animation step; empty. */
    virtual void fadeTick();

    /** Pulls the parameter's value from the callback. An equal value (exact comparison) changes
        nothing; a different one is stored with a repaint and, when notify is set, reported back
        through valueChanged. Without a callback it does nothing. */
    virtual void updateFromCallback (bool notify);

    /** Spare; empty. */
    virtual void reservedHook();

    HVUICallback* getCallback() const noexcept { return callback; }

protected:
    HVUICallback* callback = nullptr; // the editor's interface; not owned
    float value = 0.0f;               // normalised 0..1
    int parameterIndex = -1;          // -1: bound to no parameter

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EComponent)
};

} // namespace harvelin::callback_widgets
