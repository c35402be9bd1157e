// Writes the bare states of Quillon's factory presets (<state name>.qul, 64 bytes each) into the
// folder given as the only argument, for the editor's resource table. The build runs it, so the
// embedded states and the installed preset files come from the one preset table.
#include <QuillonFactoryPresets.h>

#include <cstdio>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (! quillon::writeFactoryPresetStates (folder))
    {
        std::fprintf (stderr, "could not write the factory preset states into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
