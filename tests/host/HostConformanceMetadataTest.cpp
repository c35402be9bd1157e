// The host conformance suite, what a host shows about the plug-in: its maker and version, a VST2
// plug-in's version through the format's vendor-version call, and a VST3 factory's vendor, web
// address and e-mail, each as the product's identity gives it.
#include "HostConformanceFixture.h"

#include <gtest/gtest.h>

namespace harvelin::hosttest
{
namespace
{
// The VST2 vendor version of major.minor.patch: major, minor and patch in the bytes 2, 1 and 0
// (the encoding hosts decode for a major version from 1 to 100).
juce::int64 vendorVersionOf (const juce::String& version)
{
    const auto parts = juce::StringArray::fromTokens (version, ".", "");
    return (parts[0].getLargeIntValue() << 16) | (parts[1].getLargeIntValue() << 8) | parts[2].getLargeIntValue();
}

TEST_F (HostConformance, ShowsTheMakerVersionWebPageAndEmailOfTheIdentity)
{
    const auto& expected = pluginUnderTest();

    if (expected.version.isEmpty())
        GTEST_SKIP() << "no identity given (--maker, --version, --web-page, --email)";

    const auto description = plugin->getPluginDescription();
    EXPECT_EQ (description.manufacturerName, expected.maker);

    const auto info = vendorInfoOf (*plugin);

    if (expected.format == PluginFormat::vst2)
    {
        ASSERT_TRUE (info.hasVst2VendorVersion);
        EXPECT_EQ (info.vst2VendorVersion, vendorVersionOf (expected.version));
    }
    else
    {
        EXPECT_EQ (description.version, expected.version);
        ASSERT_TRUE (info.hasVst3FactoryInfo);
        EXPECT_EQ (info.vst3Vendor, expected.maker);
        EXPECT_EQ (info.vst3Url, expected.webPage);
        EXPECT_EQ (info.vst3Email, expected.email);
    }
}
} // namespace
} // namespace harvelin::hosttest
