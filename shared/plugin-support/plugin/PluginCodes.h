#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace harvelin::plugin
{
/** A four-character code as hosts and files store it: a 32-bit number with the first character
    in the highest byte ("Harv" is 0x48617276). Plug-in, maker and AAX codes all take this form. */
constexpr juce::uint32 fourCharCode (const char (&code)[5]) noexcept
{
    return (static_cast<juce::uint32> (static_cast<unsigned char> (code[0])) << 24)
           | (static_cast<juce::uint32> (static_cast<unsigned char> (code[1])) << 16)
           | (static_cast<juce::uint32> (static_cast<unsigned char> (code[2])) << 8)
           | static_cast<juce::uint32> (static_cast<unsigned char> (code[3]));
}

/** A product's AAX plug-in ids: one for each main bus layout it supports and one for its
    AudioSuite variant. 0 means the product has no id of its own for that case. */
struct AaxPluginIds
{
    juce::uint32 mono = 0;       // one channel in the main input
    juce::uint32 stereo = 0;     // two channels in the main input
    juce::uint32 audioSuite = 0; // the AudioSuite variant, whatever the layout
};

/** The AAX plug-in id of a main bus layout, the answer of the processor's
    getAAXPluginIDForMainBusConfig: for AudioSuite the AudioSuite id, otherwise the id of the
    main input's channel count. Where the product has no id of its own for the case (a 0 in
    ids, or a layout of neither one nor two channels), the framework's own id of the layout.

    Every product takes the same main bus layout in and out, or mono in and stereo out, so the
    input decides; the AAX client asks only for layouts the processor supports. */
inline juce::int32 aaxPluginIdOfLayout (const juce::AudioProcessor& processor, const AaxPluginIds& ids,
                                        const juce::AudioChannelSet& mainInputLayout,
                                        const juce::AudioChannelSet& mainOutputLayout, bool idForAudioSuite)
{
    const int inputChannels = mainInputLayout.size();
    const juce::uint32 own = idForAudioSuite       ? ids.audioSuite
                             : inputChannels == 1 ? ids.mono
                             : inputChannels == 2 ? ids.stereo
                                                  : 0;
    if (own != 0)
        return static_cast<juce::int32> (own);
    return processor.juce::AudioProcessor::getAAXPluginIDForMainBusConfig (mainInputLayout, mainOutputLayout,
                                                                          idForAudioSuite);
}
} // namespace harvelin::plugin
