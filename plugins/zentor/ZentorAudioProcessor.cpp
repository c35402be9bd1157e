#include "ZentorAudioProcessor.h"

namespace zentor
{
ZentorAudioProcessor::ZentorAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}
} // namespace zentor
