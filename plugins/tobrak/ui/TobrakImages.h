#pragma once

// Image loading and placement for Tobrak's controls.
//
// Tobrak's images are the product's embedded resources, found by base name through the callback
// kit's registered lookup with the double-density rule ("<base>_png", or "<base>2x_png" on a
// display whose scale is above 1). Unlike the kit's loader, Tobrak's gives an invalid image when
// no display is marked main, so an editor built without a screen shows no artwork at all rather
// than normal-density artwork on an unknown display.
//
// Message thread only.

#include <widgets-callback/EmbeddedResources.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace tobrak
{

/** The form of an image loader, by base name. The controls take one so that a test can hand
    them images drawn in code; the editor leaves the default, loadImage. */
using ImageLoader = juce::Image (*) (const char* baseName);

/** Loads an image by base name for the display marked main, through the kit's registered
    resource lookup; invalid when no display is marked main or the resource is missing or
    undecodable. */
juce::Image loadImage (const char* baseName);

/** The same with the main display's scale given (none: no display is marked main) and the
    lookup given. */
juce::Image loadImage (const char* baseName, std::optional<float> mainDisplayScale,
                       harvelin::callback_widgets::ResourceLookup lookup);

/** Where drawImageCentredAt puts an image: its top-left corner (x, y) and the width it is
    fitted to, in component coordinates. */
struct ImagePlacement
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
};

/** Draws an image with its top-left corner at (x, y), scaled in both directions so that its
    width becomes the placement's width, and rotated by angle (radians, clockwise on screen)
    about its own centre. The opacity is set first, as the current drawing opacity. At a scale
    of exactly 1 with no rotation the image is drawn unscaled at whole pixels. An invalid image,
    a width that gives no finite positive scale, or a non-finite position or angle draws
    nothing. */
void drawImageCentredAt (juce::Graphics& g, const juce::Image& image, ImagePlacement placement,
                         float opacity, float angle);

} // namespace tobrak
