#pragma once

#include "ui/FilmstripComponent.h"
#include "ui/TickRamp.h"

#include <HVBackgroundElement.h>
#include <HVParameterComponent.h>
#include <HVResourceArchive.h>

namespace nimbel
{
/** The hold-to-learn button: held, it holds the Learn parameter at 1; released, at 0.

    It shows what the noise reducer does: idle (not learned), learning (while held, or while a
    host holds Learn) and learned. Learning fades a frame strip in around the ear and pulses the
    ear between full and 0.3 opacity; the overlay ring turns whenever something moves. The owner's
    timer calls fadeTick once per tick (the animation speed is given in ticks per second), which
    repaints only what moves: nothing at rest, and while only the ring turns (learned), the centre
    square each time the ring has moved a pixel at its rim.

    The press opens a change gesture that the release closes; setValueAndRepaint follows host
    changes of Learn. Only the circle of radius width / 4 about the centre takes the mouse.
    Message thread only. */
class HVLearnButton : public harvelin::parameter_widgets::HVParameterComponent,
                      public AnimatedFilmstripComponent,
                      public harvelin::parameter_widgets::HVBackgroundElement
{
public:
    enum LearnState
    {
        idleState = 0,
        learningState = 1,
        learnedState = 2
    };

    static constexpr const char* earImageName = "learn/ear_a@2x.png";
    static constexpr const char* activeEarImageName = "learn/ear_inv_a@2x.png";
    static constexpr const char* overlayImageName = "learn/ear_b@2x.png";
    static constexpr const char* activeOverlayImageName = "learn/ear_inv_b@2x.png";
    static constexpr const char* stripImageName = "learn/learn.png";

    /** Fades of the frame strip, milliseconds. */
    static constexpr double fadeInMilliseconds = 500.0;
    static constexpr double fadeOutMilliseconds = 1000.0;
    /** The pulse of the ear while learning: between these opacities, 0.4 s each way. */
    static constexpr double pulseLow = 0.3, pulseHigh = 1.0;

    explicit HVLearnButton (float animationTicksPerSecond);

    /** The ear images, their overlays and the frame strip (square frames) from the archive. */
    void loadImages (harvelin::parameter_widgets::HVResourceArchive& archive);

    /** The images as loadImages takes them: inactive and active ear, inactive and active overlay. */
    void setImages (juce::Image ear, juce::Image activeEar, juce::Image overlay, juce::Image activeOverlay,
                    const juce::Image& strip);

    /** Changes the displayed state (LearnState); the frame strip fades in for learning and, when
        the button is not held, out for the other states. */
    void setLearnState (int state);
    int getLearnState() const noexcept { return learnState; }

    /** Stores v and repaints; then a held Learn (v >= 0.5) shows learning and a released one
        learned, except that a released Learn leaves an idle button idle. */
    void setValueAndRepaint (float v) override;

    void fadeTick() override;

    /** As a mouse-up: a held button lets go of Learn (0) and closes its gesture. Nothing when it
        is not held. */
    void release();

    bool isPressed() const noexcept { return pressed; }
    float getPhase() const noexcept { return phase; }
    /** The ring's phase at the last repaint fadeTick asked for. */
    float getRepaintedPhase() const noexcept { return paintedPhase; }
    float getPhaseStep() const noexcept { return phaseStep; }
    const TickRamp& getPulse() const noexcept { return pulse; }
    int getPulseLength() const noexcept { return pulseLength; }
    void setShowLabel (bool show) noexcept { showLabel = show; }

    /** The square (side width / 2) in the middle where the ear is drawn. */
    juce::Rectangle<int> getCentreSquare() const;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void drawLabelText (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> offset) override;

private:
    bool ringMovedVisibly() const noexcept;

    bool showLabel = true;
    bool pressed = false;
    float phase = 0.0f;     // radians, below 2 pi
    float paintedPhase = 0.0f; // the phase of the last repaint fadeTick asked for
    float phaseStep;        // radians per tick: one turn in 42 seconds
    juce::Image earImages[2], overlayImages[2]; // inactive, active
    TickRamp pulse;
    int pulseLength;        // ticks of one pulse ramp
    int learnState = idleState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVLearnButton)
};
} // namespace nimbel
