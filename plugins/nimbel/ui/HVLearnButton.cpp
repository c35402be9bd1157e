/*
 * Runs a button that sends 1 while held and 0 on release, and animates its learn display. Presses
 * and host changes both go through setLearnState, which starts the strip's fade and the ear's
 * pulse. The owner's timer then calls fadeTick, which moves the strip and the ring on and asks for
 * repaints, while the pulse moves on only inside paint. The press and release methods keep the
 * gesture balanced through the pressed flag.
 */
#include "ui/HVLearnButton.h"

#include <HVImageKnob.h>

#include <cmath>

namespace nimbel
{
namespace kit = harvelin::parameter_widgets;

// Both speeds are worked out per tick: at 30 ticks per second the ring turns 2 pi / 1260, about
// 0.005 radians a tick, and one pulse ramp lasts 12 ticks.
HVLearnButton::HVLearnButton (float ticks)
    : AnimatedFilmstripComponent (ticks),
      phaseStep (juce::MathConstants<float>::twoPi / (ticks * 42.0f)),
      pulseLength ((int) std::floor (ticks * 0.4f))
{
    pulse.jumpTo (pulseHigh);
}

void HVLearnButton::loadImages (kit::HVResourceArchive& archive)
{
    setImages (kit::loadImageFromArchive (archive, earImageName), kit::loadImageFromArchive (archive, activeEarImageName),
               kit::loadImageFromArchive (archive, overlayImageName),
               kit::loadImageFromArchive (archive, activeOverlayImageName),
               kit::loadImageFromArchive (archive, stripImageName));
}

void HVLearnButton::setImages (juce::Image ear, juce::Image activeEar, juce::Image overlay, juce::Image activeOverlay,
                               const juce::Image& strip)
{
    earImages[0] = std::move (ear);
    earImages[1] = std::move (activeEar);
    overlayImages[0] = std::move (overlay);
    overlayImages[1] = std::move (activeOverlay);
    setSquareFrameStrip (strip);
    // Frames 200 px wide fill the button at any size: a button 100 px wide draws them at 0.5.
    // resized repeats this, as the width may change after the images are set.
    setScale ((float) getWidth() / 200.0f);
    repaint();
}

void HVLearnButton::setLearnState (int state)
{
    if (state == learnState)
        return;

    learnState = state;

    if (state == learningState)
    {
        fadeIn (fadeInMilliseconds);
        pulse.setTarget (pulseLow, pulseLength);
    }
    else if (! pressed)
    {
        fadeOut (fadeOutMilliseconds);
        pulse.setTarget (pulseHigh, pulseLength);
    }

    repaint();
}

void HVLearnButton::setValueAndRepaint (float v)
{
    setValue (v, true);

    // Once the button has left idle, a low value means learned. An idle button stays idle on a low
    // value, so a host sending 0 at the start does not make it look learned.
    if (learnState != idleState)
        setLearnState (v < 0.5f ? learnedState : learningState);
    else if (v >= 0.5f)
        setLearnState (learningState);
}

void HVLearnButton::fadeTick()
{
    const bool animating = getMode() != idle;

    // Nothing moves in this state, so the tick ends without a repaint. An unfinished pulse keeps
    // the ticks going, because it needs further paints to reach its end.
    if (learnState == idleState && ! animating && pulse.isFinished() && value < 0.5f)
        return;

    tick();
    phase += phaseStep;
    if (phase >= juce::MathConstants<float>::twoPi)
        phase -= juce::MathConstants<float>::twoPi;

    // At rest in the learned state only the ring in the middle turns, a turn in 42 s: it is
    // repainted when it has moved a pixel at its rim, not at every tick.
    if (learnState == learnedState && getMode() == idle)
    {
        if (ringMovedVisibly())
        {
            paintedPhase = phase;
            repaint (getCentreSquare());
        }
        return;
    }

    paintedPhase = phase;
    repaint();
}

bool HVLearnButton::ringMovedVisibly() const noexcept
{
    const auto rim = (float) getWidth() / 4.0f; // the ring's radius, pixels
    auto turned = std::abs (phase - paintedPhase);
    // Takes the shorter way round, so the wrap at 2 pi does not count as almost a full turn. For a
    // width of 200 the rim is at 50 px and a pixel is 0.02 radians, which at 30 ticks per second
    // is reached on the fifth tick.
    turned = juce::jmin (turned, juce::MathConstants<float>::twoPi - turned);
    return rim <= 0.0f || turned * rim >= 1.0f;
}

juce::Rectangle<int> HVLearnButton::getCentreSquare() const
{
    return { getWidth() / 4, getHeight() / 4, getWidth() / 2, getHeight() / 2 };
}

void HVLearnButton::mouseEnter (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->mouseEntered (this, parameterIndex);
}

void HVLearnButton::mouseExit (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->mouseExited (this, parameterIndex);
}

void HVLearnButton::mouseDown (const juce::MouseEvent&)
{
    if (pressed)
        return; // a second button's press while held changes nothing

    pressed = true;
    setLearnState (learningState);
    setValue (1.0f, true);

    if (delegate != nullptr)
    {
        delegate->beginGesture (this, parameterIndex);
        delegate->valueChanged (this, parameterIndex, 1.0f);
    }
}

void HVLearnButton::mouseUp (const juce::MouseEvent&)
{
    release();
}

void HVLearnButton::release()
{
    if (! pressed)
        return;

    // Cleared before setLearnState, which fades the strip out only when the button is not held.
    pressed = false;
    setLearnState (learnedState);
    setValue (0.0f, true);

    if (delegate != nullptr)
    {
        // The 0 is sent before the gesture ends, so it belongs to the same gesture as the 1 from
        // the press.
        delegate->valueChanged (this, parameterIndex, 0.0f);
        delegate->endGesture (this, parameterIndex);
    }
}

bool HVLearnButton::hitTest (int x, int y)
{
    const auto radius = (float) getWidth() / 4.0f;
    // For a button of 200 by 200 the circle has a radius of 50 about (100, 100): x = 149 on the
    // middle row is inside, x = 150 is not.
    return getLocalBounds().toFloat().getCentre().getDistanceFrom ({ (float) x, (float) y }) < radius;
}

void HVLearnButton::resized()
{
    setScale ((float) getWidth() / 200.0f);
}

void HVLearnButton::paint (juce::Graphics& g)
{
    const bool active = learnState == learningState || pressed || value >= 0.5f;

    {
        // paintFrame changes the opacity of the graphics context; the saved state keeps that from
        // reaching the ear and the ring.
        juce::Graphics::ScopedSaveState state (g);
        AnimatedFilmstripComponent::paintFrame (g);
    }

    double earOpacity;
    if (active)
    {
        earOpacity = pulse.advance();
        // At the end of a ramp the pulse turns round: from full opacity it heads for 0.3,
        // otherwise back to full. The small tolerance allows for rounding in the ramp.
        if (pulse.isFinished())
            pulse.setTarget (std::abs (pulse.current - pulseHigh) < 1e-5 ? pulseLow : pulseHigh, pulseLength);
    }
    else
    {
        pulse.setTarget (pulseHigh, pulseLength);
        earOpacity = pulse.advance();
    }

    const auto square = getCentreSquare().toFloat();
    const int shown = active ? 1 : 0;

    if (earImages[shown].isValid())
    {
        g.setOpacity ((float) earOpacity);
        g.drawImage (earImages[shown], square, juce::RectanglePlacement::stretchToFit);
    }
    else
    {
        // Without artwork: a ring that still tells idle from learning.
        g.setColour (juce::Colour (active ? 0xff50e3c2 : 0xffeaeaeb).withMultipliedAlpha ((float) earOpacity));
        g.drawEllipse (square.reduced (4.0f), 3.0f);
    }

    kit::drawRotatedImage (g, overlayImages[shown], square, 1.0f, phase);
}

void HVLearnButton::drawLabelText (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> offset)
{
    if (showLabel)
        kit::HVBackgroundElement::drawLabelText (g, bounds, offset);
}
} // namespace nimbel
