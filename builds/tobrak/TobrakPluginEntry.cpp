/*
 * Supplies the wrapper with a newly allocated processor and keeps no pointer.
 */
#include "TobrakAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new tobrak::TobrakAudioProcessor();
}
