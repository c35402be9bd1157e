#include "ui/OscilloscopeView.h"

#include <cmath>

namespace lumeno
{
OscilloscopeView::OscilloscopeView()
{
    setInterceptsMouseClicks (false, false);
}

void OscilloscopeView::setValues (float frequencyHz, float newAmplitude, float noiseLevel)
{
    if (! std::isfinite (frequencyHz) || ! std::isfinite (newAmplitude) || ! std::isfinite (noiseLevel))
        return;

    const auto changed = frequencyHz != frequency.target || newAmplitude != amplitude.target || noiseLevel != noise.target;
    amplitude.setTarget (newAmplitude, 4);
    frequency.setTarget (frequencyHz, 4);
    noise.setTarget (noiseLevel, 2);

    if (changed || isMoving())
        repaint (rowsToRepaint());
}

juce::Rectangle<int> OscilloscopeView::rowsToRepaint() const
{
    // The last trace was drawn with the glides' current values (a glide at rest has reached its
    // target) and the next one lies between those and the targets: both stay within the larger
    // ends, the sine within the amplitude (at most
    // the view's half height), the shake within half the noise share of the height, a dot within
    // a pixel of its centre, and the anti-aliased edge a pixel further. What is repainted is the
    // band around the centre line holding both.
    const auto h = static_cast<float> (getHeight());
    const auto largest = [] (const harvelin::dsp::LinearRamp& ramp) { return juce::jmax (std::abs (ramp.current), std::abs (ramp.target)); };
    const auto sine = juce::jmin (1.0f, largest (amplitude)) * h / 2.0f;
    const auto shake = 0.5f * juce::jmax (0.0f, largest (noise)) * 0.5f * h;
    const auto extent = sine + shake + 2.0f;
    if (! std::isfinite (extent) || extent >= h / 2.0f)
        return getLocalBounds();
    const auto top = static_cast<int> (std::floor (h / 2.0f - extent));
    const auto bottom = static_cast<int> (std::ceil (h / 2.0f + extent));
    return { 0, top, getWidth(), bottom - top };
}

void OscilloscopeView::paint (juce::Graphics& g)
{
    constexpr auto twoPi = juce::MathConstants<float>::twoPi;
    const auto w = getWidth();
    const auto h = static_cast<float> (getHeight());

    g.setColour (juce::Colour (traceColour));

    const auto a = amplitude.getNextValue();
    const auto n = juce::jmax (0.0f, noise.getNextValue()) * 0.5f;
    const auto f = frequency.getNextValue();
    const auto step = std::isfinite (f) ? twoPi * f / pixelsPerSecond : 0.0f;
    const auto ramp = w > 0 ? 2.0f / static_cast<float> (w) : 1.0f;
    const auto s = std::sqrt (n);
    auto fade = ramp;
    auto phase = 0.0f;

    // Every dot goes into one shape, filled once: a dot of its own would be a shape and a fill of
    // its own, 180 of them on every tick.
    juce::Path dots;
    dots.preallocateSpace (w * 32); // an ellipse: a start, four curves and a close

    for (int x = 0; x < w; ++x)
    {
        // Held to -1..1 both ways: a thump above 0 dB would otherwise leave the view.
        const auto v = juce::jlimit (-1.0f, 1.0f, std::sin (phase) * a) * fade;
        fade = juce::jmin (1.0f, fade + ramp);
        auto y = v * h / 2.0f + h / 2.0f;
        y += (random.nextFloat() - 0.5f) * fade * n * h;
        const auto d = juce::jlimit (1.0f, 2.0f, std::abs (y - h / 2.0f) * 0.5f * s);
        dots.addEllipse (static_cast<float> (x), y - d / 2.0f, d, d);
        phase = std::fmod (phase + step, twoPi);
    }
    g.fillPath (dots);
}
} // namespace lumeno
