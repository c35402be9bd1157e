#pragma once

#include "HVBackgroundElement.h"
#include "HVDynamicImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace harvelin::parameter_widgets
{
/** A marker for components whose children stay out of the pre-rendered background (a layer
    that draws its own content live). The marked component itself is still drawn when it is an
    element. */
class HVBackgroundLayer
{
public:
    virtual ~HVBackgroundLayer() = default;
};

/** An editor's static artwork rendered once per resize into one double-resolution canvas: the
    fill colour, the background image, the editor's own background drawing and the image and
    label of every visible HVBackgroundElement below the root. The editor's paint then only
    draws the rendered image (or the fallback image before the first render) over its bounds.

    The editor sets the fields directly. Message thread only.
*/
class HVBackground
{
public:
    /** The editor's own static drawing, in editor coordinates (the canvas is scaled by 2). */
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void paintBackground (juce::Graphics& g, float width, float height) = 0;
    };

    /** Replaces the canvas with a new one of twice width x height and draws everything into
        it; root is the component whose children are walked (editor coordinates). */
    void render (juce::Component& root, float width, float height);

    /** Draws the rendered image, or the fallback before the first render, stretched over area.
        The stretched picture is kept at the target's pixel size and drawn again from there while
        the image and that size stay the same: the controls above it repaint every tick, and the
        double-size canvas is not resampled under each of them. */
    void draw (juce::Graphics& g, juce::Rectangle<float> area) const;

    Delegate* delegate = nullptr;
    juce::Colour fillColour;
    juce::Image backgroundImage;
    juce::Image fallbackImage;
    std::unique_ptr<HVDynamicImage> canvas;
    juce::Image renderedImage;

private:
    // The image last drawn, and it stretched to the pixel size it was drawn at.
    mutable juce::Image stretchedSource, stretchedImage;
};

/** Draws every visible element among components into canvas at origin (x, y) in editor
    coordinates, and descends into visible components that are not layers. */
void renderBackgroundElements (HVBackground& background, const juce::Array<juce::Component*>& components,
                               HVDynamicImage& canvas, float x, float y);
} // namespace harvelin::parameter_widgets
