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
        repaint();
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

    for (int x = 0; x < w; ++x)
    {
        // Held to -1..1 both ways: a thump above 0 dB would otherwise leave the view.
        const auto v = juce::jlimit (-1.0f, 1.0f, std::sin (phase) * a) * fade;
        fade = juce::jmin (1.0f, fade + ramp);
        auto y = v * h / 2.0f + h / 2.0f;
        y += (random.nextFloat() - 0.5f) * fade * n * h;
        const auto d = juce::jlimit (1.0f, 2.0f, std::abs (y - h / 2.0f) * 0.5f * s);
        g.fillEllipse (static_cast<float> (x), y - d / 2.0f, d, d);
        phase = std::fmod (phase + step, twoPi);
    }
}
} // namespace lumeno
