// Writes the factory presets' states as the files the product embeds in its resource table, from
// the same table the installed preset files are written from. Run by the build:
//
//     sarvo_preset_states <folder> <file name>...
//
// The file names are the ones the build embeds, in table order; a list that does not match the
// table stops the build, so a preset added to the table is never left out of the resources.

#include "SarvoFactoryPresetTable.h"

#include <cstdio>

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s <folder> <file name>...\n", argv[0]);
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    const int expected = argc - 2;
    if (expected != static_cast<int> (sarvo::factoryPresets.size()))
    {
        std::fprintf (stderr, "the build lists %d preset states, the table holds %d\n", expected,
                      static_cast<int> (sarvo::factoryPresets.size()));
        return 1;
    }

    if (! folder.createDirectory())
    {
        std::fprintf (stderr, "could not create %s\n", argv[1]);
        return 1;
    }

    for (size_t i = 0; i < sarvo::factoryPresets.size(); ++i)
    {
        const auto& preset = sarvo::factoryPresets[i];
        const auto name = sarvo::embeddedPresetFileName (preset);
        if (name != juce::String::fromUTF8 (argv[i + 2]))
        {
            std::fprintf (stderr, "preset %d is %s in the table but %s in the build\n", static_cast<int> (i),
                          name.toRawUTF8(), argv[i + 2]);
            return 1;
        }
        const auto file = folder.getChildFile (name);
        if (! file.replaceWithData (presetState (preset).getData(), presetState (preset).getSize()))
        {
            std::fprintf (stderr, "could not write %s\n", file.getFullPathName().toRawUTF8());
            return 1;
        }
    }
    return 0;
}
