#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace harvelin::platform
{
/** Opens a web page with the system's default handler (a browser); returns false when the
    address is not a web address or no handler took it.

    Only http and https addresses are opened: an editor's page address is a build setting, and
    this keeps a mistyped setting from starting some other handler. Editors call this from a
    button's click, on the message thread. */
bool openWebPage (const juce::URL& address);

/** What openWebPage hands a checked address to. The default opens it with the framework's
    launchInDefaultBrowser; tests set their own to see what would be opened without starting a
    browser. An empty function restores the default. Message thread only. */
using WebPageOpener = std::function<bool (const juce::URL&)>;
void setWebPageOpener (WebPageOpener opener);

/** True for an absolute http or https address with a host. */
bool isWebAddress (const juce::URL& address);
} // namespace harvelin::platform
