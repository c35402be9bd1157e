#include <plugin/PluginCodes.h>

#include <SilentProcessor.h>

#include <gtest/gtest.h>

namespace
{
using harvelin::plugin::AaxPluginIds;
using Set = juce::AudioChannelSet;

TEST (FourCharCode, PutsTheFirstCharacterInTheHighestByte)
{
    static_assert (harvelin::plugin::fourCharCode ("Harv") == 0x48617276u, "usable in constant expressions");

    struct Case
    {
        const char (&code)[5];
        juce::uint32 expected;
    };
    const Case cases[] = {
        { "Harv", 0x48617276u },
        { "zent", 0x7a656e74u },
        { "jcaa", 0x6a636161u },
        { "V8nl", 0x56386e6cu },
        { "\xff\x80\x01\x7f", 0xff80017fu }, // bytes above 0x7f are not sign-extended into the others
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.code);
        EXPECT_EQ (harvelin::plugin::fourCharCode (c.code), c.expected);
    }
}

// The least processor there is: only its base class's AAX id answers matter here.
using harvelin::testsupport::SilentProcessor;

TEST (AaxPluginIdOfLayout, AnswersTheProductsIdOfTheMainInputOrElseTheFrameworksOwn)
{
    const AaxPluginIds full { 0x6a636161u /* jcaa */, 0x6a636162u /* jcab */, 0x6a796161u /* jyaa */ };
    const AaxPluginIds withoutAudioSuite { 0x6a636161u, 0x6a636162u, 0 };
    const AaxPluginIds none {};

    // The framework's own id: 'jcaa' (or 'jyaa' for AudioSuite) plus the input's and the output's
    // index in its list of AAX layouts (disabled 0, mono 1, stereo 2, ..., 5.1 7) as two bytes.
    struct Case
    {
        const char* what;
        const AaxPluginIds& ids;
        Set input, output;
        bool audioSuite;
        juce::uint32 expected;
    };
    const Case cases[] = {
        { "mono", full, Set::mono(), Set::mono(), false, 0x6a636161u },
        { "stereo", full, Set::stereo(), Set::stereo(), false, 0x6a636162u },
        { "mono in, stereo out", full, Set::mono(), Set::stereo(), false, 0x6a636161u },
        { "AudioSuite, mono", full, Set::mono(), Set::mono(), true, 0x6a796161u },
        { "AudioSuite, stereo", full, Set::stereo(), Set::stereo(), true, 0x6a796161u },
        { "5.1, which no product supports", full, Set::create5point1(), Set::create5point1(), false, 0x6a636868u },
        { "AudioSuite without an id of the product", withoutAudioSuite, Set::mono(), Set::mono(), true, 0x6a796262u },
        { "stereo without ids of the product", none, Set::stereo(), Set::stereo(), false, 0x6a636363u },
        { "mono without ids of the product", none, Set::mono(), Set::mono(), false, 0x6a636262u },
    };

    const SilentProcessor processor;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (static_cast<juce::uint32> (harvelin::plugin::aaxPluginIdOfLayout (processor, c.ids, c.input, c.output,
                                                                                    c.audioSuite)),
                   c.expected);
    }
}
} // namespace
