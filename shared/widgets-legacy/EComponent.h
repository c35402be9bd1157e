#pragma once

// The base class of the legacy kit's controls. It holds no data: each control keeps its own
// callback pointer, parameter index and value, and this class fixes only the operations an
// editor drives every control through. Editors refresh controls with setValueFor (index, value),
// so controls bound to one parameter and controls that edit several (EEQ) are driven alike.
//
// Values are normalised (0..1 unless a control says otherwise). A parameter index of -1 means
// the control is bound to no parameter.
//
// Include as <widgets-legacy/EComponent.h>. Message thread only.

#include <widgets-legacy/QDUICallback.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvelin::legacy_widgets
{

class EComponent : public juce::Component
{
public:
    ~EComponent() override = default;

    /** The editor the control reports to; a plain pointer to an editor that outlives the control.
        Set before the control is shown. */
    virtual void setCallback (QDUICallback* callback) = 0;

    /** Stores the value; repaints the whole control when repaintNow is true. */
    virtual void setValue (float value, bool repaintNow) = 0;
    virtual void setValueAndRepaint (float value) = 0;
    virtual float getValue() = 0;

    virtual void setParameterIndex (int index) = 0;
    virtual int getParameterIndex() = 0;

    /** The value shown for a parameter. A single-parameter control ignores the index. */
    virtual float getValueFor (int parameterIndex);

    /** Shows a parameter's value. A single-parameter control ignores the index and stores and
        repaints through setValueAndRepaint. */
    virtual void setValueFor (int parameterIndex, float value);

protected:
    EComponent() = default;
};

} // namespace harvelin::legacy_widgets
