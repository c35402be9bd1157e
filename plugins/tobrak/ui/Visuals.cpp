#include "ui/Visuals.h"

#include <algorithm>
#include <cmath>

namespace tobrak
{
namespace
{
/** How far (pixels) the curve must move before the display repaints. */
constexpr float visibleMove = 0.01f;
} // namespace

Visuals::Visuals()
    : curve (std::make_unique<float[]> ((size_t) curveCapacity)),
      shownCurve (std::make_unique<float[]> ((size_t) curveCapacity))
{
    std::fill_n (curve.get(), curveCapacity, 0.0f);
    std::fill_n (shownCurve.get(), curveCapacity, 0.0f);
    setOpaque (true);
}

void Visuals::setValues (const float* newValues, int newCount) noexcept
{
    values = newValues;
    count = newValues != nullptr ? std::max (0, newCount) : 0;
}

int Visuals::drawnWidth() const noexcept { return juce::jlimit (0, curveCapacity, getWidth()); }

int Visuals::buildCurve() noexcept
{
    if (values == nullptr || count <= 0)
        return 0;

    float* const out = curve.get();
    const auto n = static_cast<float> (count);
    const auto span = static_cast<float> (getWidth() + 10);
    int i = 0;
    for (int j = 0; j < count; ++j)
    {
        const float c = std::pow (static_cast<float> (j) / n, 0.4f);
        const float d = std::pow (values[j], 0.35f);
        if (j == 0)
        {
            out[0] = 0.6f * d;
            i = 1;
            continue;
        }
        while (static_cast<float> (i) < span * c && i < curveCapacity)
        {
            out[i] = out[i - 1] + (d - out[i - 1]) * c * 0.01f;
            ++i;
        }
    }

    // A display wider than the points reach holds the last value to its right edge.
    const int built = i;
    for (const int end = drawnWidth(); i < end; ++i)
        out[i] = out[i - 1];
    return built;
}

float Visuals::getCurveValue (int i) const noexcept
{
    return i >= 0 && i < curveCapacity ? curve[(size_t) i] : 0.0f;
}

void Visuals::update()
{
    buildCurve();

    const int width = drawnWidth();
    const auto H = static_cast<float> (getHeight());
    bool moved = false;
    for (int x = 0; x < width && ! moved; ++x)
    {
        const float now = curve[(size_t) x], before = shownCurve[(size_t) x];
        // A value that turns non-finite, or finite again, is a move; one that stays so is not.
        const bool neitherFinite = ! std::isfinite (now) && ! std::isfinite (before);
        moved = ! neitherFinite && ! (std::abs (now - before) * H <= visibleMove);
    }
    if (! moved)
        return;

    std::copy_n (curve.get(), width, shownCurve.get());
    repaint();
}

void Visuals::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour());
    const int width = drawnWidth();
    if (values == nullptr || count <= 0 || width < 2 || getHeight() < 2)
        return;

    const auto H = static_cast<float> (getHeight());
    marks.clear();
    for (int x = 0; x < width; ++x)
    {
        const float v = curve[(size_t) x];
        if (! std::isfinite (v))
            return; // the whole curve is dropped on this paint
        // Marks far outside the display are kept just outside it, away from huge coordinates.
        const float top = juce::jlimit (-2.0f, H + 1.0f, H - v * H - 0.5f);
        marks.addWithoutMerging ({ static_cast<float> (x), top, 1.0f, 1.5f });
    }
    g.setColour (curveColour());
    g.fillRectList (marks);
}

} // namespace tobrak
