/*
 * Edits one table of curve points with the mouse and draws it over the input level, the grid and
 * the play position. mouseDown records where a stroke starts and mouseDrag continues it from the
 * previous event, either filling grid cells, drawing a line or bending the curve. These writes go
 * through edit, which locks the table around them. Mouse heights are kept as a share of the
 * component with 0 at the top, so a table value is 1 minus that share. updatePlayback compares
 * levels and position with those last shown and repaints just the columns that differ.
 */
#include "ui/EnvelopeEditor.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{
namespace
{
    constexpr int points = EnvelopeTable::size;          // 736 table points per cycle
    constexpr double pi = 3.14159265358979323846;
    constexpr double lineStepInPoints = 0.9;             // below one point, so a line leaves no gaps
    constexpr int blurKernelSize = 5;
    constexpr float blurRadius = 2.0f;                   // pixels

    // Cells per grid index: none, 32, 24, 16, 12, 8, 6, 4.
    constexpr std::array<int, EnvelopeEditor::numGrids> gridCells { 0, 32, 24, 16, 12, 8, 6, 4 };

    constexpr std::array<juce::uint32, EnvelopeEditor::numPages> pageColours {
        0xffdf4c5f, // volume
        0xff59c788, // high-cut
        0xff8864ad, // low-cut
        0xfff2a840, // glitch
        0xff31abe8  // delay send
    };

    // The other pages in the order their curves are drawn behind the editor.
    constexpr std::array<int, EnvelopeEditor::numPages> backdropOrder {
        EnvelopeEditor::volumePage, EnvelopeEditor::lowCutPage, EnvelopeEditor::highCutPage,
        EnvelopeEditor::delaySendPage, EnvelopeEditor::glitchPage
    };

    double limit (double value, double low, double high) noexcept
    {
        return std::min (std::max (value, low), high);
    }

    /** How far a bar of the input level reaches from the middle, as a share of half the height. */
    float barExtent (float level) noexcept
    {
        return level > 0.0f ? std::min (level, 1.0f) : 0.0f; // also NaN
    }

    // Decides on which side of the curve paint fills: above it for these two pages, below it for
    // the others.
    bool fillsTowardsTop (int page) noexcept
    {
        return page == EnvelopeEditor::highCutPage || page == EnvelopeEditor::glitchPage;
    }
} // namespace

EnvelopeEditor::EnvelopeEditor (int initialPage, EnvelopeTable* initialTable, int initialGridIndex,
                                int initialBendRadius, DisplaySource displaySource,
                                EnvelopeCallback* envelopeCallback)
    : page (initialPage),
      bendRadius (initialBendRadius),
      table (initialTable),
      callback (envelopeCallback),
      display (std::move (displaySource))
{
    // Goes through the setter so that an index out of range is limited.
    setGridIndex (initialGridIndex);
    setSize (defaultWidth, defaultHeight);
}

void EnvelopeEditor::setGridIndex (int newGridIndex) noexcept
{
    gridIndex = juce::jlimit (0, numGrids - 1, newGridIndex);
}

int EnvelopeEditor::cellsOfGrid (int index) noexcept
{
    // An unknown index counts as no grid, which the mouse handlers take as free drawing.
    return index >= 0 && index < numGrids ? gridCells[(size_t) index] : 0;
}

juce::Colour EnvelopeEditor::colourOfPage (int pageIndex) noexcept
{
    return pageIndex >= 0 && pageIndex < numPages ? juce::Colour (pageColours[(size_t) pageIndex])
                                                  : juce::Colours::black;
}

juce::Colour EnvelopeEditor::fillColourOfPage (int pageIndex) noexcept
{
    const auto colour = colourOfPage (pageIndex);
    // Moves a channel two sevenths of the way to white: 223 becomes 255 - 32 * 5 / 7 = 233 in
    // integer arithmetic.
    const auto lighten = [] (juce::uint8 c) { return (juce::uint8) (255 - (255 - (int) c) * 5 / 7); };
    return juce::Colour (lighten (colour.getRed()), lighten (colour.getGreen()), lighten (colour.getBlue()),
                         (juce::uint8) 0x80);
}

float EnvelopeEditor::curveValueAt (const EnvelopeTable& envelope, double x) noexcept
{
    // Written as a negated comparison so that NaN also ends up at the first point instead of
    // reaching the integer cast.
    if (! (x >= 0.0))
        return envelope.getPoint (0);

    const double scaled = x * points;
    // The last point has no right-hand neighbour to blend with, so the curve stays flat from there
    // on.
    if (scaled >= points - 1)
        return envelope.getPoint (points - 1);

    const int index = static_cast<int> (scaled);
    const auto fraction = static_cast<float> (scaled - index);
    // For x = 0.001 the scaled position is 0.736, giving 0.264 of point 0 plus 0.736 of point 1.
    return (1.0f - fraction) * envelope.getPoint (index) + fraction * envelope.getPoint (index + 1);
}

//==============================================================================
template <typename Write>
void EnvelopeEditor::edit (Write&& write)
{
    // Without a table the write never runs, so the functions passed in, and the helpers they call,
    // may use `table` unchecked.
    if (table == nullptr)
        return;

    // Held by reference so that lock and unlock are given the same table.
    auto& target = *table;
    if (callback != nullptr)
        callback->lock (target, *this);
    write();
    if (callback != nullptr)
        callback->unlock (target, *this);
}

int EnvelopeEditor::cellAt (double x, int cells) const noexcept
{
    // In a width of 300 with 8 cells, x = 100 gives 2.67 and so cell 2. Positions beside the
    // component fall into the first or last cell; the callers have already ruled out a width of 0.
    const double scaled = x / getWidth() * cells;
    if (! (scaled >= 0.0))
        return 0;
    return scaled >= cells - 1 ? cells - 1 : static_cast<int> (scaled);
}

void EnvelopeEditor::fillCell (int cell, int cells, float value) noexcept
{
    // Each cell ends one point before the next begins, even where the division is uneven: with 24
    // cells, cell 0 covers points 0 to 29 and cell 1 points 30 to 60. Rounding therefore leaves no
    // gap and no overlap.
    const int first = cell * points / cells;
    const int last = (cell + 1) * points / cells - 1;
    for (int i = first; i <= last; ++i)
        table->setPointAt (i, value);
}

void EnvelopeEditor::mouseDown (const juce::MouseEvent& e)
{
    const double x = e.position.x, y = e.position.y;
    const int width = getWidth(), height = getHeight();

    // Fixed at the press for the whole stroke; mouseDrag reads this flag and not the alt key.
    bendMode = e.mods.isAltDown();
    if (width <= 0 || height <= 0 || ! std::isfinite (x) || ! std::isfinite (y))
        return;

    // Stored before the bend check below, because the first bending drag measures its movement
    // from here.
    lastX = x;
    lastY = y;
    lastNormalisedY = y / height;

    // An alt-press alone changes nothing; bending needs a movement.
    if (bendMode)
        return;

    edit ([&]
    {
        const auto value = static_cast<float> (1.0 - lastNormalisedY);
        if (const int cells = cellsOfGrid (gridIndex); cells > 0)
            fillCell (cellAt (x, cells), cells, value);
        else
            table->setPoint (limit (x, 0.0, width) / width, value);
    });
}

void EnvelopeEditor::mouseDrag (const juce::MouseEvent& e)
{
    const double x = e.position.x, y = e.position.y;
    const int width = getWidth(), height = getHeight();
    if (width <= 0 || height <= 0 || ! std::isfinite (x) || ! std::isfinite (y))
        return;

    const double c = y / height;

    // One lock covers everything this event writes, including the cells or points it fills in
    // between.
    edit ([&]
    {
        if (bendMode)
        {
            bend (x, c);
        }
        else if (const int cells = cellsOfGrid (gridIndex); cells > 0)
        {
            // The cell under the mouse takes its height; cells a fast drag skipped take the
            // stroke's height at their centres.
            const int current = cellAt (x, cells), previous = cellAt (lastX, cells);
            fillCell (current, cells, static_cast<float> (1.0 - c));

            // Cannot be 0 where it is used as a divisor below: the loop runs only if the two
            // positions lie in different cells.
            const double dx = x - lastX;
            const int direction = current > previous ? 1 : -1;
            // Both ends are left out, as the current cell has just been filled and the previous
            // one was filled by an earlier event: going from cell 2 to 5 fills 3 and 4.
            for (int cell = previous + direction; cell != current && previous != current; cell += direction)
            {
                const double centre = (cell + 0.5) * width / cells;
                const double t = limit ((centre - lastX) / dx, 0.0, 1.0);
                // Halfway along a stroke from 0.2 to 0.8 the height is 0.5, and so is the table
                // value.
                fillCell (cell, cells, static_cast<float> (1.0 - (lastNormalisedY + (c - lastNormalisedY) * t)));
            }
        }
        else
        {
            drawLine (x, c);
        }
    });

    // Updated only after the edit, since bend, drawLine and the cell loop still need the previous
    // position.
    lastNormalisedY = c;
    lastX = x;
    lastY = y;
}

void EnvelopeEditor::drawLine (double x, double c) noexcept
{
    const double width = getWidth();
    const double x0 = lastX, y0 = lastNormalisedY;
    const double dx = x - x0;

    // A nearly vertical movement sets a single point; the line below divides by dx and would be
    // ill-defined here.
    if (std::abs (dx) < 1.0)
    {
        table->setPoint (limit (x, 0.0, width) / width, static_cast<float> (1.0 - c));
        return;
    }

    // The stroke's height (as a table value) at pixel position px on the line.
    const auto valueAt = [&] (double px) { return static_cast<float> (1.0 - (y0 + (c - y0) * (px - x0) / dx)); };

    // The part of the stroke's horizontal range that lies inside the component.
    const double low = std::max (std::min (x0, x), 0.0);
    const double high = std::min (std::max (x0, x), width);
    if (low > high) // the whole stroke lies beside the component: the edge point follows the mouse
    {
        table->setPoint (limit (x, 0.0, width) / width, static_cast<float> (1.0 - c));
        return;
    }

    // Points every 0.9 table points along the line, from the previous position towards the new
    // one, only where the line runs inside the component.
    const double distance = std::abs (dx);
    const double step = lineStepInPoints * width / points;
    const double sign = dx > 0.0 ? 1.0 : -1.0;
    // With a stroke from -10 to 20 and a step of 0.9, the outside part is 10 pixels long, so the
    // loop starts at step 12, which is pixel 0.8. Starting there skips the steps that could not
    // write anything.
    const double outside = dx > 0.0 ? low - x0 : x0 - high; // length of the line before it enters
    long first = outside > 0.0 ? static_cast<long> (std::ceil (outside / step)) : 0;

    for (long k = first; static_cast<double> (k) * step < distance; ++k)
    {
        // Computed from k each time rather than summed up, so rounding errors do not build up
        // along a long stroke.
        const double d = static_cast<double> (k) * step;
        const double px = x0 + sign * d;
        if (px < 0.0 || px > width)
        {
            if ((dx > 0.0) == (px > width))
                break; // left the component on the far side
            continue;  // not yet inside
        }
        table->setPoint (px / width, static_cast<float> (1.0 - (y0 + (c - y0) * d / distance)));
    }

    // Where the stroke entered from outside, and where it ends (or leaves the component).
    if (x0 < 0.0 || x0 > width)
        table->setPoint (limit (x0, 0.0, width) / width, valueAt (limit (x0, 0.0, width)));
    // The loop stops short of the end, so the final point is set here. If the mouse has left the
    // component, the edge point takes the height at which the line crosses the edge, not the
    // height of the mouse.
    table->setPoint (limit (x, 0.0, width) / width, valueAt (limit (x, 0.0, width)));
}

void EnvelopeEditor::bend (double x, double c) noexcept
{
    const double width = getWidth();
    const double radius = bendRadius;
    if (! (radius > 0.0))
        return;

    // One table point per step; the phase s runs 0..1 across the 2·radius window centred on the
    // mouse, so the raise is largest at the mouse and fades smoothly to nothing at ±radius.
    const double step = width / points;
    const double phaseStep = step / (2.0 * radius);
    const double start = std::max (0.0, x - radius);
    const double end = std::min (width, x + radius);
    // Not 0 when the left edge cuts the window: with the mouse at 10 and a radius of 40 the window
    // would begin at -30, so the phase starts at 30 / 80 = 0.375 and the peak stays under the
    // mouse.
    const double startPhase = (start - (x - radius)) / (2.0 * radius);
    const double delta = c - lastNormalisedY;

    for (int k = 0; k <= points; ++k)
    {
        const double p = start + k * step;
        // Also ends the loop at once when the mouse is so far outside that the window misses the
        // component.
        if (! (p < end))
            break;
        // Cubing narrows the bump and flattens its ends. At the mouse the sine is 1, so the factor
        // is 0.5 cubed, or 0.125: a movement up by 0.2 of the height adds 0.025 per call.
        const double amount = 0.5 * std::sin (pi * (startPhase + k * phaseStep));
        table->addToPoint (p / width, static_cast<float> (-(amount * amount * amount) * delta));
    }
}

//==============================================================================
void EnvelopeEditor::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0)
        return;

    const float halfHeight = static_cast<float> (h) * 0.5f;

    // Only the columns being repainted, with a margin for the curve's stroke: the timer repaints
    // narrow strips where the playback moved.
    const auto clip = g.getClipBounds();
    const int first = juce::jlimit (0, w, clip.getX() - 3), end = juce::jlimit (first, w, clip.getRight() + 3);

    juce::Path curve;
    if (table != nullptr)
    {
        for (int i = first; i < end; ++i)
        {
            const float v = curveValueAt (*table, static_cast<double> (i) / w);
            // Leaves one pixel free at both edges: value 1 lands on y = 1 and value 0 on h - 1.
            const float y = (1.0f - v) * static_cast<float> (h - 2) + 1.0f;
            if (i == first)
                curve.startNewSubPath (static_cast<float> (i), y);
            else
                curve.lineTo (static_cast<float> (i), y);
        }
    }

    // The incoming level over the cycle, mirrored about the middle.
    if (display)
    {
        g.setColour (juce::Colour (0x64ffffff));
        for (int i = first; i < end; ++i)
        {
            // Picks one display point per column: at a width of 368, column 10 shows point 20.
            const int index = juce::jlimit (0, points - 1, static_cast<int> (static_cast<double> (points) * i / w));
            const float d = barExtent (display (index)) * halfHeight;
            if (d > 0.0f)
                g.fillRect (juce::Rectangle<float> (static_cast<float> (i), halfHeight - d, 1.0f, 2.0f * d));
        }
    }

    if (! curve.isEmpty())
    {
        // A copy, so that the stroke below follows the curve alone and not the sides that close
        // the filled area.
        auto area = curve;
        const float edge = fillsTowardsTop (page) ? 1.0f : static_cast<float> (h);
        area.lineTo (static_cast<float> (end - 1), edge);
        area.lineTo (static_cast<float> (first), edge);
        area.closeSubPath();
        g.setColour (fillColourOfPage (page));
        g.fillPath (area);

        g.setColour (colourOfPage (page));
        g.strokePath (curve, juce::PathStrokeType (2.5f));
    }

    const auto top = 0.0f, bottom = static_cast<float> (h);
    if (const int cells = cellsOfGrid (gridIndex); cells > 0)
    {
        g.setColour (juce::Colours::white.withAlpha (0.1f));
        for (int j = 1; j < cells; ++j)
            g.drawVerticalLine (j * w / cells, top, bottom);
    }

    // Indices 2, 4 and 6 have 24, 12 and 6 cells, which divide 48; the other grids divide 64. The
    // fine lines therefore coincide with the cell borders.
    const int fineLines = (gridIndex == 2 || gridIndex == 4 || gridIndex == 6) ? 48 : 64;
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    for (int j = 1; j < fineLines; ++j)
        g.drawVerticalLine (j * w / fineLines, top, bottom);

    // A position that is not finite means there is no play line to show.
    if (std::isfinite (playPosition))
    {
        g.setColour (juce::Colour (0x60ffffff));
        g.drawVerticalLine (playColumn (playPosition), top, bottom);
    }
}

int EnvelopeEditor::playColumn (float position) const noexcept
{
    return static_cast<int> (static_cast<float> (getWidth()) * juce::jlimit (0.0f, 1.0f, position));
}

juce::RectangleList<int> EnvelopeEditor::updatePlayback (float position)
{
    juce::RectangleList<int> repainted;
    const int w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0)
        return repainted;

    const auto columns = [&] (int x, int width)
    {
        repainted.add (juce::Rectangle<int> (x, 0, width, h).getIntersection (getLocalBounds()));
    };
    // The columns that show display points [from, to), with a pixel either side.
    const auto repaintPoints = [&] (int from, int to)
    {
        // The start rounds down and the end rounds up, so partly covered columns are included: at
        // a width of 368, points 10 to 12 give x0 = 5 and x1 = 7, and columns 4 to 7 are
        // repainted.
        const int x0 = from * w / points, x1 = (to * w + points - 1) / points;
        columns (x0 - 1, x1 - x0 + 2);
    };

    if (display)
    {
        // Start of the current run of changed points, or -1 outside a run; neighbouring changes
        // are merged into one strip.
        int changedFrom = -1;
        for (int k = 0; k < points; ++k)
        {
            const float extent = barExtent (display (k));
            // Compares the limited extents, not the raw levels: a level moving between two values
            // above 1 looks the same and costs no repaint, and NaN counts as 0 instead of
            // differing from itself each time.
            const bool changed = extent != shownLevels[(size_t) k];
            shownLevels[(size_t) k] = extent;
            if (changed && changedFrom < 0)
                changedFrom = k;
            else if (! changed && changedFrom >= 0)
            {
                repaintPoints (changedFrom, k);
                changedFrom = -1;
            }
        }
        // A run that reaches the last point is not closed inside the loop.
        if (changedFrom >= 0)
            repaintPoints (changedFrom, points);
    }

    const bool wasShown = std::isfinite (playPosition), isShown = std::isfinite (position);
    // Movement within one pixel column needs no repaint, but the line appearing or disappearing
    // does.
    const bool moved = wasShown != isShown || (isShown && playColumn (playPosition) != playColumn (position));
    // The old column has to be added before `playPosition` is overwritten, or the old line would
    // stay on screen.
    if (moved && wasShown)
        columns (playColumn (playPosition), 1);
    playPosition = position;
    if (moved && isShown)
        columns (playColumn (playPosition), 1);

    // Repainted strip by strip, since one rectangle around them all could cover nearly the whole
    // width.
    for (const auto& area : repainted)
        repaint (area);
    return repainted;
}

juce::Image EnvelopeEditor::createOtherEnvelopesImage (int width, int height,
                                                       const std::array<const EnvelopeTable*, numPages>& tables,
                                                       int currentPage)
{
    // At least one pixel each way, so the caller gets a valid, transparent image even for an empty
    // size.
    juce::Image image (juce::Image::ARGB, std::max (1, width), std::max (1, height), true);
    if (width <= 0 || height <= 0)
        return image;

    {
        // The inner block ends the drawing context before the blur reads the pixels.
        juce::Graphics g (image);
        for (const int other : backdropOrder)
        {
            const auto* envelope = tables[(size_t) other];
            // The current page is left out because paint draws its curve; a page without a table
            // is skipped.
            if (other == currentPage || envelope == nullptr)
                continue;

            juce::Path curve;
            for (int i = 0; i < width; ++i)
            {
                // At a height of 100 the value 1 is moved from y = 0 to 3 and the value 0 from 99
                // to 97. That leaves room for the stroke and for the two pixels the blur kernel
                // reaches to either side.
                float y = (1.0f - curveValueAt (*envelope, static_cast<double> (i) / width)) * static_cast<float> (height - 1);
                y = std::max (y, 3.0f);
                if (y > static_cast<float> (height - 4))
                    y = static_cast<float> (height - 3);
                if (i == 0)
                    curve.startNewSubPath (0.0f, y);
                else
                    curve.lineTo (static_cast<float> (i), y);
            }
            g.setColour (colourOfPage (other));
            g.strokePath (curve, juce::PathStrokeType (1.0f));
        }
    }

    juce::ImageConvolutionKernel blur (blurKernelSize);
    blur.createGaussianBlur (blurRadius);
    blur.applyToImage (image, image, image.getBounds());
    return image;
}
} // namespace ostrel
