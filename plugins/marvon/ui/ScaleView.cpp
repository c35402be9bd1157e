#include "ui/ScaleView.h"

namespace marvon
{
void ScaleView::paint (juce::Graphics& g)
{
    const float step = ringStep * scale;
    // A scale that is not a positive number would draw no ring or never stop.
    if (! (step > 0.0f) || ! std::isfinite (step))
        return;

    const float cx = static_cast<float> (getWidth()) * 0.5f;
    const auto height = static_cast<float> (getHeight());
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    for (int n = 1;; ++n)
    {
        const float radius = innerRadius + static_cast<float> (n) * step;
        if (radius >= height)
            break;
        g.drawEllipse (cx - radius, -radius, 2.0f * radius, 2.0f * radius, 1.0f);
    }
}
} // namespace marvon
