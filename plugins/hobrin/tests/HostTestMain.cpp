// Entry point of Hobrin's multi-instance host test: the framework runs as in a host (message
// manager initialised), the built VST3 bundle is the plug-in under test of the shared host, and
// the real-time check is started before anything else.
#include "LeftoverChildProcesses.h"
#include "PluginHost.h"
#include "RealtimeBracket.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    harvelin::hosttest::initialiseRealtimeCheck();
    ::testing::InitGoogleTest (&argc, argv);
    const harvelin::testing::LeftoverChildProcessGuard children; // ends them after the framework
    juce::ScopedJuceInitialiser_GUI framework;
    harvelin::hosttest::setPluginUnderTest ({ HOBRIN_VST3_BUNDLE, harvelin::hosttest::PluginFormat::vst3 });
    return RUN_ALL_TESTS();
}
