/*
 * Each call makes an independent processor that the caller later deletes.
 */
#include "SarvoAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new sarvo::SarvoAudioProcessor();
}
