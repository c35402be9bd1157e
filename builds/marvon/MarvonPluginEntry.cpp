#include "MarvonAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new marvon::MarvonAudioProcessor();
}
