#pragma once

// What a host sees of an editor's parameter changes: every value change and gesture of every
// parameter of a processor, in order, with checks that each change lies inside a gesture of its
// parameter and that no gesture nests.

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <string>
#include <vector>

namespace harvelin::testsupport
{
struct HostGestureRecorder : juce::AudioProcessorParameter::Listener
{
    explicit HostGestureRecorder (juce::AudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }
    ~HostGestureRecorder() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }
    void parameterValueChanged (int index, float v) override { events.push_back ({ 'v', index, v }); }
    void parameterGestureChanged (int index, bool starting) override { events.push_back ({ starting ? 'b' : 'e', index, 0.0f }); }

    /** The events as text, values left out: "b0 v0 v0 e0". */
    std::string shape() const
    {
        std::string text;
        for (const auto& e : events)
            text += (text.empty() ? "" : " ") + std::string (1, e.kind) + std::to_string (e.index);
        return text;
    }

    /** True when every change fell inside an open gesture of its parameter, no gesture nests and
        every gesture was closed. */
    bool everyChangeInsideAGesture() const
    {
        std::vector<int> open ((size_t) processor.getParameters().size(), 0);
        for (const auto& e : events)
        {
            if (e.index < 0 || (size_t) e.index >= open.size())
                return false;
            auto& count = open[(size_t) e.index];
            if (e.kind == 'b' && count++ > 0)
                return false;
            if (e.kind == 'e' && count-- == 0)
                return false;
            if (e.kind == 'v' && count == 0)
                return false;
        }
        return std::all_of (open.begin(), open.end(), [] (int c) { return c == 0; });
    }

    struct Event
    {
        char kind;
        int index;
        float value;
    };
    juce::AudioProcessor& processor;
    std::vector<Event> events;
};
} // namespace harvelin::testsupport
