// Host tests: the built Ostrel VST3 bundle loaded through the framework's VST3 hosting format,
// driven by a host transport that moves, stands still and jumps.
#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double rate = 44100.0;
constexpr int blockSize = 512;
constexpr int cycle = 88200; // the default four-beat cycle at 120 bpm, in samples

/** The host's transport: position in samples at 120 bpm, playing or not. */
class HostTransport : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (playing);
        info.setTimeInSamples (position);
        info.setTimeInSeconds (static_cast<double> (position) / rate);
        info.setPpqPosition (static_cast<double> (position) / rate * 2.0);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        return info;
    }

    juce::int64 position = 0;
    bool playing = false;
};

std::unique_ptr<juce::AudioPluginInstance> loadOstrel()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, OSTREL_VST3_BUNDLE);
    if (types.isEmpty())
        return nullptr;
    juce::String error;
    return format.createInstanceFromDescription (*types[0], rate, blockSize, error);
}

/** The plug-in's state with a volume envelope that is 1 over the first half of the cycle and 0
    over the second, everything else at its default; wrapped the way the framework's VST3 host
    keeps a component state. */
juce::MemoryBlock halfCycleVolumeState()
{
    juce::MemoryOutputStream blob;
    const float flat[5] = { 1.0f, 1.0f, 0.0f, 1.0f, 0.0f };
    for (int t = 0; t < 5; ++t)
        for (int i = 0; i < 736; ++i)
            blob.writeFloat (t == 0 ? (i < 368 ? 1.0f : 0.0f) : flat[t]);
    const float defaults[13] = { 0.428571f, 0.25f, 0.350667f, 0.323f, 0.265333f, 0.707667f, 0.21f,
                                 0.0f, 0.502667f, 0.0f, 0.509333f, 0.489667f, 1.0f };
    for (float v : defaults)
        blob.writeFloat (v);
    blob.writeInt (0);
    blob.writeInt (0);
    blob.writeFloat (60.0f);

    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (blob.getMemoryBlock().toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (state, hostState);
    return hostState;
}

/** Runs the instance block by block and records the RMS of the left output of each block. */
struct Session
{
    Session()
    {
        instance = loadOstrel();
        if (instance == nullptr)
            return;
        instance->setPlayHead (&transport);
        const auto state = halfCycleVolumeState();
        instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        instance->prepareToPlay (rate, blockSize);
    }

    ~Session()
    {
        if (instance != nullptr)
            instance->releaseResources();
    }

    /** One block of a 1 kHz sine at 0.5; advances the transport while it plays. Returns the RMS
        of the left output. */
    double block()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int i = 0; i < blockSize; ++i)
        {
            const auto x = 0.5f * static_cast<float> (std::sin (2.0 * pi * 1000.0 * static_cast<double> (samplesRun + i) / rate));
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
        }
        juce::MidiBuffer midi;
        instance->processBlock (buffer, midi);
        samplesRun += blockSize;
        if (transport.playing)
            transport.position += blockSize;

        double sum = 0.0;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
            {
                const float y = buffer.getSample (c, i);
                allFinite = allFinite && std::isfinite (y);
                if (c == 0)
                    sum += static_cast<double> (y) * y;
            }
        return std::sqrt (sum / blockSize);
    }

    /** Runs n blocks and returns the RMS of the last one. */
    double blocks (int n)
    {
        double last = 0.0;
        for (int i = 0; i < n; ++i)
            last = block();
        return last;
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
    HostTransport transport;
    juce::int64 samplesRun = 0;
    bool allFinite = true;
};

constexpr double loud = 0.5 / 1.41421356237; // the sine's RMS, passed at volume 1
constexpr double quiet = 0.01;
constexpr int settleBlocks = 4; // the volume smoother settles within ~500 samples

bool inFirstHalf (juce::int64 position)
{
    const auto p = ((position % cycle) + cycle) % cycle;
    return p < cycle / 2;
}
} // namespace

TEST (OstrelHostTransport, BundleLoadsWithItsIdentity)
{
    Session session;
    ASSERT_NE (session.instance, nullptr) << OSTREL_VST3_BUNDLE;
    const auto description = session.instance->getPluginDescription();
    EXPECT_EQ (description.name, juce::String ("Ostrel"));
    EXPECT_EQ (description.version, juce::String ("1.0.4"));
    EXPECT_EQ (session.instance->getLatencySamples(), 0);
}

TEST (OstrelHostTransport, MovingTransportDrivesTheEnvelopeAcrossTheCycle)
{
    Session session;
    ASSERT_NE (session.instance, nullptr);
    session.transport.playing = true;
    session.transport.position = 0;

    int checked = 0;
    while (session.transport.position < 2 * cycle)
    {
        const auto start = session.transport.position;
        const double rms = session.block();
        // Judge blocks that lie wholly inside one half, a little after its start.
        const auto inHalf = start % (cycle / 2);
        if (inHalf >= 2048 && inHalf + blockSize <= cycle / 2)
        {
            if (inFirstHalf (start))
                EXPECT_NEAR (rms, loud, 0.05 * loud) << start;
            else
                EXPECT_LT (rms, quiet) << start;
            ++checked;
        }
    }
    EXPECT_GT (checked, 300);
    EXPECT_TRUE (session.allFinite);
}

TEST (OstrelHostTransport, StoppedTransportHoldsThePlaceWhereItStopped)
{
    Session session;
    ASSERT_NE (session.instance, nullptr);

    // Stop in the second (silent) half: it stays silent, wherever the host's cursor is put.
    session.transport.playing = true;
    session.transport.position = 60000;
    session.blocks (settleBlocks);
    session.transport.playing = false;
    for (juce::int64 cursor : { 60000, 0, 20000 })
    {
        session.transport.position = cursor;
        for (int i = 0; i < 50; ++i)
            ASSERT_LT (session.block(), quiet) << cursor;
    }

    // Stop in the first (loud) half: it stays loud.
    session.transport.playing = true;
    session.transport.position = 10000;
    session.blocks (settleBlocks);
    session.transport.playing = false;
    session.transport.position = 70000;
    for (int i = 0; i < 50; ++i)
        ASSERT_NEAR (session.block(), loud, 0.05 * loud);
    EXPECT_TRUE (session.allFinite);
}

TEST (OstrelHostTransport, JumpsLandOnTheHostsPosition)
{
    Session session;
    ASSERT_NE (session.instance, nullptr);
    session.transport.playing = true;

    // Forward and back, within a cycle and across many; ten minutes in is 300 whole cycles.
    const juce::int64 jumps[] = { 10000, 50000, 100000, 44100 * 600, 5 * cycle + 50000, 7 * cycle + 1000, 20000 };
    for (const auto to : jumps)
    {
        session.transport.position = to;
        const double rms = session.blocks (settleBlocks);
        // The last block of the run starts (settleBlocks - 1) blocks after the jump.
        if (inFirstHalf (to + (settleBlocks - 1) * blockSize))
            EXPECT_NEAR (rms, loud, 0.05 * loud) << to;
        else
            EXPECT_LT (rms, quiet) << to;
    }
    EXPECT_TRUE (session.allFinite);
}

TEST (OstrelHostTransport, PreRollBeforeBarOneFollowsTheBarPosition)
{
    // Before bar one the framework's VST3 client reports sample position 0, but the quarter-note
    // position runs negative: one beat before bar one is the last quarter of the cycle (silent).
    Session session;
    ASSERT_NE (session.instance, nullptr);
    session.transport.playing = true;
    session.transport.position = -cycle / 4 - settleBlocks * blockSize;
    const double rms = session.blocks (settleBlocks);
    EXPECT_LT (rms, quiet);
    EXPECT_TRUE (session.allFinite);
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
