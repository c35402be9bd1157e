#include "ui/VUMeterView.h"

#include <widgets-callback/EmbeddedResources.h>
#include <widgets-callback/KitColours.h>
#include <widgets-callback/SharedFonts.h>

#include <cmath>

namespace quillon
{
namespace kit = harvelin::callback_widgets;

VUMeterView::VUMeterView()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void VUMeterView::loadImages()
{
    face = kit::loadImage ("vu");
    repaint();
}

void VUMeterView::setLabel (const juce::String& newLabel)
{
    if (label == newLabel)
        return;
    label = newLabel;
    repaint();
}

void VUMeterView::setLevel (float peak)
{
    // A reading that is no number moves nothing.
    const float root = std::sqrt (peak);
    if (! std::isfinite (root))
        return;

    latest = root;
    level += (latest - level) * (latest > level ? riseShare : fallShare);

    // What changed is the needle it leaves and the needle it enters (and the lamp, when it
    // turns on or off); the rest of the face stays as it is and is not repainted. A needle at rest,
    // whose tip moved by less than a hundredth of a pixel, with the lamp as it was, looks the
    // same and is not repainted at all.
    const auto before = needleArea();
    const auto paintedTip = tip;
    placeNeedle();
    const bool lampChanged = paintedLamp != isLampLit();
    if (paintedTip.getDistanceFrom (tip) < stillDistance && ! lampChanged && ! lastRepaint.isEmpty())
    {
        tip = paintedTip;
        return;
    }
    lastRepaint = before.getUnion (needleArea());
    if (lampChanged)
        lastRepaint = lastRepaint.getUnion (lampArea().getSmallestIntegerContainer());
    paintedLamp = isLampLit();
    repaint (lastRepaint);
}

void VUMeterView::resized() { placeNeedle(); }

void VUMeterView::placeNeedle()
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float a = angleForLevel (level);
    pivot = { w * 0.5f, h * 1.02f };
    tip = { pivot.x + std::sin (a) * h * 1.2f * 0.85f,
            pivot.y + std::cos (a + juce::MathConstants<float>::pi) * h * 0.8f * 0.85f };
}

juce::Rectangle<int> VUMeterView::needleArea() const
{
    // The line's anti-aliased edge reaches a pixel beyond it.
    return juce::Rectangle<float> (pivot, tip).expanded (2.0f).getSmallestIntegerContainer();
}

juce::Rectangle<float> VUMeterView::lampArea() const
{
    return { 0.76f * static_cast<float> (getWidth()), 0.55f * static_cast<float> (getHeight()), 4.0f, 4.0f };
}

void VUMeterView::paint (juce::Graphics& g)
{
    if (face.isValid())
        g.drawImage (face, juce::Rectangle<float> (0.0f, 0.0f, 138.0f, 92.0f));
    else
        g.fillAll (kit::colours::panel());

    // The needle in the panel's ink, dark enough to read across the room on the ivory face.
    g.setColour (kit::colours::ink().withAlpha (needleAlpha));
    g.drawLine ({ pivot, tip }, 1.0f);

    g.setColour (kit::colours::panel());
    g.fillRect (juce::Rectangle<float> (pivot.x - 5.0f, static_cast<float> (getHeight()) - 3.0f, 10.0f, 2.0f));

    g.setColour (isLampLit() ? juce::Colour::fromFloatRGBA (0.73f, 0.18f, 0.15f, 1.0f) : kit::colours::ink());
    g.fillRect (lampArea());

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.setFont (kit::SharedFonts::controlFont (9.0f));
    g.drawText (label, getLocalBounds().reduced (4), juce::Justification::topLeft, true);
}
} // namespace quillon
