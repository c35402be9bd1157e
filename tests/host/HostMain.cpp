// Entry point of the host conformance suite:
//   host_conformance --plugin=<path to .vst3 bundle or VST2 .so> --format=VST3|VST2 [gtest flags]
// The framework runs as it does in a host application: message manager and GUI initialised, and
// the framework's own X error handlers installed, so that windows can be shown on a display with
// no window manager (Xvfb).
#include "LeftoverChildProcesses.h"
#include "PluginHost.h"
#include "RealtimeBracket.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>
#include <iostream>

namespace
{
juce::JUCEApplicationBase* noApplication() { return nullptr; }
} // namespace

int main (int argc, char** argv)
{
    harvelin::hosttest::initialiseRealtimeCheck();

    ::testing::InitGoogleTest (&argc, argv);

    harvelin::hosttest::PluginUnderTest plugin;
    bool haveFormat = false;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (argv[i]);

        if (argument.startsWith ("--plugin="))
        {
            plugin.path = juce::File::getCurrentWorkingDirectory()
                              .getChildFile (argument.fromFirstOccurrenceOf ("=", false, false))
                              .getFullPathName();
        }
        else if (argument.startsWith ("--unrestored="))
        {
            plugin.unrestoredParameters.add (argument.fromFirstOccurrenceOf ("=", false, false));
        }
        else if (argument == "--bypass-all-pass")
        {
            plugin.bypassIsAllPass = true;
        }
        else if (argument.startsWith ("--maker="))
        {
            plugin.maker = argument.fromFirstOccurrenceOf ("=", false, false);
        }
        else if (argument.startsWith ("--version="))
        {
            plugin.version = argument.fromFirstOccurrenceOf ("=", false, false);
        }
        else if (argument.startsWith ("--web-page="))
        {
            plugin.webPage = argument.fromFirstOccurrenceOf ("=", false, false);
        }
        else if (argument.startsWith ("--email="))
        {
            plugin.email = argument.fromFirstOccurrenceOf ("=", false, false);
        }
        else if (argument.startsWith ("--format="))
        {
            const auto name = argument.fromFirstOccurrenceOf ("=", false, false);
            haveFormat = name == "VST3" || name == "VST2";
            plugin.format = name == "VST2" ? harvelin::hosttest::PluginFormat::vst2
                                           : harvelin::hosttest::PluginFormat::vst3;
        }
    }

    const bool listing = ::testing::GTEST_FLAG (list_tests);

    if (! listing && (plugin.path.isEmpty() || ! haveFormat))
    {
        std::cerr << "usage: " << argv[0] << " --plugin=<plug-in path> --format=VST3|VST2 [--unrestored=<parameter name>...] [--bypass-all-pass] [--maker=<name> --version=<x.y.z> --web-page=<url> --email=<address>] [gtest options]\n";
        return 2;
    }

    harvelin::hosttest::setPluginUnderTest (plugin);

    // With an application factory set, the framework installs its X error handlers when it opens
    // the display (no application object is ever created).
    juce::JUCEApplicationBase::createInstance = &noApplication;
    const harvelin::testing::LeftoverChildProcessGuard children; // ends them after the framework
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
