// Entry point of Hobrin's multi-instance host test: the framework runs as in a host (message
// manager initialised, and the framework's own X error handlers installed so that editors can be
// shown on a display with no window manager), the built VST3 bundle is the plug-in under test of
// the shared host, and the real-time check is started before anything else.
#include "LeftoverChildProcesses.h"
#include "PluginHost.h"
#include "RealtimeBracket.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
juce::JUCEApplicationBase* noApplication() { return nullptr; }
} // namespace

int main (int argc, char** argv)
{
    harvelin::hosttest::initialiseRealtimeCheck();
    ::testing::InitGoogleTest (&argc, argv);
    // With an application factory set, the framework installs its X error handlers when it opens
    // the display (no application object is ever created).
    juce::JUCEApplicationBase::createInstance = &noApplication;
    const harvelin::testing::LeftoverChildProcessGuard children; // ends them after the framework
    juce::ScopedJuceInitialiser_GUI framework;
    harvelin::hosttest::PluginUnderTest bundle;
    bundle.path = HOBRIN_VST3_BUNDLE;
    bundle.format = harvelin::hosttest::PluginFormat::vst3;
    harvelin::hosttest::setPluginUnderTest (bundle);
    return RUN_ALL_TESTS();
}
