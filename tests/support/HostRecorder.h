#pragma once

// What a host sees of an editor: every parameter change and gesture begin and end, in order, as
// a parameter listener of the processor records them. For the family rule that a host never sees
// a change outside a gesture nor two nested gestures on one parameter.

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <string>
#include <vector>

namespace harvelin::testsupport
{
/** Listens to every parameter of the processor while it lives. */
struct HostRecorder : juce::AudioProcessorParameter::Listener
{
    explicit HostRecorder (juce::AudioProcessor& p) : parameters (p.getParameters())
    {
        for (auto* parameter : parameters)
            parameter->addListener (this);
    }
    ~HostRecorder() override
    {
        for (auto* parameter : parameters)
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
        std::vector<int> open ((size_t) parameters.size(), 0);
        for (const auto& e : events)
        {
            if (e.index < 0 || e.index >= parameters.size())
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
        char kind; // 'b' begin, 'e' end, 'v' value
        int index;
        float value;
    };
    juce::Array<juce::AudioProcessorParameter*> parameters;
    std::vector<Event> events;
};
} // namespace harvelin::testsupport
