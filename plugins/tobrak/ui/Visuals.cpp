#include "ui/Visuals.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tobrak
{
namespace
{
/** How far (pixels) the curve must move before the display repaints it. */
constexpr float visibleMove = 0.01f;

/** The width of the stretches of columns that are compared, and repaint, together. */
constexpr int repaintColumns = 16;
} // namespace

Visuals::Visuals()
    : curve (std::make_unique<float[]> ((size_t) curveCapacity)),
      shownCurve (std::make_unique<float[]> ((size_t) curveCapacity))
{
    std::fill_n (curve.get(), curveCapacity, 0.0f);
    std::fill_n (shownCurve.get(), curveCapacity, 0.0f);
    // Room for every run an update can find, so that the editor's timer never allocates here.
    changedAreas.ensureStorageAllocated (curveCapacity / repaintColumns + 1);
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

float Visuals::markTop (float v, float height) noexcept
{
    // Marks far outside the display are kept just outside it, away from huge coordinates.
    return juce::jlimit (-2.0f, height + 1.0f, height - v * height - 0.5f);
}

void Visuals::update()
{
    buildCurve();
    changedAreas.clear();

    const int width = drawnWidth();
    const float* now = curve.get();
    float* shown = shownCurve.get();
    const auto H = static_cast<float> (getHeight());

    // A curve that is not drawn (a value that is not a finite number) or that was not, changes
    // everything once it differs.
    bool anyNonFinite = false;
    for (int x = 0; x < width; ++x)
        anyNonFinite = anyNonFinite || ! std::isfinite (now[x]) || ! std::isfinite (shown[x]);
    if (anyNonFinite)
    {
        if (std::memcmp (now, shown, sizeof (float) * (size_t) width) != 0)
        {
            changedAreas.addWithoutMerging (getLocalBounds());
            std::copy_n (now, width, shown);
            repaint();
        }
        return;
    }

    // Otherwise only what the line swept repaints: each run of neighbouring stretches of columns
    // in which it moved, from the highest to the lowest of its old and new marks there. One
    // rectangle for each run keeps the window system's work per repaint small.
    juce::Rectangle<int> run;
    const auto flush = [this, &run]
    {
        run = run.getIntersection (getLocalBounds());
        if (! run.isEmpty())
        {
            changedAreas.addWithoutMerging (run);
            repaint (run);
        }
        run = {};
    };
    for (int left = 0; left < width; left += repaintColumns)
    {
        const int right = std::min (width, left + repaintColumns);
        bool moved = false;
        for (int x = left; x < right && ! moved; ++x)
            moved = std::abs (now[x] - shown[x]) * H > visibleMove;
        if (! moved)
        {
            flush();
            continue;
        }

        float top = H, bottom = 0.0f;
        for (int x = left; x < right; ++x)
            for (const float v : { now[x], shown[x] })
            {
                top = std::min (top, markTop (v, H));
                bottom = std::max (bottom, markTop (v, H) + 1.5f);
            }
        const auto band = juce::Rectangle<int>::leftTopRightBottom (left, static_cast<int> (std::floor (top)) - 1, right,
                                                                    static_cast<int> (std::ceil (bottom)) + 1);
        run = run.isEmpty() ? band : run.getUnion (band);
        std::copy (now + left, now + right, shown + left);
    }
    flush();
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
        const juce::Rectangle<float> mark { static_cast<float> (x), markTop (v, H), 1.0f, 1.5f };
        if (g.clipRegionIntersects (mark.getSmallestIntegerContainer()))
            marks.addWithoutMerging (mark);
    }
    g.setColour (curveColour());
    g.fillRectList (marks);
}

} // namespace tobrak
