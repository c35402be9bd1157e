// GoogleTest entry point for every test executable: the framework's message manager and GUI
// subsystem live for the whole run, as they do in a host.
#include "LeftoverChildProcesses.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    const harvelin::testing::LeftoverChildProcessGuard children; // ends them after the framework
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
