/*
 * Turns filter cutoffs into curves on screen. Setting a cutoff designs the coefficients of a
 * second-order section; on painting, the base view walks its pixel columns, turns each into a
 * frequency, asks the subclass for the level there and maps that to a row. The setters only store
 * state and ask for a repaint, and the path is built anew for each paint. The noise view also
 * replaces the row mapping and rounds the finished path.
 */
#include "ui/FilterView.h"

#include <cmath>
#include <complex>

namespace lumeno
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double sqrt2 = 1.41421356237309504880;

/** tan (pi f / 44100) for a cutoff held where the bilinear designs hold. */
double warpedCutoff (double cutoffHz) noexcept
{
    // The upper limit is 21609 Hz, short of half the rate, where the tangent runs off to infinity.
    // A cutoff that is not finite becomes 1000 Hz.
    const auto f = std::isfinite (cutoffHz) ? juce::jlimit (1.0, 0.49 * FilterResponse::designRate, cutoffHz) : 1000.0;
    return std::tan (pi * f / FilterResponse::designRate);
}
} // namespace

void FilterResponse::designHighPass (double cutoffHz) noexcept
{
    const auto c = warpedCutoff (cutoffHz);
    const auto k = 1.0 / (sqrt2 * c + 1.0 + c * c);
    b0 = k;
    b1 = -2.0 * k;
    b2 = k;
    a1 = 2.0 * k * (c * c - 1.0);
    a2 = (1.0 - sqrt2 * c + c * c) * k;
    active = true;
}

void FilterResponse::designLowPass (double cutoffHz) noexcept
{
    // The reciprocal of the high-pass's c, which is why the factor in a1 has its sign turned
    // round. At 0 Hz numerator and denominator both sum to 4k, a gain of 1.
    const auto c = 1.0 / warpedCutoff (cutoffHz);
    const auto k = 1.0 / (sqrt2 * c + 1.0 + c * c);
    b0 = k;
    b1 = 2.0 * k;
    b2 = k;
    a1 = 2.0 * k * (1.0 - c * c);
    a2 = (1.0 - sqrt2 * c + c * c) * k;
    active = true;
}

double FilterResponse::magnitude (double frequencyHz) const noexcept
{
    if (! active)
        return 1.0;

    const auto w = 2.0 * pi * frequencyHz / designRate;
    const auto z1 = std::polar (1.0, w);
    const auto z2 = std::polar (1.0, 2.0 * w);
    // Both polynomials are multiplied by z squared, which has magnitude 1 and so leaves the ratio
    // unchanged.
    const auto numerator = b0 * z2 + b1 * z1 + b2;
    const auto denominator = z2 + a1 * z1 + a2;
    const auto d = std::abs (denominator);
    return d > 0.0 ? std::abs (numerator) / d : 0.0;
}

//==============================================================================
FilterView::FilterView()
{
    setInterceptsMouseClicks (false, false);
}

float FilterView::magnitudeToDb (double magnitude) noexcept
{
    return static_cast<float> (magnitude <= 1e-5 || ! std::isfinite (magnitude) ? floorDb : 20.0 * std::log10 (magnitude));
}

void FilterView::setFrequencyRange (float lowHz, float highHz)
{
    // Written as negations so that NaN is refused too.
    if (! (lowHz > 0.0f) || ! (highHz > lowHz) || ! std::isfinite (highHz))
        return;

    logLow = std::log10 (lowHz);
    logHigh = std::log10 (highHz);
    repaint();
}

void FilterView::setLevelRange (float lowest, float highest)
{
    if (! std::isfinite (lowest) || ! std::isfinite (highest) || ! (lowest < highest))
        return;

    lowestDb = lowest;
    highestDb = highest;
    repaint();
}

float FilterView::dbToY (float dB)
{
    const auto bottom = static_cast<float> (getHeight()) - 1.0f;
    // The factor is negative because y grows downwards. At height 70 and -10 to 10 dB, 0 dB is at
    // 10 x -68 / 20 + 69 = 35.
    return (dB - lowestDb) * (1.0f - bottom) / (highestDb - lowestDb) + bottom;
}

juce::Path FilterView::createResponsePath()
{
    juce::Path path;
    const auto width = getWidth();

    for (int i = 0; i < width; ++i)
    {
        // Dividing by width, not width - 1, means the last column stops just short of the highest
        // frequency.
        const auto f = std::pow (10.0f, static_cast<float> (i) / static_cast<float> (width) * (logHigh - logLow) + logLow);
        const auto y = dbToY (getMagnitudeDb (f));

        if (i == 0)
            path.startNewSubPath (0.0f, y);
        else
            path.lineTo (static_cast<float> (i), y);
    }

    return path;
}

void FilterView::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff1b698c));
    g.strokePath (createResponsePath(), juce::PathStrokeType (1.0f));
}

//==============================================================================
OscFilterView::OscFilterView()
{
    setLevelRange (-10.0f, 10.0f);
}

void OscFilterView::setCutoff (double hz)
{
    if (hz != cutoff && std::isfinite (hz))
    {
        cutoff = hz;
        highPass.designHighPass (hz);
    }

    repaint();
}

float OscFilterView::getMagnitudeDb (float frequency)
{
    return magnitudeToDb (highPass.magnitude (frequency));
}

//==============================================================================
NoiseFilterView::NoiseFilterView()
{
    setLevelRange (-60.0f, 60.0f);
}

void NoiseFilterView::setCutoffs (double lowCutHz, double highCutHz)
{
    if ((lowCutHz == lowCut && highCutHz == highCut) || ! std::isfinite (lowCutHz) || ! std::isfinite (highCutHz))
        return;

    lowCut = lowCutHz;
    highCut = highCutHz;
    highPass.designHighPass (lowCut);
    lowPass.designLowPass (highCut);
    repaint();
}

float NoiseFilterView::getMagnitudeDb (float frequency)
{
    // The gains are multiplied before the conversion, so the floor applies to the combined
    // response.
    return magnitudeToDb (highPass.magnitude (frequency) * lowPass.magnitude (frequency));
}

float NoiseFilterView::dbToY (float dB)
{
    // At height 70, the -100 dB floor would otherwise be at y 91.7, below the view; here it stays
    // at 69.
    return juce::jmin (FilterView::dbToY (dB), static_cast<float> (getHeight()) - 1.0f);
}

juce::Path NoiseFilterView::createResponsePath()
{
    return FilterView::createResponsePath().createPathWithRoundedCorners (cornerRadius);
}
} // namespace lumeno
