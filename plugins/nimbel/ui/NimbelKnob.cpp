/*
 * Draws the knob's back plate and reports wheel steps to the delegate. setBackImage files a
 * picture and its offset under a size, and drawElementImage looks up the pair that backSizeFor
 * gives for the current width, so a resized knob changes plate when it is next drawn. The SCHPF
 * variant adds an icon to the inherited caption.
 */
#include "ui/NimbelKnob.h"

namespace nimbel
{
NimbelKnob::BackSize NimbelKnob::backSizeFor (int width) noexcept
{
    if (width >= 64)
        return large;
    return width >= 48 ? small : extraSmall;
}

void NimbelKnob::setBackImage (BackSize size, juce::Image image, juce::Point<float> offset)
{
    backImages[(size_t) size] = std::move (image);
    backOffsets[(size_t) size] = offset;
}

void NimbelKnob::drawElementImage (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> offset)
{
    const auto size = backSizeFor (getWidth());
    const auto& image = backImages[(size_t) size];

    if (! image.isValid())
        return;

    const juce::Rectangle<float> area (offset.x, offset.y, bounds.getWidth(), bounds.getHeight());
    // Only the centre of the knob's area counts, not its size: a 100 x 100 area at (10, 20) is
    // centred at (60, 70), so a 120 x 120 plate without offset starts at (0, 10).
    const auto box = juce::Rectangle<float> ((float) image.getWidth(), (float) image.getHeight()).withCentre (area.getCentre())
                     + backOffsets[(size_t) size];
    g.drawImage (image, box, juce::RectanglePlacement::stretchToFit);
}

void NimbelKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled() || delegate == nullptr)
    {
        HVImageKnob::mouseWheelMove (e, wheel);
        return;
    }

    delegate->beginGesture (this, parameterIndex);
    HVImageKnob::mouseWheelMove (e, wheel);
    delegate->endGesture (this, parameterIndex);
}

//==============================================================================
void NimbelKnobSCHPF::drawLabelText (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> offset)
{
    NimbelKnob::drawLabelText (g, bounds, offset);

    if (getWidth() < 48 || ! captionIcon.isValid())
        return;

    const auto caption = getLabelBounds (bounds, offset);
    const auto x = caption.getRight() + 6.0f;
    // Centred, then lifted by 4: a caption centred at y = 100 and an icon 16 high give 88.
    const auto y = caption.getCentreY() - (float) captionIcon.getHeight() / 2.0f - 4.0f;
    g.drawImageAt (captionIcon, (int) x, (int) y);
}
} // namespace nimbel
