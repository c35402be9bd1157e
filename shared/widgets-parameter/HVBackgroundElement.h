#pragma once

#include "HVDynamicImage.h"
#include "HVLabelStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvelin::parameter_widgets
{
/** The part of a control that goes into the editor's pre-rendered background: its static image
    and its text label. A control derives from it next to its component base; HVBackground finds
    it with a run-time type check and draws it once per render.

    Everything is drawn in canvas pixels (twice the editor's): an image appears at its own pixel
    size in the canvas, so an image made at twice the control's size covers the control on
    screen; the label font is used at the style's height in canvas pixels.
*/
class HVBackgroundElement
{
public:
    /** Label style 0xff020202 at height 18 in the default font, placement 2; no image, no text. */
    HVBackgroundElement();
    virtual ~HVBackgroundElement() = default;

    /** Draws the image, stretched into a box of the drawn size centred in the rectangle of
        bounds' size whose top-left corner is offset, moved by the image offset. Bounds'
        position is not used. Nothing without an image. */
    virtual void drawElementImage (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> offset);

    /** Draws the label in getLabelBounds with the placement's justification, shortened with an
        ellipsis when it does not fit. Nothing for an empty text. */
    virtual void drawLabelText (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> offset);

    /** Drawing between image and label; nothing here. */
    virtual void drawElementExtra (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> offset);

    /** Draws image, extra and label of owner (this element's component) at canvas position
        (x, y), with owner's bounds doubled. */
    virtual void renderIntoCanvas (const juce::Component& owner, float x, float y, HVDynamicImage& canvas);

    /** The label box of the placement table relative to offset, moved by the label offset; an
        empty rectangle at (0, 0) for an empty text. */
    virtual juce::Rectangle<float> getLabelBounds (juce::Rectangle<float> bounds, juce::Point<float> offset);

    /** setElementImage (image), then the text and a copy of the style. */
    virtual void setBackgroundContent (juce::Image image, juce::String text, const HVLabelStyle& style);

    /** The image and its pixel size as the drawn size (0 x 0 for a null image). */
    virtual void setElementImage (juce::Image image);

    /** The justification of a placement code. */
    static juce::Justification justificationFor (int placement) noexcept;

    const HVLabelStyle& getLabelStyle() const noexcept { return labelStyle; }
    const juce::Image& getElementImage() const noexcept { return elementImage; }
    const juce::String& getLabelText() const noexcept { return labelText; }
    void setLabelText (juce::String text) { labelText = std::move (text); }
    void setImageOffset (juce::Point<float> offset) noexcept { imageOffset = offset; }
    juce::Point<float> getImageOffset() const noexcept { return imageOffset; }
    void setDrawnImageSize (float w, float h) noexcept { drawnWidth = w; drawnHeight = h; }
    float getDrawnImageWidth() const noexcept { return drawnWidth; }
    float getDrawnImageHeight() const noexcept { return drawnHeight; }

protected:
    HVLabelStyle labelStyle;
    juce::Image elementImage;
    juce::String labelText;
    juce::Point<float> imageOffset;
    float drawnWidth = 0.0f;
    float drawnHeight = 0.0f;
};
} // namespace harvelin::parameter_widgets
