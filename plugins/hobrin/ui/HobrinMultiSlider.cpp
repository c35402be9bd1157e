/*
 * Draws the crossover strip and turns presses on its bands into toggles, while the base class
 * handles the dragging of handles. Painting works from two kept pictures of the whole strip, one
 * without and one with the spectrum behind it; paint() shows the first and fills the spectrum's
 * shape with the second. Anything that alters those pictures has to be part of LayerKey or reset
 * layers.drawnFor, or the old ones stay on screen. A band's chosen colour and its active flag are
 * kept apart from the region colour being shown, which also carries the grey and the pressed
 * shade.
 */
#include "ui/HobrinMultiSlider.h"

namespace hobrin
{
namespace
{
    // Guards the public methods, which take any index: a negative one cast to size_t would read
    // far outside the arrays.
    bool isBand (int band) noexcept { return band >= 0 && band < HobrinMultiSlider::numBands; }

    // A pressed band's colour: red, green and blue scaled by 20/21, alpha kept.
    juce::Colour pressedColour (juce::Colour c) noexcept
    {
        // Rounded to the nearest step: 255 becomes 243 and 208 becomes 198.
        const auto scale = [] (juce::uint8 channel)
        { return static_cast<juce::uint8> (juce::roundToInt (channel * 20.0 / 21.0)); };
        return juce::Colour (scale (c.getRed()), scale (c.getGreen()), scale (c.getBlue()), c.getAlpha());
    }
}

HobrinMultiSlider::HobrinMultiSlider (float minimumHz, float maximumHz, float handleSpacing)
    : MultiSlider (3),
      freqView (minimumHz, maximumHz),
      shadow (juce::Colours::black, 195.0f, 0.0f, juce::Colours::transparentBlack, 195.0f, 72.0f, false)
{
    setMinimumSpacing (handleSpacing);
    // Starts from the base class's region colours, so currentColour() has a valid answer before
    // setBandColour() is called.
    for (int b = 0; b < numBands; ++b)
        bandColours[static_cast<size_t> (b)] = getRegionColour (b);
}

HobrinMultiSlider::~HobrinMultiSlider() = default;

void HobrinMultiSlider::setBandActive (bool active, int band, bool notify)
{
    if (! isBand (band) || bandActive[static_cast<size_t> (band)] == active)
        return;

    // The flag changes first because currentColour() reads it. Setting the region colour also
    // removes the pressed shade after a click.
    bandActive[static_cast<size_t> (band)] = active;
    setRegionColour (band, currentColour (band));
    repaint();

    if (notify)
    {
        const auto& all = getListeners();
        // The base class's list may hold plain MultiSlider listeners, which have no bandToggled();
        // the cast passes over them.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (auto* listener = dynamic_cast<Listener*> (*it))
                listener->bandToggled (this, band);
    }
}

bool HobrinMultiSlider::isBandActive (int band) const noexcept
{
    return isBand (band) && bandActive[static_cast<size_t> (band)];
}

void HobrinMultiSlider::setBandColour (juce::Colour colour, int band)
{
    if (! isBand (band))
        return;
    bandColours[static_cast<size_t> (band)] = colour;
    // An inactive band keeps its grey until it is switched on again.
    setRegionColour (band, currentColour (band));
    repaint();
}

juce::Colour HobrinMultiSlider::getBandColour (int band) const noexcept
{
    return isBand (band) ? bandColours[static_cast<size_t> (band)] : juce::Colour();
}

const juce::String& HobrinMultiSlider::getBandName (int band) const noexcept
{
    // Static because a reference is returned; a local string would be gone by the time the caller
    // reads it.
    static const juce::String none;
    return isBand (band) ? bandNames[static_cast<size_t> (band)] : none;
}

// Does not check the band; callers do so first.
juce::Colour HobrinMultiSlider::currentColour (int band) const noexcept
{
    return bandActive[static_cast<size_t> (band)] ? bandColours[static_cast<size_t> (band)]
                                                  : juce::Colour (inactiveColour);
}

void HobrinMultiSlider::setValueBar (HobrinValueBar* bar)
{
    valueBar = bar;
}

void HobrinMultiSlider::setFont (const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

void HobrinMultiSlider::setSpectrum (float sampleRate, const float* spectrum)
{
    placeFreqView();
    if (freqView.update (sampleRate, spectrum))
        repaint();
}

// Three handles bound four bands, with the strip's edges as the outer limits. With handles at 0.2,
// 0.5 and 0.8 and a width of 400, band 1 runs from 80 to 200.
juce::Range<float> HobrinMultiSlider::getBandRange (int band) const noexcept
{
    if (! isBand (band))
        return {};
    const auto w = static_cast<float> (getWidth());
    const auto start = band == 0 ? 0.0f : getValue (band - 1);
    const auto end = band < numBands - 1 ? getValue (band) : 1.0f;
    return { w * start, w * end };
}

int HobrinMultiSlider::getBandAt (float x, float y) const noexcept
{
    // Written as a negated test so that NaN coordinates also give -1.
    if (! (y >= 0.0f && y < static_cast<float> (getHeight()) && x >= 0.0f && x < static_cast<float> (getWidth())))
        return -1;
    for (int b = 0; b < numBands; ++b)
    {
        const auto range = getBandRange (b);
        // The end is exclusive, so a point exactly on a handle belongs to the band on its right,
        // and a band squeezed to no width is never hit.
        if (x >= range.getStart() && x < range.getEnd())
            return b;
    }
    return -1;
}

void HobrinMultiSlider::valueUpdated (int index, float value)
{
    if (valueBar != nullptr)
        valueBar->setValue (value, index);
}

void HobrinMultiSlider::mouseDown (const juce::MouseEvent& event)
{
    // The base class goes first, since it decides whether a handle was grabbed; a press that grabs
    // one must not press a band too.
    MultiSlider::mouseDown (event);
    if (getDraggedHandle() >= 0)
        return;

    const auto band = getBandAt (event.position.x, event.position.y);
    if (band < 0)
        return;

    pressedBand = band;
    // Only the shown colour is darkened; bandColours keeps the real one for the release.
    setRegionColour (band, pressedColour (currentColour (band)));
    repaint();
}

void HobrinMultiSlider::mouseUp (const juce::MouseEvent& event)
{
    MultiSlider::mouseUp (event);

    const auto band = pressedBand;
    // Cleared before the toggle, so a listener called from setBandActive() finds no band pressed.
    // It is already -1 after a handle drag, and nothing is toggled then.
    pressedBand = -1;
    if (band >= 0)
        setBandActive (! bandActive[static_cast<size_t> (band)], band, true);
}

void HobrinMultiSlider::placeFreqView()
{
    const auto w = getWidth();
    // The view is twice as high as the strip, 144 for a strip of 72, so part of it falls outside
    // and is cut off. Its position is left as it is, and paint() adds it to the shape.
    const auto h = 2 * getHeight();
    if (freqView.getWidth() != w || freqView.getHeight() != h)
        freqView.setBounds (freqView.getX(), freqView.getY(), w, h);
}

void HobrinMultiSlider::resized()
{
    placeFreqView();
}

void HobrinMultiSlider::setBackdrop (const juce::ColourGradient& parentFill)
{
    backdrop = parentFill;
    setOpaque (true);
    // The backdrop is not part of LayerKey, so a new one has to discard the key. An empty key has
    // width 0, which paint() never asks for.
    layers.drawnFor = {}; // drawn again with the backdrop
    repaint();
}

juce::Path HobrinMultiSlider::outline() const
{
    constexpr float corner = 4.5f;
    juce::Path path;
    path.addRoundedRectangle (0.0f, 0.0f, static_cast<float> (getWidth()), static_cast<float> (getHeight()), corner);
    return path;
}

void HobrinMultiSlider::paintStrip (juce::Graphics& g, bool covered) const
{
    if (backdrop.has_value())
    {
        // The parent's fill, in the parent's coordinates.
        juce::Graphics::ScopedSaveState inParent (g);
        // Moves the parent's origin to where it lies seen from the strip: for a strip at (5, 43),
        // the gradient's point (5, 43) lands on the strip's top left corner.
        g.addTransform (juce::AffineTransform::translation (static_cast<float> (-getX()), static_cast<float> (-getY())));
        g.setGradientFill (*backdrop);
        g.fillAll();
    }

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // Clipped only after the backdrop is painted, so that the parent's fill reaches the corners
    // outside the outline.
    g.reduceClipRegion (outline());

    // The face: white with a shadow from the top, or the spectrum's black.
    if (covered)
    {
        g.fillAll (juce::Colours::black);
    }
    else
    {
        g.fillAll (juce::Colours::white);
        g.setGradientFill (shadow);
        // Opacity applies to the current fill, so it is set after the gradient is chosen.
        g.setOpacity (0.2f);
        g.fillAll();
        g.setOpacity (1.0f);
    }

    // The bands with their names, at half opacity.
    g.beginTransparencyLayer (0.5f);
    // Bands and names are first combined and then faded as one picture, so a name covers its band
    // fully before both become half transparent.
    paintRegions (g);
    g.setColour (juce::Colours::white);
    g.setFont (font);
    for (int b = 0; b < numBands; ++b)
    {
        const auto range = getBandRange (b);
        g.drawText (bandNames[static_cast<size_t> (b)],
                    juce::Rectangle<float> (range.getStart(), 0.0f, range.getLength(), 20.0f),
                    juce::Justification::centred, true);
    }
    g.endTransparencyLayer();

    // The handles and the outline.
    g.setColour (juce::Colours::white);
    for (int i = 0; i < getNumHandles(); ++i)
    {
        // At width 390, a value of 0.5 gives x = 195: the line covers 194.5 to 195.5 and the dot
        // 191.5 to 198.5.
        const auto x = w * getValue (i);
        g.fillRect (juce::Rectangle<float> (x - 0.5f, 0.0f, 1.0f, h));
        g.fillEllipse (x - 3.5f, h * 0.5f - 3.5f, 7.0f, 7.0f);
    }
    // The stroke is centred on the outline that also clips, so its inner half is what shows.
    g.strokePath (outline(), juce::PathStrokeType (1.0f));
}

bool HobrinMultiSlider::LayerKey::operator== (const LayerKey& other) const
{
    return width == other.width && height == other.height && scale == other.scale && values == other.values
           && colours == other.colours && font == other.font && position == other.position;
}

HobrinMultiSlider::LayerKey HobrinMultiSlider::layerKey (float scale) const
{
    LayerKey key;
    key.width = getWidth();
    key.height = getHeight();
    key.scale = scale;
    for (int i = 0; i < getNumHandles(); ++i)
        key.values.push_back (getValue (i));
    // Takes the shown region colours, not bandColours, so pressing or switching a band also makes
    // the pictures out of date.
    for (int b = 0; b < numBands; ++b)
        key.colours[static_cast<size_t> (b)] = getRegionColour (b);
    key.font = font;
    // Moving the strip shifts the backdrop seen in its corners.
    key.position = getPosition();
    return key;
}

void HobrinMultiSlider::drawLayers (LayerKey key)
{
    const auto width = juce::roundToInt (static_cast<float> (getWidth()) * key.scale);
    const auto height = juce::roundToInt (static_cast<float> (getHeight()) * key.scale);
    const auto draw = [&] (juce::Image& image, bool covered)
    {
        // Starts fully transparent; without a backdrop the corners stay that way.
        image = juce::Image (juce::Image::ARGB, width, height, true);
        juce::Graphics layer (image);
        layer.addTransform (juce::AffineTransform::scale (key.scale));
        paintStrip (layer, covered);
    };
    draw (layers.clear, false);
    draw (layers.covered, true);
    // Moved last, because the drawing above still reads key.scale.
    layers.drawnFor = std::move (key);
}

void HobrinMultiSlider::paint (juce::Graphics& g)
{
    placeFreqView();
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // The layers are drawn at the pixel density of the target, so that each lands pixel for pixel.
    const auto scale = juce::jlimit (0.25f, 8.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    if (auto key = layerKey (scale); ! (key == layers.drawnFor))
        drawLayers (std::move (key));
    const auto toComponent = juce::AffineTransform::scale (1.0f / scale);

    g.drawImageTransformed (layers.clear, toComponent);

    juce::Path spectrum;
    freqView.addShapeTo (spectrum);
    if (spectrum.isEmpty())
        return;
    spectrum.applyTransform (juce::AffineTransform::translation (static_cast<float> (freqView.getX()),
                                                                 static_cast<float> (freqView.getY())));
    // The covered picture, filled through the spectrum's shape. Without a backdrop the corners are
    // see-through: the spectrum stays inside the outline there.
    juce::Graphics::ScopedSaveState clipped (g);
    // With a backdrop no clip is needed: both pictures hold the same parent fill in the corners.
    if (! backdrop.has_value())
        g.reduceClipRegion (outline());
    // The same transform as for the clear picture, so bands, names and handles line up across the
    // spectrum's edge.
    g.setFillType (juce::FillType (layers.covered, toComponent));
    g.fillPath (spectrum);
}

} // namespace hobrin
