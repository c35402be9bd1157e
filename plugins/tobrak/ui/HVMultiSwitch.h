#pragma once

// An image switch with any number of states, one image per state drawn over the whole control.
// State s of N stands for the value s / N. A two-state switch (Tobrak's bypass button) toggles
// between 0 and 0.5 on every click; with other counts the horizontal position of the click picks
// the state. A change is reported as one complete gesture on release inside the control.

#include "ui/TobrakControl.h"
#include "ui/TobrakImages.h"

namespace tobrak
{

class HVMultiSwitch : public EComponent
{
public:
    HVMultiSwitch() = default;

    using EComponent::setup;

    /** Clears the pressed flag, stores index, callback and the number of states (at least 1),
        and loads one image per state (base names in state order; a missing name or image
        leaves that state invalid). */
    void setup (int newParameterIndex, const juce::StringArray& imageNames, int numberOfStates,
                HVUICallback* newCallback, ImageLoader loader = &loadImage);

    int getNumStates() const noexcept { return numStates; }
    const juce::Array<juce::Image>& getStateImages() const noexcept { return images; }
    bool isPressed() const noexcept { return pressed; }

    /** The state a value shows: trunc(N * value) within 0..N-1. */
    int getState() const noexcept;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    int numStates = 2;
    juce::Array<juce::Image> images;
    bool pressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVMultiSwitch)
};

} // namespace tobrak
