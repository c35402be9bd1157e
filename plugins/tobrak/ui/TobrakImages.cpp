/*
 * Picks artwork by the main display's density and draws it at a size given in component
 * coordinates. The one-argument loader only finds the display scale; the other does the loading.
 * Drawing derives its scale from the image's real width, so either density fills the same space.
 */
#include "ui/TobrakImages.h"

#include <cmath>

namespace tobrak
{

juce::Image loadImage (const char* baseName)
{
    std::optional<float> scale;
    if (const auto* main = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        scale = static_cast<float> (main->scale);
    return loadImage (baseName, scale, harvelin::callback_widgets::getResourceLookup());
}

juce::Image loadImage (const char* baseName, std::optional<float> mainDisplayScale,
                       harvelin::callback_widgets::ResourceLookup lookup)
{
    if (! mainDisplayScale.has_value())
        return {};
    return harvelin::callback_widgets::loadImage (baseName, *mainDisplayScale, lookup);
}

void drawImageCentredAt (juce::Graphics& g, const juce::Image& image, ImagePlacement placement,
                         float opacity, float angle)
{
    g.setOpacity (opacity);
    if (! image.isValid())
        return;

    const auto imageWidth = static_cast<float> (image.getWidth());
    const auto imageHeight = static_cast<float> (image.getHeight());
    const float f = imageWidth / placement.width;
    // A placement width of 0 makes f infinite, an infinite one makes it 0, and both stop here
    // before 1 / f is taken.
    if (! std::isfinite (f) || f <= 0.0f || ! std::isfinite (angle)
        || ! (std::abs (placement.x) < 1.0e8f && std::abs (placement.y) < 1.0e8f)) // also rejects NaN
        return;

    if (f == 1.0f && angle == 0.0f)
    {
        g.drawImageAt (image, juce::roundToInt (placement.x), juce::roundToInt (placement.y));
        return;
    }

    // Rotation comes first, while the centre is still in image pixels. A 200 pixel image for a
    // width of 100 has f = 2 and shrinks by half.
    g.drawImageTransformed (image, juce::AffineTransform::rotation (angle, imageWidth / 2.0f, imageHeight / 2.0f)
                                       .scaled (1.0f / f)
                                       .translated (placement.x, placement.y));
}

} // namespace tobrak
