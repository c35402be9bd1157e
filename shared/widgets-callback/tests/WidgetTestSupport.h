#pragma once

// Helpers for the callback kit's tests: a callback that records what the controls tell it, a
// small in-memory resource table with images drawn in code, synthetic mouse events delivered
// straight to a control's handlers, and pixel checks on controls painted into an image.

#include <widgets-callback/EComponent.h>
#include <widgets-callback/EmbeddedResources.h>

#include <ComponentTestEvents.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <string>
#include <vector>

namespace harvelin::callback_widgets::test
{

/** Records every call as one line of text, and answers values, defaults and labels from maps. */
class RecordingCallback : public HVUICallback
{
public:
    std::vector<std::string> calls;
    std::vector<float> reportedValues;
    juce::Point<float> lastPressCentre;
    std::map<int, float> values, defaults;
    juce::String label = "LABEL";
    int labelRequests = 0;

    void valueChanged (EComponent*, int index, float newValue) override
    {
        calls.push_back ("valueChanged " + std::to_string (index));
        reportedValues.push_back (newValue);
    }
    void mouseEntered (EComponent*, int index) override { calls.push_back ("mouseEntered " + std::to_string (index)); }
    void mouseExited (EComponent*, int index) override { calls.push_back ("mouseExited " + std::to_string (index)); }
    void mousePressed (EComponent*, int index, juce::Point<float> centre) override
    {
        calls.push_back ("mousePressed " + std::to_string (index));
        lastPressCentre = centre;
    }
    void mouseReleased (EComponent*, int index) override { calls.push_back ("mouseReleased " + std::to_string (index)); }
    juce::String getParameterLabel (int) override
    {
        ++labelRequests;
        return label;
    }
    float getDefaultValue (int index) override { return defaults[index]; }
    float getValue (int index) override { return values[index]; }
    void beginGesture (EComponent*, int index) override { calls.push_back ("beginGesture " + std::to_string (index)); }
    void endGesture (EComponent*, int index) override { calls.push_back ("endGesture " + std::to_string (index)); }

    void clear()
    {
        calls.clear();
        reportedValues.clear();
    }
};

/** A process-wide table of resources for the tests, looked up like a product's generated one.
    Entries are never removed: the framework's image cache keys decoded images by data address. */
struct TestResources
{
    static std::map<std::string, juce::MemoryBlock>& table()
    {
        static std::map<std::string, juce::MemoryBlock> entries;
        return entries;
    }

    static std::vector<std::string>& requests()
    {
        static std::vector<std::string> names;
        return names;
    }

    static const char* lookup (const char* name, int& size)
    {
        size = 0;
        if (name == nullptr || *name == 0)
            return nullptr;
        requests().emplace_back (name);
        const auto found = table().find (name);
        if (found == table().end())
            return nullptr;
        size = static_cast<int> (found->second.getSize());
        return static_cast<const char*> (found->second.getData());
    }

    /** Adds (once) a PNG-encoded image under the name. */
    static void addImage (const std::string& name, const juce::Image& image)
    {
        if (table().count (name) != 0)
            return;
        juce::MemoryOutputStream stream;
        juce::PNGImageFormat().writeImageToStream (image, stream);
        table()[name] = stream.getMemoryBlock();
    }

    static void addBytes (const std::string& name, const void* data, size_t size)
    {
        if (table().count (name) == 0)
            table()[name] = juce::MemoryBlock (data, size);
    }
};

using harvelin::testsupport::doubleClickAt;
using harvelin::testsupport::dragTo;
using harvelin::testsupport::mouseEventAt;
using harvelin::testsupport::paintOnly;
using harvelin::testsupport::pressAt;
using harvelin::testsupport::releaseAt;
using harvelin::testsupport::wheel;

using harvelin::testsupport::alt;
using harvelin::testsupport::closeTo;
using harvelin::testsupport::solidImage;

/** The opaque colour seen when `colour` is drawn over `background`. */
inline juce::Colour over (juce::Colour background, juce::Colour colour) { return background.overlaidWith (colour); }

} // namespace harvelin::callback_widgets::test
