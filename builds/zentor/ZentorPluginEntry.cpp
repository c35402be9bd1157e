/*
 * Constructs a processor on request; its lifetime is then the caller's.
 */
#include "ZentorAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new zentor::ZentorAudioProcessor();
}
