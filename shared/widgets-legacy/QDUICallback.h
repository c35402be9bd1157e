#pragma once

// The interface through which a legacy kit control reports to the editor (or view) that owns it.
// Every operation has a default body, so an implementer overrides only what it needs. The
// operations keep their order. controlTouched and altClicked are reported only by controls that
// have a use for them (Ostrel's); the two reserved integer hooks are part of the interface, and
// their default passes the integer through unchanged (Ostrel's radio group asks reservedIntHookB
// which button to select).
//
// Include as <widgets-legacy/QDUICallback.h>. Message thread only.

namespace harvelin::legacy_widgets
{

class EComponent;

class QDUICallback
{
public:
    virtual ~QDUICallback() = default;

    /** A control changed its value (normalised) for a parameter; the editor sets the parameter
        with host notification. */
    virtual void valueChanged (EComponent* source, int parameterIndex, float value)
    {
        (void) source; (void) parameterIndex; (void) value;
    }

    /** The user took hold of a control (a press that starts a drag), before its gesture begins. */
    virtual void controlTouched (EComponent* source, int parameterIndex) { (void) source; (void) parameterIndex; }

    /** A push button was clicked (released inside its bounds). */
    virtual void buttonClicked (EComponent* source) { (void) source; }

    /** The parameter's default value, normalised. */
    virtual float getDefaultValue (int parameterIndex)
    {
        (void) parameterIndex;
        return 0.0f;
    }

    /** A drag of the parameter starts and ends; the editor brackets its host changes with them. */
    virtual void beginGesture (EComponent* source, int parameterIndex) { (void) source; (void) parameterIndex; }
    virtual void endGesture (EComponent* source, int parameterIndex) { (void) source; (void) parameterIndex; }

    /** A control was pressed with the alt key, with the value it stands for (normalised). */
    virtual void altClicked (EComponent* source, int parameterIndex, float value)
    {
        (void) source; (void) parameterIndex; (void) value;
    }

    virtual int reservedIntHookA (EComponent* source, int parameterIndex, int value)
    {
        (void) source; (void) parameterIndex;
        return value;
    }

    virtual int reservedIntHookB (EComponent* source, int parameterIndex, int value)
    {
        (void) source; (void) parameterIndex;
        return value;
    }

protected:
    QDUICallback() = default;
    QDUICallback (const QDUICallback&) = default;
    QDUICallback& operator= (const QDUICallback&) = default;
};

} // namespace harvelin::legacy_widgets
