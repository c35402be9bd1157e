#pragma once

// What the tests of Lumeno's views share: the asset archive the build packs, a delegate that
// records what the controls report, a counter of repaints and pixel helpers.

#include <ComponentTestEvents.h>
#include <EditorSnapshot.h>
#include <HVBackground.h>
#include <HVParameterDelegate.h>
#include <HVResourceArchive.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace lumeno::test
{
namespace ts = harvelin::testsupport;
namespace pw = harvelin::parameter_widgets;

/** The asset archive the build packs for the product (builds/lumeno). */
inline juce::File packedArchive()
{
    return juce::File (LUMENO_TEST_ARCHIVE);
}

/** A control's delegate that writes every report as text ("b3 v3 e3") and keeps the values
    reported; it answers values and defaults from its maps. */
struct Reports : pw::HVParameterDelegate
{
    void valueChanged (pw::HVParameterComponent*, int index, float value) override
    {
        add ('v', index);
        values.push_back (value);
    }
    void beginGesture (pw::HVParameterComponent*, int index) override { add ('b', index); }
    void endGesture (pw::HVParameterComponent*, int index) override { add ('e', index); }
    float getDefaultValue (int index) override { return defaults.count (index) != 0 ? defaults[index] : 0.0f; }
    float getValue (int index) override { return current.count (index) != 0 ? current[index] : 0.0f; }

    void clear()
    {
        events.clear();
        values.clear();
    }

    std::string events;
    std::vector<float> values;
    std::map<int, float> defaults, current;

private:
    void add (char kind, int index) { events += (events.empty() ? "" : " ") + std::string (1, kind) + std::to_string (index); }
};

/** Counts the repaints a component asks for: installed as its cached image, which every repaint
    of a visible component invalidates (no window needed). The component owns it. */
struct RepaintCounter : juce::CachedComponentImage
{
    static RepaintCounter& installOn (juce::Component& component)
    {
        auto* counter = new RepaintCounter();
        component.setVisible (true);
        component.setCachedComponentImage (counter);
        counter->count = 0; // installing it repaints
        return *counter;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { ++count; return false; }
    bool invalidate (const juce::Rectangle<int>&) override { ++count; return false; }
    void releaseResources() override {}

    int count = 0;
};

/** The background canvas (twice the root's size) with every element below root drawn into it
    over fill. */
inline juce::Image renderCanvas (juce::Component& root, juce::Colour fill)
{
    pw::HVBackground background;
    background.fillColour = fill;
    background.render (root, static_cast<float> (root.getWidth()), static_cast<float> (root.getHeight()));
    return background.renderedImage.createCopy();
}

/** A transparent image with one opaque rectangle. */
inline juce::Image imageWithBlock (int width, int height, juce::Rectangle<int> block, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (block, colour);
    return image;
}

/** The pixels of image whose colour is close to colour. */
inline int countPixels (const juce::Image& image, juce::Colour colour, int tolerance = 3)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += ts::closeTo (image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;
    return count;
}
} // namespace lumeno::test
