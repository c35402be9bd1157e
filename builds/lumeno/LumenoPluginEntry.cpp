/*
 * Allocates one processor for each call and leaves its deletion to the caller.
 */
#include "LumenoAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new lumeno::LumenoAudioProcessor();
}
