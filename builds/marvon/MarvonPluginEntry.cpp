#include "MarvonAudioProcessor.h"

// The VST2 identity hosts store in their projects: unique id 'mrvn', version 1.0.3.
static_assert (JucePlugin_VSTUniqueID == 0x6d72766e, "the VST2 unique id is 'mrvn'");
static_assert (JucePlugin_VersionCode == 0x10003, "the plug-in version is 1.0.3");
static_assert (JucePlugin_ManufacturerCode == 0x48617276, "the manufacturer code is 'Harv'");

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new marvon::MarvonAudioProcessor();
}
