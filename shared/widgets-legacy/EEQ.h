#pragma once

// A three-band crossover editor that edits five parameters at once: the low and mid split points
// (fractions of the width) and the low, mid and high band gains. Dragging near a split line moves
// it; dragging inside a band raises or lowers its gain; dragging the mid band also slides both
// splits together. The splits stay inside [0.1, 0.9], at least 0.1 apart where the rules allow,
// and the gains inside [0, 2] (reported halved, so in [0, 1]).
//
// The single-value operations of the base do nothing here (getValue and getParameterIndex give
// 0): editors drive it through getValueFor and setValueFor.
//
// Include as <widgets-legacy/EEQ.h>. Message thread only.

#include <widgets-legacy/EComponent.h>

namespace harvelin::legacy_widgets
{

class EEQ : public EComponent
{
public:
    /** The parameter indices it stands for. */
    static constexpr int lowSplitIndex = 1;
    static constexpr int midSplitIndex = 2;
    static constexpr int lowGainIndex = 3;
    static constexpr int midGainIndex = 4;
    static constexpr int highGainIndex = 5;

    /** What a press started to drag. */
    enum DragMode
    {
        dragNone = 0,
        dragLowSplit = 1,
        dragMidSplit = 2,
        dragMidBand = 3,
        dragLowBand = 4,
        dragHighBand = 5
    };

    EEQ() = default;

    /** Binds indices 1 to 5, stores the splits (fractions of the width) and the normalised gains
        (doubled), the callback, and sets the bounds to (21, y, 325, 111). */
    void setup (int y, float lowSplit, float midSplit, float lowGain, float midGain, float highGain,
                QDUICallback* newCallback);

    /** Passes the pair to the callback's valueChanged (when one is set) and repaints. */
    virtual void sendValueChanged (int parameterIndex, float newValue);

    int getDragMode() const noexcept { return dragMode; }

    void setCallback (QDUICallback* newCallback) override { callback = newCallback; }
    void setValue (float, bool) override {}
    void setValueAndRepaint (float) override {}
    float getValue() override { return 0.0f; }
    void setParameterIndex (int) override {}
    int getParameterIndex() override { return 0; }

    /** The normalised value of one of the five parameters; 0 for any other index. */
    float getValueFor (int parameterIndex) override;
    /** Shows one of the five parameters' values; any other index changes nothing. Repaints. */
    void setValueFor (int parameterIndex, float newValue) override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    /** The height of a band gain (0..2) in a control of the given height: gain 0 at 0.94 h,
        gain 1 at mid-height, gain 2 at 0.06 h. */
    static float gainToY (float gain, float height) noexcept;

private:
    void begin (int parameterIndex);
    void end (int parameterIndex);
    void report (int parameterIndex, float newValue);

    int dragMode = dragNone;
    float lastMouseX = 0.0f, lastMouseY = 0.0f;
    QDUICallback* callback = nullptr;
    int midSplitParameter = midSplitIndex;
    int lowSplitParameter = lowSplitIndex;
    int lowGainParameter = lowGainIndex;
    int midGainParameter = midGainIndex;
    int highGainParameter = highGainIndex;
    float midSplit = 0.0f, lowSplit = 0.0f;   // fractions of the width, 0..1
    float lowGain = 0.0f, midGain = 0.0f, highGain = 0.0f;   // 0..2

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EEQ)
};

} // namespace harvelin::legacy_widgets
