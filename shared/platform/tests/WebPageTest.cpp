/*
 * Swaps in openers that record or refuse, so no browser starts while the tests check which
 * addresses get through and what result comes back. The opener is process-wide, so each test ends
 * by restoring the default.
 */
#include <WebPage.h>

#include <gtest/gtest.h>

namespace
{
using harvelin::platform::openWebPage;

struct RecordingOpener
{
    RecordingOpener()
    {
        // The lambda holds this, so the recorder must stay in place while installed; the
        // destructor uninstalls it before opened is destroyed.
        harvelin::platform::setWebPageOpener ([this] (const juce::URL& url)
        {
            opened.add (url.toString (true));
            return true;
        });
    }
    ~RecordingOpener() { harvelin::platform::setWebPageOpener ({}); }
    juce::StringArray opened;
};

TEST (WebPage, OpensOnlyWebAddressesThroughTheOpener)
{
    struct Case
    {
        const char* address;
        bool opens;
    };
    const Case cases[] = {
        { "https://www.harvelin.audio/zentor", true },
        { "http://harvelin.audio", true },
        { "HTTPS://HARVELIN.AUDIO/x", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "/usr/bin/xterm", false },
        { "", false },
        { "https://", false },
    };
    for (const auto& c : cases)
    {
        // A new recorder for each case starts with an empty list, so the size is 1 or 0, not a
        // running total.
        RecordingOpener opener;
        EXPECT_EQ (openWebPage (juce::URL (c.address)), c.opens) << c.address;
        EXPECT_EQ (opener.opened.size(), c.opens ? 1 : 0) << c.address;
    }
}

TEST (WebPage, AnOpenerThatFailsIsReportedAsAFailure)
{
    harvelin::platform::setWebPageOpener ([] (const juce::URL&) { return false; });
    EXPECT_FALSE (openWebPage (juce::URL ("https://www.harvelin.audio/")));
    harvelin::platform::setWebPageOpener ({});
}
} // namespace
