#pragma once

#include <juce_graphics/juce_graphics.h>

namespace marvon
{
/** An image of the editor by its full resource name ("bkg_au_png"), from Marvon's own embedded
    resources, decoded once per process; an invalid image for a name that is not embedded. The
    editor has no double-density images. */
juce::Image editorImage (const char* resourceName);
} // namespace marvon
