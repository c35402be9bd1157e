/*
 * Returns a fresh heap-allocated processor, which the calling wrapper must delete.
 */
#include "OstrelAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ostrel::OstrelAudioProcessor();
}
