#pragma once

// The interface through which the callback kit's controls report to their editor and ask it for
// values, captions and defaults. A control never touches a parameter itself: the editor sets the
// parameter (with the host notification and gestures) in valueChanged, beginGesture and
// endGesture, and answers getValue and getDefaultValue with normalised 0..1 values.
//
// Namespace: harvelin::callback_widgets.

#include <juce_graphics/juce_graphics.h>

namespace harvelin::callback_widgets
{

class EComponent;

/** Every operation has a default body, so an editor overrides only what it needs. The editor
    outlives the controls that point at it. Message thread only. */
class HVUICallback
{
public:
    virtual ~HVUICallback() = default;

    /** A control changed its value by a drag, wheel step, click or double-click. */
    virtual void valueChanged (EComponent* source, int parameterIndex, float newValue)
    {
        juce::ignoreUnused (source, parameterIndex, newValue);
    }

    virtual void mouseEntered (EComponent* source, int parameterIndex) { juce::ignoreUnused (source, parameterIndex); }
    virtual void mouseExited (EComponent* source, int parameterIndex) { juce::ignoreUnused (source, parameterIndex); }

    /** After a mouse-down; centre is the knob centre in control coordinates (0, 0 for sliders). */
    virtual void mousePressed (EComponent* source, int parameterIndex, juce::Point<float> centre)
    {
        juce::ignoreUnused (source, parameterIndex, centre);
    }

    virtual void mouseReleased (EComponent* source, int parameterIndex) { juce::ignoreUnused (source, parameterIndex); }

    /** Kept free for later use; nothing calls them. */
    virtual void reservedHookA() {}
    virtual void reservedHookB() {}

    virtual juce::String getParameterName (int parameterIndex)
    {
        juce::ignoreUnused (parameterIndex);
        return "strVal";
    }

    /** The caption a knob draws under itself. */
    virtual juce::String getParameterLabel (int parameterIndex) { return "PAR" + juce::String (parameterIndex); }

    /** Normalised 0..1 default, used by double-click resets. */
    virtual float getDefaultValue (int parameterIndex)
    {
        juce::ignoreUnused (parameterIndex);
        return 0.0f;
    }

    /** The parameter's current normalised 0..1 value. */
    virtual float getValue (int parameterIndex)
    {
        juce::ignoreUnused (parameterIndex);
        return 0.0f;
    }

    virtual void beginGesture (EComponent* source, int parameterIndex) { juce::ignoreUnused (source, parameterIndex); }
    virtual void endGesture (EComponent* source, int parameterIndex) { juce::ignoreUnused (source, parameterIndex); }
};

} // namespace harvelin::callback_widgets
