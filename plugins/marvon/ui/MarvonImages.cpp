/*
 * Fetches an editor image by passing Marvon's own resource lookup to the shared loader.
 */
#include "ui/MarvonImages.h"

#include <marvon_artwork.h>
#include <widgets-legacy/EmbeddedImages.h>

namespace marvon
{
juce::Image editorImage (const char* resourceName)
{
    return harvelin::legacy_widgets::loadImageResource (resourceName, &resources::getNamedResource);
}
} // namespace marvon
