#pragma once

// What a host hears from a processor's parameters while an editor is used: every value change
// and gesture, in order, and whether any arrived while the processor's callback lock was held
// (which a host must never see: it may block on that lock).

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

    /** The values sent for one parameter, in order. */
    std::vector<float> valuesOf (int index) const
    {
        std::vector<float> sent;
        for (const auto& e : events)
            if (e.kind == 'v' && e.index == index)
                sent.push_back (e.value);
        return sent;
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

/** A user action and the events a host must see for it (HostRecorder::shape). */
struct GestureStep
{
    const char* what;
    std::function<void()> act;
    const char* shape;
};

/** Runs each step on its own and checks that the host saw exactly the step's events, with every
    change inside a gesture. */
template <size_t numSteps>
void expectGestureSteps (HostRecorder& host, const GestureStep (&steps)[numSteps])
{
    for (const auto& step : steps)
    {
        host.events.clear();
        step.act();
        EXPECT_EQ (host.shape(), step.shape) << step.what;
        EXPECT_TRUE (host.everyChangeInsideAGesture()) << step.what;
    }
}
} // namespace harvelin::testsupport
