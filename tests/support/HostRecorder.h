#pragma once

// What a host sees of a processor's parameters while an editor is used: every change and every
// begin and end of a change gesture, in order, for the editors' gesture tests.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace harvelin::testsupport
{
/** Listens to every parameter of a processor (indices as the processor numbers them) while it
    lives and records what arrives. */
struct HostRecorder : juce::AudioProcessorParameter::Listener
{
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

    /** The values sent for one parameter, in order. */
    std::vector<float> valuesOf (int index) const
    {
        std::vector<float> sent;
        for (const auto& e : events)
            if (e.kind == 'v' && e.index == index)
                sent.push_back (e.value);
        return sent;
    }

    /** True when every change fell inside an open gesture of its parameter, no gesture nests on
        one parameter and none is left open. */
    bool everyChangeInsideAGesture() const
    {
        std::vector<int> open ((size_t) processor.getParameters().size(), 0);
        for (const auto& e : events)
        {
            if (e.index < 0 || e.index >= (int) open.size())
                return false;
            auto& count = open[(size_t) e.index];
            if ((e.kind == 'b' && count++ > 0) || (e.kind == 'e' && count-- == 0) || (e.kind == 'v' && count == 0))
                return false;
        }
        for (const auto count : open)
            if (count != 0)
                return false;
        return true;
    }

    struct Event
    {
        char kind; // 'v' change, 'b' gesture begins, 'e' gesture ends
        int index;
        float value;
    };
    juce::AudioProcessor& processor;
    std::vector<Event> events;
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
