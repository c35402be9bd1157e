/*
 * Turns mouse drags on a three-band curve into changes of two split points and three gains, and
 * draws the result. A press picks one drag mode and opens the gestures for it, each drag step
 * applies the movement since the previous event and reports the new values, and the release closes
 * the same gestures. Gains are held doubled, so they are halved on the way out and doubled on the
 * way in. Values set by the editor take a separate path that only stores and repaints.
 */
#include "EEQ.h"

#include <cmath>

namespace harvelin::legacy_widgets
{
namespace
{
// Limits applied while dragging only; values arriving through setup or setValueFor are stored as
// given.
constexpr float minimumSplit = 0.1f;
constexpr float maximumSplit = 0.9f;
constexpr float minimumSplitDistance = 0.1f;
}

void EEQ::setup (int y, float newLowSplit, float newMidSplit, float newLowGain, float newMidGain,
                 float newHighGain, QDUICallback* newCallback)
{
    lowSplitParameter = lowSplitIndex;
    midSplitParameter = midSplitIndex;
    lowGainParameter = lowGainIndex;
    midGainParameter = midGainIndex;
    highGainParameter = highGainIndex;
    lowSplit = newLowSplit;
    midSplit = newMidSplit;
    // A normalised 0.5 is held as 1.0, which gainToY places at mid-height.
    lowGain = newLowGain * 2.0f;
    midGain = newMidGain * 2.0f;
    highGain = newHighGain * 2.0f;
    callback = newCallback;
    setBounds (21, y, 325, 111);
}

// Leaves the stored splits and gains untouched; a caller that wants the curve to change must also
// use setValueFor.
void EEQ::sendValueChanged (int parameterIndex, float newValue)
{
    if (callback != nullptr)
        callback->valueChanged (this, parameterIndex, newValue);
    repaint();
}

float EEQ::getValueFor (int parameterIndex)
{
    if (parameterIndex == highGainParameter) return highGain * 0.5f;
    if (parameterIndex == lowGainParameter)  return lowGain * 0.5f;
    if (parameterIndex == midGainParameter)  return midGain * 0.5f;
    if (parameterIndex == midSplitParameter) return midSplit;
    if (parameterIndex == lowSplitParameter) return lowSplit;
    return 0.0f;
}

void EEQ::setValueFor (int parameterIndex, float newValue)
{
    // The callback is not told, so an editor can refresh the control from its own parameter change
    // without starting a loop.
    if (parameterIndex == highGainParameter)      highGain = newValue * 2.0f;
    else if (parameterIndex == lowGainParameter)  lowGain = newValue * 2.0f;
    else if (parameterIndex == midGainParameter)  midGain = newValue * 2.0f;
    else if (parameterIndex == midSplitParameter) midSplit = newValue;
    else if (parameterIndex == lowSplitParameter) lowSplit = newValue;
    repaint();
}

void EEQ::begin (int parameterIndex)
{
    if (callback != nullptr)
        callback->beginGesture (this, parameterIndex);
}

void EEQ::end (int parameterIndex)
{
    if (callback != nullptr)
        callback->endGesture (this, parameterIndex);
}

// Unlike sendValueChanged this does not repaint: a mid-band step reports three values, and
// mouseDrag repaints once after them.
void EEQ::report (int parameterIndex, float newValue)
{
    if (callback != nullptr)
        callback->valueChanged (this, parameterIndex, newValue);
}

void EEQ::mouseDown (const juce::MouseEvent& event)
{
    const auto x = static_cast<float> (juce::roundToInt (event.mouseDownPosition.x));
    const auto y = static_cast<float> (juce::roundToInt (event.mouseDownPosition.y));
    lastMouseX = x;
    lastMouseY = y;

    const auto w = static_cast<float> (getWidth());
    const float lowX = w * lowSplit;
    const float midX = w * midSplit;
    const float margin = w * 0.05f;

    // Split lines are tested before bands, since their grab zones reach 5% of the width into the
    // bands on both sides. At width 325 with lowSplit 0.3 the line is at 97.5 and the margin
    // 16.25, so a press at 110 takes the split, not the mid band. Where both zones cover the
    // press, the low split wins.
    if (std::abs (lowX - x) < margin)
    {
        dragMode = dragLowSplit;
        begin (lowSplitParameter);
    }
    else if (std::abs (midX - x) < margin)
    {
        dragMode = dragMidSplit;
        begin (midSplitParameter);
    }
    else if (x < lowX)
    {
        dragMode = dragLowBand;
        begin (lowGainParameter);
    }
    else if (x > midX)
    {
        dragMode = dragHighBand;
        begin (highGainParameter);
    }
    else
    {
        dragMode = dragMidBand;
        // A mid-band drag changes three parameters, so three gestures open here; mouseUp must end
        // the same three.
        begin (midSplitParameter);
        begin (lowSplitParameter);
        begin (midGainParameter);
    }
}

void EEQ::mouseDrag (const juce::MouseEvent& event)
{
    const auto x = static_cast<float> (event.x);
    const auto y = static_cast<float> (event.y);
    // Movement is measured from the last event, not from the press. Once a value sits at its
    // limit, further movement is dropped, and turning back moves it at once. A 10 pixel move
    // shifts a split by 0.02 and a stored gain by 0.07, which is 0.035 as reported.
    const float dx = (lastMouseX - x) * 0.002f;
    const float dg = (lastMouseY - y) * 0.007f;   // upwards raises a gain
    lastMouseX = x;
    lastMouseY = y;

    switch (dragMode)
    {
        case dragLowSplit:
            lowSplit -= dx;
            // The distance rule runs first and the outer limit last, so the limit wins if both
            // cannot hold: with midSplit at 0.15, lowSplit is pushed to 0.05 and then raised to
            // 0.1.
            if (midSplit - lowSplit < minimumSplitDistance)
                lowSplit = midSplit - minimumSplitDistance;
            if (lowSplit < minimumSplit)
                lowSplit = minimumSplit;
            report (lowSplitParameter, lowSplit);
            break;

        case dragMidSplit:
            midSplit -= dx;
            // Mirror of the low split: with lowSplit at 0.85, midSplit is pushed to 0.95 and then
            // cut to 0.9.
            if (midSplit - lowSplit < minimumSplitDistance)
                midSplit = lowSplit + minimumSplitDistance;
            if (midSplit > maximumSplit)
                midSplit = maximumSplit;
            report (midSplitParameter, midSplit);
            break;

        case dragMidBand:
        {
            midGain = juce::jlimit (0.0f, 2.0f, midGain + dg);

            // Both splits slide together, keeping their distance, until one meets its limit.
            const float distance = midSplit - lowSplit;
            // The distance must be taken before this shift, as it restores the other split after a
            // clamp. From 0.12 and 0.5, 20 pixels to the left give 0.08 and 0.46, corrected to 0.1
            // and 0.48.
            lowSplit -= dx;
            midSplit -= dx;
            if (lowSplit < minimumSplit)
            {
                lowSplit = minimumSplit;
                midSplit = minimumSplit + distance;
            }
            if (midSplit > maximumSplit)
            {
                midSplit = maximumSplit;
                lowSplit = maximumSplit - distance;
            }
            report (midSplitParameter, midSplit);
            report (lowSplitParameter, lowSplit);
            report (midGainParameter, midGain * 0.5f);
            break;
        }

        case dragLowBand:
            lowGain = juce::jlimit (0.0f, 2.0f, lowGain + dg);
            report (lowGainParameter, lowGain * 0.5f);
            break;

        case dragHighBand:
            highGain = juce::jlimit (0.0f, 2.0f, highGain + dg);
            report (highGainParameter, highGain * 0.5f);
            break;

        default:
            return;
    }

    repaint();
}

void EEQ::mouseUp (const juce::MouseEvent&)
{
    switch (dragMode)
    {
        case dragLowSplit:  end (lowSplitParameter); break;
        case dragMidSplit:  end (midSplitParameter); break;
        case dragLowBand:   end (lowGainParameter); break;
        case dragHighBand:  end (highGainParameter); break;
        case dragMidBand:
            end (midSplitParameter);
            end (lowSplitParameter);
            end (midGainParameter);
            break;
        default: break;
    }
    // Cleared after the switch, which still needs the mode to know which gestures to end.
    dragMode = dragNone;
}

float EEQ::gainToY (float gain, float height) noexcept
{
    // Scaling by 0.88 and adding 0.12 keeps the curve 6% of the height away from both edges, so a
    // band at gain 0 still shows a strip.
    return (2.0f - (gain * 0.88f + 0.12f)) * height * 0.5f;
}

void EEQ::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float lowX = w * lowSplit;
    const float midX = w * midSplit;
    const float margin = w * 0.05f;
    const float yLow = gainToY (lowGain, h);
    const float yMid = gainToY (midGain, h);
    const float yHigh = gainToY (highGain, h);

    // A rounded corner from start to end around the corner point: the quadratic through the
    // corner as control point, raised to a cubic.
    const auto roundedCorner = [] (juce::Path& path, juce::Point<float> start, juce::Point<float> corner,
                                   juce::Point<float> end)
    {
        path.cubicTo (start.x * 0.3333f + corner.x * 0.6666f, start.y * 0.3333f + corner.y * 0.6666f,
                      end.x * 0.3333f + corner.x * 0.6666f, end.y * 0.3333f + corner.y * 0.666f,
                      end.x, end.y);
    };

    juce::Path curve;
    curve.startNewSubPath (0.5f, yLow);
    curve.lineTo (lowX - margin, yLow);
    // Both control points sit on the split line, giving an S-bend that is level at both ends and
    // spans the same margin that mouseDown uses for grabbing. Splits 0.1 apart make the two bends
    // just meet.
    curve.cubicTo (lowX, yLow, lowX, yMid, lowX + margin, yMid);
    curve.lineTo (midX - margin, yMid);
    curve.cubicTo (midX, yMid, midX, yHigh, midX + margin, yHigh);
    curve.lineTo (w, yHigh);
    curve.lineTo (w, h - 8.0f);
    roundedCorner (curve, { w, h - 8.0f }, { w, h }, { w - 8.0f, h });
    curve.lineTo (8.5f, h);
    roundedCorner (curve, { 8.5f, h }, { 0.5f, h }, { 0.5f, h - 8.0f });
    curve.closeSubPath();

    g.setColour (juce::Colours::white.withAlpha (0.4f));
    g.fillPath (curve);

    g.setColour (juce::Colours::white.withAlpha (0.1f));
    // Marks stored gain 1, a reported 0.5, half a pixel below where gainToY puts it. The lines
    // come after the fill so that they show on top of it.
    g.drawLine (0.0f, h * 0.5f + 0.5f, w, h * 0.5f + 0.5f, 1.0f);
    g.drawLine (lowX + 0.5f, 0.0f, lowX + 0.5f, h, 1.0f);
    g.drawLine (midX + 0.5f, 0.0f, midX + 0.5f, h, 1.0f);
}

} // namespace harvelin::legacy_widgets
