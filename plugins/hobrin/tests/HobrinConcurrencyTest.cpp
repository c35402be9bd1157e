// Instances join, leave and change group on the message thread while several audio threads
// process: built to run under ThreadSanitizer (label "tsan"), which fails it on any data race.
#include "HobrinAudioProcessor.h"

#include <ProcessorHarness.h>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace hobrin
{
namespace
{
// Four threads with two processors apiece make eight persistent instances, with one thread per
// instance, so no two audio threads process the same one.
constexpr int numAudioThreads = 4;
constexpr int processorsPerThread = 2;
constexpr int numMessageSteps = 1000;
constexpr int blockSize = 64;

// Holds atomics, so it can be neither copied nor moved; the test keeps it behind a unique_ptr,
// which also keeps its address fixed for the running thread. The processors are borrowed, and the
// list is filled before the thread starts and not changed afterwards.
struct AudioThread
{
    std::vector<HobrinAudioProcessor*> processors;
    // Counts full passes over this thread's processors, not single processBlock calls: with two
    // processors, one count stands for two blocks.
    std::atomic<long> blocks { 0 };
    std::atomic<bool> nonFiniteOutput { false };
    std::thread thread;
};

void runAudio (AudioThread& audio, const std::atomic<bool>& stop, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    while (! stop.load())
    {
        for (auto* processor : audio.processors)
        {
            // processBlock overwrites the buffer, so fresh noise between -0.5 and 0.5 goes in for
            // each processor.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, unit (random) - 0.5f);

            // Host automation arrives on the audio thread.
            if (unit (random) < 0.3f)
                processor->getParameters()[(int) (unit (random) * 2.99f)]->setValue (unit (random));
            // Parameters 0 to 2 are the crossovers and 3 to 6 the band switches. A factor just
            // under 4 keeps the index in range even for a draw of 1.0: 3.99 truncates to 3, giving
            // parameter 6.
            if (unit (random) < 0.05f)
                processor->getParameters()[3 + (int) (unit (random) * 3.99f)]->setValue (unit (random));

            processor->processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        audio.nonFiniteOutput.store (true);
        }
        audio.blocks.fetch_add (1);
    }
}

// The counters are read one after another while they move, so this is no exact snapshot. They only
// grow, so the sum is never below the true total at the start of the call.
long totalBlocks (const std::vector<std::unique_ptr<AudioThread>>& threads)
{
    long total = 0;
    for (auto& t : threads)
        total += t->blocks.load();
    return total;
}
} // namespace

TEST (HobrinConcurrency, InstancesJoinLeaveAndRegroupWhileAudioThreadsProcess)
{
    auto& pool = AudioProcessorPool::getInstance();

    std::vector<std::unique_ptr<HobrinAudioProcessor>> persistent;
    for (int i = 0; i < numAudioThreads * processorsPerThread; ++i)
    {
        persistent.push_back (std::make_unique<HobrinAudioProcessor>());
        harvelin::testsupport::prepare (*persistent.back(), 48000.0, blockSize);
    }

    std::atomic<bool> stop { false };
    std::vector<std::unique_ptr<AudioThread>> audio;
    for (int t = 0; t < numAudioThreads; ++t)
    {
        audio.push_back (std::make_unique<AudioThread>());
        for (int k = 0; k < processorsPerThread; ++k)
            audio.back()->processors.push_back (persistent[(size_t) (t * processorsPerThread + k)].get());
    }
    // std::thread copies its arguments, hence the reference wrappers. The seeds 100 to 103 give
    // each thread its own repeatable random sequence, though the interleaving still varies.
    for (int t = 0; t < numAudioThreads; ++t)
        audio[(size_t) t]->thread = std::thread (runAudio, std::ref (*audio[(size_t) t]), std::cref (stop), 100u + (unsigned) t);

    std::mt19937 random (7);
    // Gives 0 to count - 1; count must be above zero, as it is the divisor.
    auto pick = [&random] (int count) { return (int) (random() % (unsigned) count); };
    std::deque<std::unique_ptr<HobrinAudioProcessor>> transient;

    for (int step = 0; step < numMessageSteps; ++step)
    {
        // Let the audio threads move on between message-thread changes.
        const long before = totalBlocks (audio);
        // Waits for four more passes in total, on average one per thread, though a fast thread may
        // supply several of them.
        while (totalBlocks (audio) < before + numAudioThreads)
            std::this_thread::yield();

        auto& someone = *persistent[(size_t) pick ((int) persistent.size())];
        switch (step % 6)
        {
            case 0: // join
                transient.push_back (std::make_unique<HobrinAudioProcessor>());
                if (pick (2) == 0)
                    transient.back()->setGroup (pick (HobrinAudioProcessor::numEditorGroups));
                break;
            // Runs right after a join step, so the instance leaving is the one that has just
            // joined.
            case 1: // leave
                if (! transient.empty())
                    transient.pop_front();
                break;
            case 2: // change group, now and then beyond the eight
                // One time in four this picks a row from 8 to 12, otherwise one that has an editor
                // button.
                someone.setGroup (pick (4) == 0 ? 8 + pick (5) : pick (HobrinAudioProcessor::numEditorGroups));
                break;
            case 3: // restore another instance's state
            {
                // The source may be the same instance. The state carries the group too, so a
                // restore can also move the instance to another row.
                juce::MemoryBlock state;
                persistent[(size_t) pick ((int) persistent.size())]->getStateInformation (state);
                someone.setStateInformation (state.getData(), (int) state.getSize());
                break;
            }
            case 4: // what an editor does
                someone.copyCrossoversFrom (pool.getFirstInRow (someone.getGroup()));
                (void) someone.takeSpectrum();
                (void) pool.getRowMembers (someone.getGroup());
                break;
            default:
                someone.setZoom (pick (2) == 0 ? 1.0f : 1.5f);
                (void) someone.getCrossoverFrequency (pick (3));
                break;
        }
    }

    // The threads must end before the main thread processes the same instances below.
    stop.store (true);
    for (auto& t : audio)
    {
        t->thread.join();
        EXPECT_FALSE (t->nonFiniteOutput.load());
    }
    transient.clear();

    // Every instance is in exactly the row it reports, and once each has processed a block,
    // the members of each row share their crossovers.
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (auto& p : persistent)
    {
        EXPECT_EQ (pool.findRow (p.get()), p->getGroup());
        buffer.clear();
        p->processBlock (buffer, midi);
    }
    for (int row = 0; row < pool.getNumRows(); ++row)
    {
        // front() is evaluated only inside the loop over members, so an empty row is skipped
        // without touching it.
        const auto members = pool.getRowMembers (row);
        for (auto* member : members)
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ (member->getParameters()[i]->getValue(), members.front()->getParameters()[i]->getValue())
                    << "row " << row << " crossover " << i + 1;
    }

    // With all instances gathered in row 0, an empty row after the clear shows that destruction
    // takes each one out of the pool.
    for (auto& p : persistent)
        p->setGroup (0);
    persistent.clear();
    EXPECT_EQ (pool.getRowSize (0), 0);
}
} // namespace hobrin
