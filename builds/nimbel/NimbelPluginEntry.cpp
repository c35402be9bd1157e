/*
 * Creates a separate processor per plug-in instance, owned by the caller.
 */
#include "NimbelAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new nimbel::NimbelAudioProcessor();
}
