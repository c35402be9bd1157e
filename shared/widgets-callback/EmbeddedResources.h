#pragma once

// Embedded resources and image loading.
//
// A product compiles its images, fonts and data files into its binary in a generated resource
// table (the framework's binary-data target). The table's names are its source file names made
// identifiers: "." and " " become "_", other characters that are not letters, digits or "_"
// (such as the "@" of "@2x") are dropped, and a leading digit gets a leading "_". So
// "big_knob@2x.png" is "big_knob2x_png" and "01_01_Default.svp" is "_01_01_Default_svp". A lookup
// hashes the name (h = 31 * h + byte, 32-bit wrapping) and selects the entry by that hash.
//
// The kit never links one product's table: each product registers its lookup function
// (normally its BinaryData::getNamedResource) once, before its editor loads images. One
// registration exists per loaded plug-in library, since each links its own copy of the kit.
//
// An image exists as "<base>_png" (normal density) and "<base>2x_png" (double density, twice the
// pixels); controls ask by base name only, and loadImage picks the density from the main
// display's scale.
//
// Namespace: harvelin::callback_widgets. Message thread only.

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace harvelin::callback_widgets
{

/** The form of a product's generated lookup: the bytes of the named resource and their count in
    size; null and size 0 for a null, empty or unknown name. */
using ResourceLookup = const char* (*) (const char* resourceName, int& size);

/** Registers the product's resource lookup (null unregisters). */
void setResourceLookup (ResourceLookup lookup) noexcept;
ResourceLookup getResourceLookup() noexcept;

/** Looks a resource up through the registered lookup. A null or empty name, a name the table
    does not hold, a missing registration or a table that answers with no bytes all give null
    and size 0. */
const char* getNamedResource (const char* resourceName, int& size);

/** The hash every generated table selects its entries by: h = 31 * h + byte, wrapping at 32
    bits; 0 for a null or empty name. */
std::uint32_t resourceNameHash (const char* resourceName) noexcept;

/** The resource name that the generated table gives a source file name. */
juce::String resourceNameForFile (const juce::String& fileName);

/** The resource name of an image for a display scale: base + "2x_png" above scale 1, else
    base + "_png". */
juce::String imageResourceName (const char* baseName, float displayScale);

/** The scale factor of the display the framework marks as main; 1 when none is marked main. */
float getDisplayScale();

/** Decodes an image by base name with the density of the main display, through the registered
    lookup and the framework's image cache (each resource is decoded once per process and
    shared). A missing resource or undecodable bytes give an invalid (null) image. */
juce::Image loadImage (const char* baseName);

/** The same with the display scale and the lookup given (a null lookup finds nothing). */
juce::Image loadImage (const char* baseName, float displayScale, ResourceLookup lookup);

/** Draws an image centred on (centreX, centreY): at the given opacity, its size divided by
    f = display scale / zoom, rotated by angle (radians, clockwise on screen) about its own
    centre. With f exactly 1 and no rotation it is drawn unscaled at whole pixels. An invalid
    image, or a scale or zoom that gives no finite positive f, draws nothing. */
void drawImageCentred (juce::Graphics& g, const juce::Image& image, float centreX, float centreY,
                       float opacity, float zoom, float angle);

/** The same with the display scale given instead of read from the main display. */
void drawImageCentred (juce::Graphics& g, const juce::Image& image, float centreX, float centreY,
                       float opacity, float zoom, float angle, float displayScale);

} // namespace harvelin::callback_widgets
