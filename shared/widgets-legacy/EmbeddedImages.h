#pragma once

// Images from a product's embedded resources, found by base name with the double-density rule.
//
// A product compiles its images into a generated resource table (the framework's binary-data
// target), read through its BinaryData::getNamedResource: the bytes of a resource name and their
// count, null and 0 for a null, empty or unknown name. The names are the source file names made
// identifiers, selected by the hash h = 31 * h + byte (32-bit wrapping). An image exists as
// "<base>_png" and, where the product has one, as "<base>2x_png" (double density).
//
// The kit links no product's table: the product registers its lookup once with
// setResourceLookup (&BinaryData::getNamedResource) before its editor loads images. Each plug-in
// binary links its own copy of the kit, so each holds its own registration.
//
// Include as <widgets-legacy/EmbeddedImages.h>. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvelin::legacy_widgets
{

/** The form of a product's generated lookup (that of BinaryData::getNamedResource). */
using ResourceLookup = const char* (*) (const char* resourceName, int& size);

/** Registers the product's resource lookup; null unregisters. */
void setResourceLookup (ResourceLookup lookup) noexcept;
ResourceLookup getResourceLookup() noexcept;

/** The scale of the first display marked main in the list; 1 when none is marked main. */
float mainDisplayScale (const juce::Array<juce::Displays::Display>& displays) noexcept;

/** The scale of the framework desktop's main display (the desktop is created on first use);
    1 when no display is marked main. */
float getMainDisplayScale();

/** The resource name of an image at a display scale: base + "2x_png" when the scale is above 1,
    else base + "_png" ("knob" gives "knob_png" or "knob2x_png"). */
juce::String imageResourceName (const char* baseName, float displayScale);

/** Decodes a PNG resource by its full name through a lookup, with the platform layer's error-safe
    decoder, kept in the framework's image cache (each resource is decoded once per process and
    shared afterwards). A null lookup, a name the table does not hold or bytes that are not a
    complete PNG give an invalid (null) image. */
juce::Image loadImageResource (const char* resourceName, ResourceLookup lookup);

/** The same through the registered lookup. */
juce::Image loadImageResource (const char* resourceName);

/** The image of a base name at the given display scale, through the given lookup. */
juce::Image loadImage (const char* baseName, float displayScale, ResourceLookup lookup);

/** The image of a base name at the main display's density, through the registered lookup. A
    name that is not embedded gives an invalid (null) image; controls draw nothing for it. */
juce::Image loadImage (const char* baseName);

} // namespace harvelin::legacy_widgets
