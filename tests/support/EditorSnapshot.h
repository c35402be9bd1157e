#pragma once

// Editor snapshots: a product's processor and editor built in process with no host and no
// display, fed blocks of a test signal, the editor's timer ticked by hand, and the whole editor
// painted with its children into an image that a test checks and writes as a PNG into the build
// folder's screenshots/ (tools/refresh-screenshots.sh copies them into docs/screenshots/).

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace harvelin::testsupport
{
/** The folder the snapshot tests write into: the build folder's screenshots/ (the test target
    passes it as HARVELIN_SCREENSHOT_DIR), else the temporary folder. */
inline juce::File screenshotFolder()
{
#ifdef HARVELIN_SCREENSHOT_DIR
    return juce::File (HARVELIN_SCREENSHOT_DIR);
#else
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("screenshots");
#endif
}

/** A test signal: the sample of a channel at a sample index. */
using TestSignal = std::function<float (int channel, int sampleIndex)>;

/** A sine of amplitude and frequency at rate, the right channel like the left. */
inline TestSignal sineSignal (float amplitude, double frequency, double rate)
{
    return [=] (int, int n)
    {
        return amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * n / rate);
    };
}

/** Processes numSamples of signal through processor in blocks of blockSize, under the callback
    lock as a host does. sampleOffset is the signal's index of the first sample. */
inline void processSignal (juce::AudioProcessor& processor, const TestSignal& signal, int numSamples,
                           int blockSize = 512, int sampleOffset = 0)
{
    const int channels = juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int n = juce::jmin (blockSize, numSamples - start);
        block.setSize (channels, n, false, false, true);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                block.setSample (c, i, signal ? signal (c, sampleOffset + start + i) : 0.0f);
        const juce::ScopedLock lock (processor.getCallbackLock());
        processor.processBlock (block, midi);
    }
}

/** A thread that plays a host's audio thread for as long as it lives: it processes signal through
    the processor block after block (under the callback lock, as processSignal does) until it is
    destroyed. For tests of an editor's timer against the audio thread. */
class ProcessingThread
{
public:
    ProcessingThread (juce::AudioProcessor& processor, TestSignal signal, int blockSize)
        : thread ([this, &processor, signal = std::move (signal), blockSize]
                  {
                      int offset = 0;
                      while (running.load())
                      {
                          processSignal (processor, signal, blockSize, blockSize, offset);
                          offset += blockSize;
                      }
                  })
    {
    }

    ~ProcessingThread()
    {
        running.store (false);
        thread.join();
    }

private:
    std::atomic<bool> running { true };
    std::thread thread;
};

/** The whole component painted with its children at scale 1 over an opaque black ground. */
inline juce::Image paintWithChildren (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    component.paintEntireComponent (g, true);
    return image;
}

/** True when every pixel of the image has the same colour. */
inline bool isSingleColour (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const auto first = pixels.getPixelColour (0, 0);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixels.getPixelColour (x, y) != first)
                return false;
    return true;
}

/** Writes the image as <screenshotFolder()>/<name>.png; false when it could not. */
inline bool writeScreenshot (const juce::Image& image, const juce::String& name)
{
    const auto folder = screenshotFolder();
    if (! folder.createDirectory())
        return false;
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream) && (stream.flush(), ! stream.getStatus().failed());
}

/** A prepared processor with its editor, as a host holds them, with no window. */
template <typename Processor, typename Editor>
struct EditorSnapshot
{
    template <typename... Arguments>
    explicit EditorSnapshot (double rate = 48000.0, int blockSize = 512, Arguments&&... arguments)
        : processor (std::make_unique<Processor> (std::forward<Arguments> (arguments)...)), sampleRate (rate), block (blockSize)
    {
        processor->setRateAndBufferSizeDetails (rate, blockSize);
        processor->prepareToPlay (rate, blockSize);
        editor.reset (dynamic_cast<Editor*> (processor->createEditor()));
    }

    ~EditorSnapshot()
    {
        editor.reset();
        processor->releaseResources();
    }

    void feed (const TestSignal& signal, int numSamples) { processSignal (*processor, signal, numSamples, block); }
    juce::Image paint() { return paintWithChildren (*editor); }

    std::unique_ptr<Processor> processor;
    std::unique_ptr<Editor> editor;
    double sampleRate;
    int block;
};
} // namespace harvelin::testsupport
