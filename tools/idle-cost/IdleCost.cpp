// Measures what a plug-in's editor costs a host while it is open: loads a built VST3 through the
// framework's VST3 host, runs its audio in real time on a thread of its own (a 440 Hz tone while
// the transport plays, silence while it is stopped), optionally shows the editor in a window, and
// prints the process's CPU time over the measured seconds as a share of one core.
//
//     harvelin_idle_cost <bundle.vst3> editor|none playing|stopped [seconds] [tone|silence]
//
// The signal is a tone while the transport plays and silence while it is stopped, unless the
// last argument says otherwise (a host playing silence, say).
// The message loop blocks until the next event, as a host's does, so that the figure holds what
// the plug-in asks for and not a polling loop of the measuring host. The editor's cost is the
// figure with the editor minus the figure without it (tools/measure-idle-cost.sh runs the pairs).
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace juce
{
// The framework's message loop step (Linux): waits for and dispatches one message or X event.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
juce::JUCEApplicationBase* noApplication() { return nullptr; }

double cpuSeconds (int who)
{
    rusage usage {};
    getrusage (who, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
         + 1.0e-6 * (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

struct PlayHead final : juce::AudioPlayHead
{
    bool playing = false;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        return info;
    }
};

/** Feeds the instance 512-sample blocks at 48 kHz, paced to real time. */
struct AudioThread final : juce::Thread
{
    AudioThread (juce::AudioPluginInstance& pluginInstance, float toneAmplitude)
        : juce::Thread ("audio"), instance (pluginInstance), amplitude (toneAmplitude)
    {
    }

    void run() override
    {
        constexpr int blockSize = 512;
        constexpr double rate = 48000.0;
        juce::AudioBuffer<float> buffer (std::max ({ 2, instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels() }), blockSize);
        juce::MidiBuffer midi;
        double phase = 0.0;
        auto due = juce::Time::getMillisecondCounterHiRes();

        while (! threadShouldExit())
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto sample = amplitude * (float) std::sin (phase);
                phase = std::fmod (phase + juce::MathConstants<double>::twoPi * 440.0 / rate,
                                   juce::MathConstants<double>::twoPi);
                for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                    buffer.setSample (channel, i, sample);
            }

            instance.processBlock (buffer, midi);
            due += 1000.0 * blockSize / rate;

            const auto now = juce::Time::getMillisecondCounterHiRes();
            if (due > now)
                juce::Thread::sleep ((int) (due - now));
        }
    }

    juce::AudioPluginInstance& instance;
    const float amplitude;
};

void runMessagesFor (double milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf (stderr, "usage: %s <bundle.vst3> editor|none playing|stopped [seconds] [tone|silence]\n", argv[0]);
        return 2;
    }

    const juce::String bundle (argv[1]);
    const bool withEditor = juce::String (argv[2]) == "editor";
    const bool playing = juce::String (argv[3]) == "playing";
    const double seconds = argc > 4 ? juce::jmax (1.0, juce::String (argv[4]).getDoubleValue()) : 10.0;
    const bool tone = argc > 5 ? juce::String (argv[5]) == "tone" : playing;

    // With an application factory set, the framework installs its X error handlers when it opens
    // the display (no application object is ever created).
    juce::JUCEApplicationBase::createInstance = &noApplication;
    const juce::ScopedJuceInitialiser_GUI framework;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle);
    if (types.isEmpty())
    {
        std::fprintf (stderr, "%s: no VST3 plug-in found\n", bundle.toRawUTF8());
        return 1;
    }

    juce::String error;
    auto instance = format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
    if (instance == nullptr)
    {
        std::fprintf (stderr, "%s: %s\n", bundle.toRawUTF8(), error.toRawUTF8());
        return 1;
    }

    PlayHead playHead;
    playHead.playing = playing;
    instance->setPlayHead (&playHead);
    instance->prepareToPlay (48000.0, 512);

    std::unique_ptr<juce::DocumentWindow> window;
    if (withEditor)
    {
        window = std::make_unique<juce::DocumentWindow> ("idle cost", juce::Colours::black, 0);
        window->setUsingNativeTitleBar (true);
        window->setContentOwned (instance->createEditorIfNeeded(), true);
        window->setVisible (true);
    }

    AudioThread audio (*instance, tone ? 0.4f : 0.0f);
    audio.startThread (juce::Thread::Priority::highest);

    runMessagesFor (2000.0); // the editor opens and settles first
    const auto cpuBefore = cpuSeconds (RUSAGE_SELF);
    const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
    runMessagesFor (seconds * 1000.0);
    const auto cpu = cpuSeconds (RUSAGE_SELF) - cpuBefore;
    const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallBefore) / 1000.0;

    std::printf ("%s %s %s: %.2f %% of one core\n", withEditor ? "editor" : "none", playing ? "playing" : "stopped",
                 tone ? "tone" : "silence", 100.0 * cpu / wall);

    audio.stopThread (2000);
    window.reset();
    instance->releaseResources();
    return 0;
}
