// Entry point of Hobrin's multi-instance host test: the framework runs as in a host (message
// manager initialised) and the built VST3 bundle is loaded through the framework's VST3 host.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
