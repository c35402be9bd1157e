#pragma once

// What a host hears from a processor's parameters while an editor is used: every value change
// and gesture, in order, and whether any arrived while the processor's callback lock was held
// (which a host must never see: it may block on that lock).

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <future>
#include <string>
#include <vector>

namespace harvelin::testsupport
{
/** True when a thread other than this one can take the processor's callback lock now. */
inline bool anotherThreadCanEnter (juce::AudioProcessor& processor)
{
    return std::async (std::launch::async, [&processor]
    {
        if (! processor.getCallbackLock().tryEnter())
            return false;
        processor.getCallbackLock().exit();
        return true;
    }).get();
}

/** Listens to every parameter of a processor while it lives. */
class HostRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    struct Event
    {
        char kind; // 'v' a change, 'b' a gesture begins, 'e' it ends
        int index;
        float value;
    };

    explicit HostRecorder (juce::AudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }
    ~HostRecorder() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    /** The events as text, values left out: "b0 v0 e0". */
    std::string shape() const
    {
        std::string text;
        for (const auto& e : events)
            text += (text.empty() ? "" : " ") + std::string (1, e.kind) + std::to_string (e.index);
        return text;
    }

    /** True when every change fell inside an open gesture of its parameter and no gesture nests
        or is left open. */
    bool everyChangeInsideAGesture() const
    {
        std::vector<int> open ((size_t) processor.getParameters().size(), 0);
        for (const auto& e : events)
        {
            if (e.index < 0 || (size_t) e.index >= open.size())
                return false;
            auto& count = open[(size_t) e.index];
            if ((e.kind == 'b' && count++ > 0) || (e.kind == 'e' && count-- == 0) || (e.kind == 'v' && count == 0))
                return false;
        }
        return std::all_of (open.begin(), open.end(), [] (int c) { return c == 0; });
    }

    std::vector<Event> events;
    /** Set when any event came while the callback lock was held. */
    bool heardUnderLock = false;

private:
    void parameterValueChanged (int index, float v) override { record ('v', index, v); }
    void parameterGestureChanged (int index, bool starting) override { record (starting ? 'b' : 'e', index, 0.0f); }
    void record (char kind, int index, float v)
    {
        events.push_back ({ kind, index, v });
        heardUnderLock |= ! anotherThreadCanEnter (processor);
    }

    juce::AudioProcessor& processor;
};
} // namespace harvelin::testsupport
