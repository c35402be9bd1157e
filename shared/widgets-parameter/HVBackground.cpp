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

    if (image.isValid())
        g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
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
