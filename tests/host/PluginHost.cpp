/*
 * Loads the chosen plug-in through the framework's hosting formats, redirects its process entry so
 * that the audio code runs inside the real-time bracket, and takes apart or rebuilds the state
 * blobs a host saves. The plug-in record has to be set before the first instance is created,
 * because the format manager picks its format at that moment. createInstance wraps the process
 * entry before it hands the instance out; process() then compares a shared call counter before and
 * after a block to prove that the wrapper ran. The state functions peel containers from the
 * outside in: framework XML or VST2 bank first, then the optional inner record, then the chunk.
 */
#include "PluginHost.h"

#include "RealtimeBracket.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Asks for the SDK's declarations alone; the framework's own module compiles the SDK sources, and
// a second set of definitions would clash at link time.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#if JUCE_GCC
 #pragma GCC diagnostic push
 #pragma GCC diagnostic ignored "-Wcpp"
 #pragma GCC diagnostic ignored "-Wpedantic"
#endif
#include <pluginterfaces/vst2.x/aeffectx.h>
#if JUCE_GCC
 #pragma GCC diagnostic pop
#endif

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <dlfcn.h>

namespace juce
{
// The framework's message loop step (Linux): dispatches one pending message or X event.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace harvelin::hosttest
{
namespace
{
// Built on first use, so a read before setPluginUnderTest sees the defaults: an empty path and
// VST3.
PluginUnderTest& storedPlugin()
{
    static PluginUnderTest plugin;
    return plugin;
}

// Registers a single format, chosen on the first call and kept for the life of the process.
// Changing the format in the plug-in record afterwards has no effect here, while the state
// functions would follow the new value.
juce::AudioPluginFormatManager& formatManager()
{
    static juce::AudioPluginFormatManager manager;

    if (manager.getNumFormats() == 0)
    {
        if (pluginUnderTest().format == PluginFormat::vst3)
            manager.addFormat (new juce::VST3PluginFormat());
        else
            manager.addFormat (new juce::VSTPluginFormat());
    }

    return manager;
}

// How many times the plug-in's audio callback ran inside the bracket (see process()).
std::atomic<juce::int64> bracketedCalls { 0 };

//==============================================================================
// VST2: the plug-in's process entry points, as the plug-in set them in its AEffect; the host is
// handed wrappers that call them inside the real-time bracket. All instances of one plug-in
// share these.
std::atomic<AEffectProcessProc> vst2Process { nullptr };
std::atomic<AEffectProcessDoubleProc> vst2ProcessDouble { nullptr };

// The bracket object is declared first so that it is still alive while the plug-in's code runs,
// and ends when this function returns.
void bracketedVst2Process (AEffect* effect, float** inputs, float** outputs, int numFrames)
{
    const ScopedRealtime realtime;
    ++bracketedCalls;
    vst2Process.load() (effect, inputs, outputs, numFrames);
}

void bracketedVst2ProcessDouble (AEffect* effect, double** inputs, double** outputs, int numFrames)
{
    const ScopedRealtime realtime;
    ++bracketedCalls;
    vst2ProcessDouble.load() (effect, inputs, outputs, numFrames);
}

// The comparison with our own wrapper matters when an effect is wrapped twice: storing the wrapper
// as the "original" would make it call itself without end. The original is stored before the
// wrapper is installed, so the wrapper never loads a null pointer. An entry the plug-in leaves
// null stays null.
void wrapVst2ProcessEntryPoints (AEffect* effect)
{
    if (effect->processReplacing != nullptr && effect->processReplacing != &bracketedVst2Process)
    {
        vst2Process = effect->processReplacing;
        effect->processReplacing = &bracketedVst2Process;
    }

    if (effect->processDoubleReplacing != nullptr && effect->processDoubleReplacing != &bracketedVst2ProcessDouble)
    {
        vst2ProcessDouble = effect->processDoubleReplacing;
        effect->processDoubleReplacing = &bracketedVst2ProcessDouble;
    }
}

//==============================================================================
// VST3: the framework host prepares its channel-pointer lists on the first block after every
// prepareToPlay (they grow from empty), inside processBlock but outside the plug-in. The bracket
// therefore sits around the plug-in's own IAudioProcessor::process: the plug-in's audio-processor
// interface gets a copy of its virtual table in which `process` calls the original inside the
// bracket. Only that one object's table pointer changes; the plug-in's code and data do not.
using Vst3ProcessFunction = Steinberg::tresult (PLUGIN_API*) (Steinberg::Vst::IAudioProcessor*, Steinberg::Vst::ProcessData&);

// An object's table pointer aims at the first function slot, with these two entries just before
// it. They are copied too, because run-time type lookups on the object read them through the same
// pointer.
constexpr int vst3TablePrefix = 2;          // offset to top, type information
constexpr int vst3TableSlots = 11;          // FUnknown (3) and IAudioProcessor (8)
// Counted from zero at queryInterface, which makes process the tenth function; in a hook's own
// array it sits at 2 + 9 = 11.
constexpr int vst3ProcessSlot = 9;          // queryInterface, addRef, release, setBusArrangements,
                                            // getBusArrangement, canProcessSampleSize,
                                            // getLatencySamples, setupProcessing, setProcessing, process

struct Vst3ProcessHook
{
    void* const* originalTable = nullptr;
    void* table[vst3TablePrefix + vst3TableSlots] {};
};

// One record is used for each distinct original table, not for each instance. Records are never
// freed or reused, since hooked objects point straight into them.
constexpr int maxVst3Hooks = 4;
Vst3ProcessHook vst3Hooks[maxVst3Hooks];
std::atomic<int> numVst3Hooks { 0 };

Vst3ProcessFunction originalVst3Process (Steinberg::Vst::IAudioProcessor* processor)
{
    // The hooked table sits inside one of our hook records: find the original from it.
    const auto* table = *reinterpret_cast<void* const* const*> (processor);

    for (int i = 0; i < numVst3Hooks.load(); ++i)
        if (table == vst3Hooks[i].table + vst3TablePrefix)
            return reinterpret_cast<Vst3ProcessFunction> (vst3Hooks[i].originalTable[vst3ProcessSlot]);

    return nullptr;
}

// Looks up the original before the bracket opens, so the search is not counted as the plug-in's
// work. Without a matching record the counter stays put, and process() reports a failure.
Steinberg::tresult PLUGIN_API bracketedVst3Process (Steinberg::Vst::IAudioProcessor* processor, Steinberg::Vst::ProcessData& data)
{
    const auto original = originalVst3Process (processor);

    if (original == nullptr)
        return Steinberg::kInternalError;

    const ScopedRealtime realtime;
    ++bracketedCalls;
    return original (processor, data);
}

// Returns a borrowed pointer: the reference that queryInterface added is given back at once, so
// the result must not be released by the caller or used after the component is gone.
Steinberg::Vst::IAudioProcessor* audioProcessorOf (Steinberg::Vst::IComponent* component)
{
    Steinberg::Vst::IAudioProcessor* audioProcessor = nullptr;

    if (component == nullptr
        || component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&audioProcessor)) != Steinberg::kResultOk)
        return nullptr;

    audioProcessor->release();     // the component keeps it alive
    return audioProcessor;
}

// Points the object at a patched copy of its table; returns false when no record is left, which
// makes createInstance fail. Calling it again on the same object changes nothing.
bool wrapVst3Process (Steinberg::Vst::IAudioProcessor* processor)
{
    auto** tablePointer = reinterpret_cast<void* const**> (processor);
    auto* const* table = *tablePointer;

    for (int i = 0; i < numVst3Hooks.load(); ++i)
    {
        if (table == vst3Hooks[i].table + vst3TablePrefix)
            return true;

        // Another instance of the same class arrives with the same original table, so it shares
        // the existing copy instead of taking a new record.
        if (table == vst3Hooks[i].originalTable)
        {
            *tablePointer = vst3Hooks[i].table + vst3TablePrefix;
            return true;
        }
    }

    const auto index = numVst3Hooks.load();

    if (index >= maxVst3Hooks)
        return false;

    auto& hook = vst3Hooks[index];
    hook.originalTable = table;
    // Copies 2 + 11 = 13 entries, starting two before the address the object points at, which
    // fills the hook's array exactly.
    std::copy (table - vst3TablePrefix, table + vst3TableSlots, hook.table);
    hook.table[vst3TablePrefix + vst3ProcessSlot] = reinterpret_cast<void*> (&bracketedVst3Process);
    // The count goes up after the record is complete and before the object is redirected; the
    // wrapper can therefore find its original from the first call on.
    numVst3Hooks = index + 1;
    *tablePointer = hook.table + vst3TablePrefix;
    return true;
}

// The format-specific handles of a hosted instance.
struct Handles : juce::ExtensionsVisitor
{
    void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
    void visitVSTClient (const VSTClient& client) override { effect = reinterpret_cast<AEffect*> (client.getAEffectPtr()); }

    // The framework calls the visitor that matches the instance's format, so the other pointer
    // stays null. Callers tell the formats apart by that.
    Steinberg::Vst::IComponent* component = nullptr;
    AEffect* effect = nullptr;
};

Handles handlesOf (juce::AudioPluginInstance& instance)
{
    Handles handles;
    instance.getExtensions (handles);
    return handles;
}

bool wrapAudioCallback (juce::AudioPluginInstance& instance)
{
    const auto handles = handlesOf (instance);

    if (handles.effect != nullptr)
    {
        wrapVst2ProcessEntryPoints (handles.effect);
        return true;
    }

    if (auto* processor = audioProcessorOf (handles.component))
        return wrapVst3Process (processor);

    return false;
}

template <typename Sample>
void processWithBracket (juce::AudioPluginInstance& instance, juce::AudioBuffer<Sample>& buffer)
{
    juce::MidiBuffer midi;
    const auto before = bracketedCalls.load();
    instance.processBlock (buffer, midi);

    // The framework hosts skip the plug-in only when they are not prepared; anything else means
    // the bracket has been bypassed and the check would prove nothing.
    if (bracketedCalls.load() == before)
        ADD_FAILURE() << "the plug-in's audio callback ran outside the real-time bracket (or not at all)";
}

// The framework host's state layouts (see VST3PluginFormat and VSTPluginFormat).
constexpr const char* vst3StateTag = "VST3PluginState";
constexpr const char* vst3ComponentTag = "IComponent";
// Seven 4-byte fields and the reserved block: 28 + 128 = 156. The chunk's own 4-byte length
// follows at offset 156, and its data at 160.
constexpr size_t vst2BankHeaderBytes = 156;     // 'CcnK', size, 'FBCh', version, id, version, programs, 128 reserved

// The size test comes first: with 160 bytes present, both tag comparisons and chunkAt's later read
// of the length stay inside the block.
bool isVst2ChunkBank (const juce::MemoryBlock& state)
{
    return state.getSize() >= vst2BankHeaderBytes + 4
        && std::memcmp (state.getData(), "CcnK", 4) == 0
        && std::memcmp (static_cast<const char*> (state.getData()) + 8, "FBCh", 4) == 0;
}
} // namespace

void setPluginUnderTest (PluginUnderTest plugin) { storedPlugin() = std::move (plugin); }
const PluginUnderTest& pluginUnderTest() { return storedPlugin(); }

const char* formatName (PluginFormat format)
{
    return format == PluginFormat::vst3 ? "VST3" : "VST2";
}

std::unique_ptr<juce::AudioPluginInstance> createInstance (juce::String& error, double sampleRate, int blockSize)
{
    auto& manager = formatManager();
    auto* format = manager.getFormat (0);
    const auto& path = pluginUnderTest().path;

    juce::OwnedArray<juce::PluginDescription> types;
    format->findAllTypesForFile (types, path);

    if (types.isEmpty())
    {
        error = "no " + juce::String (formatName (pluginUnderTest().format)) + " plug-in found in " + path;
        return nullptr;
    }

    auto instance = manager.createPluginInstance (*types[0], sampleRate, blockSize, error);

    // An instance that cannot be bracketed is destroyed here rather than returned, so no test runs
    // against unchecked audio code.
    if (instance != nullptr && ! wrapAudioCallback (*instance))
    {
        error = "cannot put the plug-in's audio callback inside the real-time bracket";
        return nullptr;
    }

    return instance;
}

void process (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& buffer)
{
    processWithBracket (instance, buffer);
}

void process (juce::AudioPluginInstance& instance, juce::AudioBuffer<double>& buffer)
{
    processWithBracket (instance, buffer);
}

bool processWithoutBuses (juce::AudioPluginInstance& instance, int numSamples)
{
    auto* audioProcessor = audioProcessorOf (handlesOf (instance).component);

    // A VST2 instance has no component, so it ends here with false.
    if (audioProcessor == nullptr)
        return false;

    Steinberg::Vst::ProcessData data;
    data.processMode = Steinberg::Vst::kRealtime;
    data.symbolicSampleSize = Steinberg::Vst::kSample32;
    data.numSamples = numSamples;
    data.numInputs = 0;
    data.numOutputs = 0;
    data.inputs = nullptr;
    data.outputs = nullptr;

    // Through the plug-in's (bracketed) process entry, as the framework host calls it.
    audioProcessor->process (data);
    // True means that the call was made; the plug-in's result code is not passed on.
    return true;
}

void pumpMessages (int milliseconds)
{
    // The condition never holds, so pumping runs to the deadline.
    pumpMessagesUntil ([] { return false; }, milliseconds);
}

bool pumpMessagesUntil (const std::function<bool()>& done, int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    for (;;)
    {
        // Tested before the deadline, so a time of 0 still checks the condition once, and a
        // condition met by the last message counts as success.
        if (done())
            return true;

        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return false;

        // Sleeps only when nothing was pending; a full queue is drained without pauses. One slow
        // message can carry the loop past the deadline.
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

namespace
{
// Empty when the data is not the framework's XML, has another root tag, lacks the component
// element or holds text that does not decode. The text is in the framework's own Base64 form,
// which starts with the byte count, so it has to be written with toBase64Encoding.
std::optional<juce::MemoryBlock> vst3ComponentState (const juce::MemoryBlock& hostState)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

    if (xml == nullptr || ! xml->hasTagName (vst3StateTag))
        return std::nullopt;

    if (auto* component = xml->getChildByName (vst3ComponentTag))
    {
        juce::MemoryBlock state;

        if (state.fromBase64Encoding (component->getAllSubText()))
            return state;
    }

    return std::nullopt;
}

juce::MemoryBlock withVst3ComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& componentState)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

    // Host data that cannot be parsed gives way to a fresh root holding the component state alone.
    // Otherwise the root's other children are kept.
    if (xml == nullptr)
        xml = std::make_unique<juce::XmlElement> (vst3StateTag);

    // New children are appended and lookups return the first match, so an old element left in
    // place would hide the new one.
    if (auto* old = xml->getChildByName (vst3ComponentTag))
        xml->removeChildElement (old, true);

    xml->createNewChildElement (vst3ComponentTag)->addTextElement (componentState.toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

// A VST3 component state that carries the VST2-compatible record: 'VstW', header size 8,
// version, bypass, then the bank ('CcnK', size, 'FBCh', ...) and the chunk.
constexpr size_t vstwHeaderBytes = 16;

// Needs 16 + 156 + 4 = 176 bytes before it compares a tag, which also covers the length field that
// chunkAt reads.
bool isVstwContainer (const juce::MemoryBlock& state)
{
    const auto* bytes = static_cast<const char*> (state.getData());
    return state.getSize() >= vstwHeaderBytes + vst2BankHeaderBytes + 4
        && std::memcmp (bytes, "VstW", 4) == 0
        && std::memcmp (bytes + vstwHeaderBytes, "CcnK", 4) == 0
        && std::memcmp (bytes + vstwHeaderBytes + 8, "FBCh", 4) == 0;
}

// The chunk inside a bank record that starts `offset` bytes into `state`.
std::optional<juce::MemoryBlock> chunkAt (const juce::MemoryBlock& state, size_t offset)
{
    const auto* bytes = static_cast<const unsigned char*> (state.getData());
    const auto size = (size_t) juce::ByteOrder::bigEndianInt (bytes + offset + vst2BankHeaderBytes);

    // The callers' size checks guarantee offset + 160 bytes, so the subtraction cannot wrap. For a
    // 200-byte bank at offset 0, a stored length of up to 40 is accepted and 41 gives an empty
    // result.
    if (size > state.getSize() - offset - vst2BankHeaderBytes - 4)
        return std::nullopt;

    return juce::MemoryBlock (bytes + offset + vst2BankHeaderBytes + 4, size);
}

// `state` up to the bank record at `offset`, the bank header with its sizes set for `chunk`,
// then the chunk.
juce::MemoryBlock withChunkAt (const juce::MemoryBlock& state, size_t offset, const juce::MemoryBlock& chunk)
{
    // Keeps everything up to the end of the bank header; the old length, the old chunk and
    // whatever followed them are dropped.
    juce::MemoryBlock result (state.getData(), offset + vst2BankHeaderBytes);
    auto* bytes = static_cast<char*> (result.getData());

    // The size field leaves out the tag and itself, 8 bytes in all. A 40-byte chunk gives 156 + 4
    // - 8 + 40 = 192 in a record of 200 bytes.
    const auto byteSize = juce::ByteOrder::swapIfLittleEndian ((juce::uint32) (vst2BankHeaderBytes + 4 - 8 + chunk.getSize()));
    std::memcpy (bytes + offset + 4, &byteSize, 4);

    const auto chunkSize = juce::ByteOrder::swapIfLittleEndian ((juce::uint32) chunk.getSize());
    // Appending may move the block's storage, so the header has to be patched through `bytes`
    // before this point.
    result.append (&chunkSize, 4);
    result.append (chunk.getData(), chunk.getSize());
    return result;
}
} // namespace

std::optional<juce::MemoryBlock> extractPluginState (const juce::MemoryBlock& hostState)
{
    if (pluginUnderTest().format == PluginFormat::vst3)
    {
        auto component = vst3ComponentState (hostState);

        if (component.has_value() && isVstwContainer (*component))
            return chunkAt (*component, vstwHeaderBytes);

        // Without the inner record, the component state itself is the plug-in's chunk.
        return component;
    }

    if (! isVst2ChunkBank (hostState))
        return std::nullopt;

    return chunkAt (hostState, 0);
}

juce::MemoryBlock replacePluginState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& pluginState)
{
    if (pluginUnderTest().format == PluginFormat::vst3)
    {
        const auto component = vst3ComponentState (hostState);

        if (component.has_value() && isVstwContainer (*component))
            return withVst3ComponentState (hostState, withChunkAt (*component, vstwHeaderBytes, pluginState));

        return withVst3ComponentState (hostState, pluginState);
    }

    if (isVst2ChunkBank (hostState))
        return withChunkAt (hostState, 0, pluginState);

    // With no bank to keep, starts from a zeroed header holding just the two tags that
    // isVst2ChunkBank looks for; withChunkAt then fills in both sizes, and the remaining fields
    // stay zero.
    juce::MemoryBlock header (vst2BankHeaderBytes, true);
    std::memcpy (header.getData(), "CcnK", 4);
    std::memcpy (static_cast<char*> (header.getData()) + 8, "FBCh", 4);
    return withChunkAt (header, 0, pluginState);
}

// For VST3 this also overwrites the inner VST2-compatible record, which replacePluginState would
// keep around the new chunk. For VST2 the two functions do the same.
juce::MemoryBlock replaceWholePluginPart (const juce::MemoryBlock& hostState, const juce::MemoryBlock& bytes)
{
    if (pluginUnderTest().format == PluginFormat::vst3)
        return withVst3ComponentState (hostState, bytes);

    return replacePluginState (hostState, bytes);
}

std::optional<juce::MemoryBlock> extractWholePluginPart (const juce::MemoryBlock& hostState)
{
    if (pluginUnderTest().format == PluginFormat::vst3)
        return vst3ComponentState (hostState);

    return extractPluginState (hostState);
}

// Identifiers are compared as text, so the number is written out in decimal: 0x70727374 becomes
// "1886548852".
bool isFrameworkProgramParameter (juce::AudioProcessorParameter& parameter)
{
    // The framework's VST3 client shows the programs as one parameter with the id 'prst'.
    return pluginUnderTest().format == PluginFormat::vst3
        && parameterIdentifier (parameter) == juce::String ((juce::uint32) 0x70727374);
}

juce::String parameterIdentifier (juce::AudioProcessorParameter& parameter)
{
    if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (&parameter))
        return hosted->getParameterID();

    // The index serves as identifier for parameters without an id of their own, and holds only
    // while the plug-in keeps its parameter order.
    return juce::String (parameter.getParameterIndex());
}
// A step that fails leaves its flag false, which lets callers tell "not available" from an empty
// string or a version of 0.
VendorInfo vendorInfoOf (juce::AudioPluginInstance& instance)
{
    VendorInfo info;
    const auto handles = handlesOf (instance);

    if (auto* effect = handles.effect)
    {
        info.hasVst2VendorVersion = true;
        info.vst2VendorVersion = (juce::int64) effect->dispatcher (effect, effGetVendorVersion, 0, 0, nullptr, 0.0f);
    }

    if (handles.component != nullptr)
    {
        // The bundle's module is loaded already: ask it for its factory, as a host's scanner does.
        const juce::File bundle (pluginUnderTest().path);
        // The binary is named after the bundle: Name.vst3 leads to Contents/x86_64-linux/Name.so.
        const auto binary = bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");

        // RTLD_NOLOAD yields a handle only if the module is already in the process, so no second
        // copy is loaded. The handle still adds a reference, which dlclose gives back.
        if (auto* module = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NOLOAD))
        {
            using GetFactory = Steinberg::IPluginFactory* (*)();

            if (auto getFactory = reinterpret_cast<GetFactory> (dlsym (module, "GetPluginFactory")))
            {
                if (auto* factory = getFactory())
                {
                    Steinberg::PFactoryInfo factoryInfo;

                    if (factory->getFactoryInfo (&factoryInfo) == Steinberg::kResultOk)
                    {
                        info.hasVst3FactoryInfo = true;
                        info.vst3Vendor = juce::String (factoryInfo.vendor);
                        info.vst3Url = juce::String (factoryInfo.url);
                        info.vst3Email = juce::String (factoryInfo.email);
                    }

                    // Released before dlclose, while the module holding the factory's code is
                    // still referenced here.
                    factory->release();
                }
            }

            dlclose (module);
        }
    }

    return info;
}
} // namespace harvelin::hosttest
