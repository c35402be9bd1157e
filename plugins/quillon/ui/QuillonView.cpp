/*
 * Draws the cassette and turns its two reels from a timer tick. Both reels share one angle, which
 * advance steps while the transport plays and paint reads. layOutReels keeps a pixel box around
 * each hub, so that a tick repaints those two boxes and not the whole drawing.
 */
#include "ui/QuillonView.h"

#include <widgets-callback/EmbeddedResources.h>
#include <widgets-callback/KitColours.h>

#include <cmath>

namespace quillon
{
namespace kit = harvelin::callback_widgets;

QuillonView::QuillonView()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void QuillonView::loadImages()
{
    tape = kit::loadImage ("quillon");
    wheel = kit::loadImage ("wheel");
    // The boxes are sized from the wheel image, so they are laid out again once it is loaded;
    // without it each is just 2 by 2 pixels.
    layOutReels (kit::getDisplayScale());
    repaint();
}

void QuillonView::advance (bool transportPlaying)
{
    playing = transportPlaying;
    if (! playing)
        return; // the reels stop where they are

    // fmod keeps the sign of the angle, so the negative step runs it from 0 down to just above -2
    // pi and wraps it there. Left to grow, the float would lose the precision the small step
    // needs.
    reelAngle = std::fmod (reelAngle + reelStep, juce::MathConstants<float>::twoPi);
    for (const auto& area : reelArea)
        repaint (area);
}

void QuillonView::paint (juce::Graphics& g) { paintWithDisplayScale (g, kit::getDisplayScale()); }

void QuillonView::resized() { layOutReels (kit::getDisplayScale()); }

void QuillonView::paintWithDisplayScale (juce::Graphics& g, float displayScale)
{
    g.fillAll (kit::colours::panel());
    if (tape.isValid())
        g.drawImage (tape, juce::Rectangle<float> (0.0f, 0.0f, 224.0f, 132.0f));
    g.setColour (juce::Colour (0xffd8d8c5u));
    g.fillRect (34, 23, 154, 16);

    // Drawn at its nominal size whatever the density it was made for.
    const float zoom = displayScale / imageDensity (displayScale);
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    for (const float x : reelCentreX)
        kit::drawImageCentred (g, wheel, x * w, reelCentreY * h, 1.0f, zoom, reelAngle, displayScale);
}

void QuillonView::layOutReels (float displayScale)
{
    // At scale 1.5 the density is 2, so a wheel image 80 pixels wide counts as 40; d is then 21
    // and the box 42 wide, a pixel to spare on each side.
    const float s = imageDensity (displayScale);
    const float wheelWidth = wheel.isValid() ? static_cast<float> (wheel.getWidth()) / s : 0.0f;
    const float wheelHeight = wheel.isValid() ? static_cast<float> (wheel.getHeight()) / s : 0.0f;
    const float d = (wheelWidth + 2.0f) / 2.0f;
    for (size_t reel = 0; reel < reelArea.size(); ++reel)
    {
        const float x = reelCentreX[reel] * static_cast<float> (getWidth());
        reelArea[reel] = { static_cast<int> (x - d), static_cast<int> (reelCentreY * static_cast<float> (getHeight()) - d),
                           static_cast<int> (wheelWidth + 2.0f), static_cast<int> (wheelHeight + 2.0f) };
    }
}
} // namespace quillon
