// Writes Lumeno's factory preset files below the data folder given as the only argument, in the
// layout the preset library lists: <folder>/Factory Presets/<category>/<preset>.lumenopreset.
#include "LumenoFactoryPresets.h"

#include <cstdio>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (! lumeno::writeFactoryPresets (folder))
    {
        std::fprintf (stderr, "could not write the factory presets below %s\n", argv[1]);
        return 1;
    }
    return 0;
}
