// Writes Quillon's factory preset files below the folder given as the only argument, in the
// layout of the product data folder ("Factory Presets/<category>/<name>.qulpreset").
#include "QuillonFactoryPresets.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: quillon_factory_presets <data folder>\n";
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (! quillon::writeFactoryPresets (folder))
    {
        std::cerr << "quillon_factory_presets: cannot write the presets below " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
