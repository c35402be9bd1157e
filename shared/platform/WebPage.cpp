/*
 * Checks an address's scheme and host first, then hands it to one process-wide opener, or to the
 * default browser while that opener is empty.
 */
#include "WebPage.h"

namespace harvelin::platform
{
namespace
{
WebPageOpener& currentOpener()
{
    static WebPageOpener opener;
    return opener;
}
} // namespace

bool isWebAddress (const juce::URL& address)
{
    const auto scheme = address.getScheme().toLowerCase();
    return (scheme == "http" || scheme == "https") && address.getDomain().isNotEmpty();
}

bool openWebPage (const juce::URL& address)
{
    if (! isWebAddress (address))
        return false;
    if (const auto& opener = currentOpener())
        return opener (address);
    return address.launchInDefaultBrowser();
}

void setWebPageOpener (WebPageOpener opener) { currentOpener() = std::move (opener); }
} // namespace harvelin::platform
