#include "HVBackground.h"

#include <cmath>

namespace harvelin::parameter_widgets
{
void HVBackground::render (juce::Component& root, float width, float height)
{
    // A size that is not a number or absurdly large gives the smallest canvas, never a huge one.
    const auto usable = [] (float size) { return std::isfinite (size) ? juce::jlimit (0.0f, 16384.0f, size) : 0.0f; };
    width = usable (width);
    height = usable (height);

    // The old canvas's image may still be drawn by the editor until renderedImage changes;
    // the framework's images are shared, so releasing the canvas first is safe.
    canvas.reset();
    canvas = std::make_unique<HVDynamicImage> (static_cast<int> (2.0f * width), static_cast<int> (2.0f * height),
                                               new DefaultPixelFilter());
    {
        juce::Graphics g (canvas->getImage());
        g.fillAll (fillColour);

        if (backgroundImage.isValid())
            g.drawImage (backgroundImage, { 0.0f, 0.0f, 2.0f * width, 2.0f * height },
                         juce::RectanglePlacement::stretchToFit);

        if (delegate != nullptr)
        {
            juce::Graphics::ScopedSaveState state (g);
            g.addTransform (juce::AffineTransform::scale (2.0f));
            delegate->paintBackground (g, width, height);
        }
    }

    renderBackgroundElements (*this, root.getChildren(), *canvas, 0.0f, 0.0f);

    canvas->refreshPixelAccess();
    renderedImage = canvas->getImage();
}

void HVBackground::draw (juce::Graphics& g, juce::Rectangle<float> area) const
{
    const auto& image = renderedImage.isValid() ? renderedImage : fallbackImage;

    if (! image.isValid())
        return;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto width = area.getWidth() * scale;
    const auto height = area.getHeight() * scale;
    if (! (width >= 1.0f && height >= 1.0f && width <= 16384.0f && height <= 16384.0f))
    {
        g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
        return;
    }

    // Stretched once with the renderer's own resampling, exactly as a direct draw would do it: into
    // an image a pixel wider and higher, since the renderer fades the resampled edge where its
    // target ends, and a direct draw's target goes on past the area.
    const auto pixelWidth = juce::roundToInt (width);
    const auto pixelHeight = juce::roundToInt (height);
    if (! (stretchedSource == image) || stretchedImage.getWidth() != pixelWidth || stretchedImage.getHeight() != pixelHeight)
    {
        juce::Image canvasStretched (juce::Image::ARGB, pixelWidth + 1, pixelHeight + 1, true);
        {
            juce::Graphics stretched (canvasStretched);
            stretched.drawImage (image, { 0.0f, 0.0f, static_cast<float> (pixelWidth), static_cast<float> (pixelHeight) },
                                 juce::RectanglePlacement::stretchToFit);
        }
        stretchedImage = canvasStretched.getClippedImage ({ 0, 0, pixelWidth, pixelHeight });
        // A canvas filled with an opaque colour is opaque all over: kept without alpha, it is
        // copied onto the target instead of blended.
        if (image == renderedImage && fillColour.isOpaque())
            stretchedImage = stretchedImage.convertedToFormat (juce::Image::RGB);
        stretchedSource = image;
    }

    g.drawImageTransformed (stretchedImage,
                            juce::AffineTransform::scale (area.getWidth() / static_cast<float> (pixelWidth),
                                                          area.getHeight() / static_cast<float> (pixelHeight))
                                .translated (area.getX(), area.getY()));
}

void renderBackgroundElements (HVBackground& background, const juce::Array<juce::Component*>& components,
                               HVDynamicImage& canvas, float x, float y)
{
    for (auto* component : components)
    {
        if (component == nullptr || ! component->isVisible())
            continue;

        const auto cx = static_cast<float> (component->getX());
        const auto cy = static_cast<float> (component->getY());

        if (auto* element = dynamic_cast<HVBackgroundElement*> (component))
            element->renderIntoCanvas (*component, (cx + x) * 2.0f, (cy + y) * 2.0f, canvas);

        if (dynamic_cast<HVBackgroundLayer*> (component) == nullptr)
            renderBackgroundElements (background, component->getChildren(), canvas, x + cx, y + cy);
    }
}
} // namespace harvelin::parameter_widgets
