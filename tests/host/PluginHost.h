#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

// Loads a built plug-in exactly as a host does (the framework's VST3 or VST2 hosting format) and
// drives it the way hosts do, with the real-time bracket around every audio callback.
namespace harvelin::hosttest
{
enum class PluginFormat
{
    vst3,
    vst2
};

/** The plug-in under test: set once from the command line. */
struct PluginUnderTest
{
    juce::String path;
    PluginFormat format = PluginFormat::vst3;
    /** Names of parameters that a state restore leaves alone by design (a monitoring switch, say):
        the state cases keep them at their defaults instead of randomising them. */
    juce::StringArray unrestoredParameters;
    /** The plug-in's own bypass fades to an all-pass-filtered copy of the input by design (its band
        split summed), not to the input itself: the bypass case then checks the level, not the
        waveform. */
    bool bypassIsAllPass = false;
    /** What hosts must show for the plug-in, from the product's identity (empty: not checked):
        the maker, the version (major.minor.patch), the web address and the e-mail. */
    juce::String maker, version, webPage, email;
};

void setPluginUnderTest (PluginUnderTest);
const PluginUnderTest& pluginUnderTest();
const char* formatName (PluginFormat);

/** Creates a new instance of the plug-in under test (on the message thread); nullptr and a
    message in `error` when it cannot be loaded. */
std::unique_ptr<juce::AudioPluginInstance> createInstance (juce::String& error,
                                                           double sampleRate = 48000.0,
                                                           int blockSize = 512);

/** Calls the hosted instance's processBlock; the plug-in's own audio callback inside it runs in
    the real-time bracket.

    The bracket sits around the plug-in's process entry (VST3 IAudioProcessor::process, VST2
    processReplacing), not around the framework host's processBlock: the framework's VST3 host
    grows its channel-pointer lists on the first block after each prepareToPlay, and its VST2 host
    locks its MIDI-input lock after every block and resizes a scratch buffer when given fewer
    channels than the plug-in has. Those are the host's, not the plug-in's, and a real host does
    that work its own way. Fails the current test if the plug-in's callback did not run in the
    bracket. */
void process (juce::AudioPluginInstance&, juce::AudioBuffer<float>&);
void process (juce::AudioPluginInstance&, juce::AudioBuffer<double>&);

/** VST3 only: a process call with no buses at all, as hosts send it to flush parameter changes
    (with no samples) or while a track has no audio connected; false when the format has no such
    call. `numSamples` is at most the prepared block size. */
bool processWithoutBuses (juce::AudioPluginInstance&, int numSamples);

/** Dispatches the message thread's pending messages (and X events) for about `milliseconds`. */
void pumpMessages (int milliseconds);

/** Pumps messages until `done` returns true or `milliseconds` have passed; returns done(). */
bool pumpMessagesUntil (const std::function<bool()>& done, int milliseconds);

/** The plug-in's own chunk inside a host state: the product's data inside the framework's
    containers (the VST3 component state, and within it the VST2-compatible record where the
    plug-in writes one; the chunk of a VST2 bank). An empty optional where there is none. */
std::optional<juce::MemoryBlock> extractPluginState (const juce::MemoryBlock& hostState);

/** `hostState` with the plug-in's chunk replaced by `pluginState`, the containers around it
    kept well-formed (their sizes follow the new chunk). */
juce::MemoryBlock replacePluginState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& pluginState);

/** `hostState` with everything the host hands to the plug-in (the VST3 component state, the VST2
    chunk) replaced by `bytes`. */
juce::MemoryBlock replaceWholePluginPart (const juce::MemoryBlock& hostState, const juce::MemoryBlock& bytes);

/** Everything the host hands the plug-in (the VST3 component state, the VST2 chunk); an empty
    optional where the host state holds none. */
std::optional<juce::MemoryBlock> extractWholePluginPart (const juce::MemoryBlock& hostState);

/** True for the parameter through which the framework's VST3 client lets hosts switch programs
    (setting it replaces the other parameters' values). */
bool isFrameworkProgramParameter (juce::AudioProcessorParameter&);

/** A stable identifier of a hosted parameter (the format's parameter id). */
juce::String parameterIdentifier (juce::AudioProcessorParameter&);

/** What a host reads about the plug-in beside the framework's description: a VST2 plug-in's answer
    to the vendor-version call (effGetVendorVersion), and the vendor, web address and e-mail of a
    VST3 bundle's plug-in factory. */
struct VendorInfo
{
    bool hasVst2VendorVersion = false;
    juce::int64 vst2VendorVersion = 0;
    bool hasVst3FactoryInfo = false;
    juce::String vst3Vendor, vst3Url, vst3Email;
};

VendorInfo vendorInfoOf (juce::AudioPluginInstance&);
} // namespace harvelin::hosttest
