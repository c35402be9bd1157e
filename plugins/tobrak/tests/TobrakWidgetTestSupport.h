#pragma once

// Images for Tobrak's control tests: a loader that answers base names with solid images drawn in
// code, one colour per name, and records what it was asked for.

#include "WidgetTestSupport.h"

#include <map>
#include <string>
#include <vector>

namespace tobrak::test
{
using namespace harvelin::callback_widgets::test;

struct TestImages
{
    static std::map<std::string, juce::Image>& table()
    {
        static std::map<std::string, juce::Image> images;
        return images;
    }

    static std::vector<std::string>& requests()
    {
        static std::vector<std::string> names;
        return names;
    }

    /** An ImageLoader: the image stored under the name, or an invalid one. */
    static juce::Image load (const char* baseName)
    {
        if (baseName == nullptr)
            return {};
        requests().emplace_back (baseName);
        const auto found = table().find (baseName);
        return found != table().end() ? found->second : juce::Image();
    }

    static void add (const std::string& name, juce::Colour colour, int width = 8, int height = 8)
    {
        table()[name] = solidImage (colour, width, height);
    }
};

} // namespace tobrak::test
