#pragma once

// What Tobrak's editor tests share: a prepared processor with its editor, image loaders that hand
// the editor its own artwork at a chosen density (or none, as with no display marked main), and
// a recorder of what a host hears from the parameters.

#include "TobrakAudioProcessor.h"
#include "ui/TobrakAudioProcessorEditor.h"

#include <tobrak_artwork.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tobrak::test
{
/** The product's embedded images as the editor loads them on a display of scale 1 or 2, and as
    it loads them with no display marked main (none at all). */
inline juce::Image artworkAtScale1 (const char* name) { return loadImage (name, 1.0f, &resources::getNamedResource); }
inline juce::Image artworkAtScale2 (const char* name) { return loadImage (name, 2.0f, &resources::getNamedResource); }
inline juce::Image artworkWithoutMainDisplay (const char* name)
{
    return loadImage (name, std::nullopt, &resources::getNamedResource);
}

/** Every value change and gesture a host hears, in order, as "b2", "v2", "e2". */
struct HostRecorder : juce::AudioProcessorParameter::Listener
{
    explicit HostRecorder (TobrakAudioProcessor& p) : processor (p)
    {
        for (int i = 0; i < numParameters; ++i)
            processor.getParameterAt (i).addListener (this);
    }
    ~HostRecorder() override
    {
        for (int i = 0; i < numParameters; ++i)
            processor.getParameterAt (i).removeListener (this);
    }

    void parameterValueChanged (int index, float v) override
    {
        heard.push_back ("v" + std::to_string (index));
        values.push_back (v);
    }
    void parameterGestureChanged (int index, bool starting) override
    {
        heard.push_back ((starting ? "b" : "e") + std::to_string (index));
    }

    /** What was heard, joined with blanks. */
    std::string text() const
    {
        std::string joined;
        for (const auto& h : heard)
            joined += (joined.empty() ? "" : " ") + h;
        return joined;
    }

    /** No change outside a gesture of its parameter, no gesture inside another on the same
        parameter, and every gesture closed. */
    bool gesturesWellFormed() const
    {
        std::vector<int> open (numParameters, 0);
        for (const auto& h : heard)
        {
            auto& depth = open[(size_t) std::stoi (h.substr (1))];
            if ((h[0] == 'b' && depth++ != 0) || (h[0] == 'e' && depth-- != 1) || (h[0] == 'v' && depth != 1))
                return false;
        }
        return std::count (open.begin(), open.end(), 0) == numParameters;
    }

    void clear()
    {
        heard.clear();
        values.clear();
    }

    TobrakAudioProcessor& processor;
    std::vector<std::string> heard;
    std::vector<float> values;
};

/** A processor prepared at 44.1 kHz with its editor open, its images loaded at scale 1. */
struct EditorFixture : ::testing::Test
{
    static constexpr double rate = 44100.0;
    static constexpr int block = 512;

    EditorFixture()
    {
        processor.setRateAndBufferSizeDetails (rate, block);
        processor.prepareToPlay (rate, block);
        editor = std::make_unique<TobrakAudioProcessorEditor> (processor, &artworkAtScale1);
    }
    ~EditorFixture() override { editor.reset(); }

    float value (int index) const { return processor.getParameterAt (index).getValue(); }
    void set (int index, float v) { processor.getParameterAt (index).setValueNotifyingHost (v); }

    TobrakAudioProcessor processor;
    std::unique_ptr<TobrakAudioProcessorEditor> editor;
};
} // namespace tobrak::test
