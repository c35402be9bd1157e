/*
 * Builds the processor the plug-in wrapper asks for and passes ownership on.
 */
#include "QuillonAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new quillon::QuillonAudioProcessor();
}
