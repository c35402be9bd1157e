/*
 * Checks the QDAEEffect interface through two minimal engines, each held by a base-class pointer
 * so that calls go through virtual dispatch. SwapChannels supplies the processing and property
 * overrides but leaves getName to the base, and NamedEngine adds only a name. The tests cover the
 * default name, in-place processing and the property calls.
 */
#include <widgets-legacy/QDAEEffect.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace harvelin::legacy_widgets
{
namespace
{

// The smallest engine: swaps left and right, answers the properties like the family's engines.
class SwapChannels : public QDAEEffect
{
public:
    void process (float* interleaved, int, int numFrames) override
    {
        // Left and right of frame f sit at 2f and 2f + 1, so frame 2 swaps indices 4 and 5; zero
        // frames leave the buffer untouched.
        for (int frame = 0; frame < numFrames; ++frame)
            std::swap (interleaved[2 * frame], interleaved[2 * frame + 1]);
    }

    bool getBoolProperty() override { return false; }
    float getFloatProperty() override { return 0.0f; }
    void setIntProperty (int value) override { stored = value; }
    int getIntProperty() override { return stored; }
    PropertyList getPropertyList() override { return {}; }
    std::int32_t getPropertyHandle() override { return -1; }

private:
    int stored = 0;
};

class NamedEngine : public SwapChannels
{
public:
    const char* getName() override { return "Named"; }
};

TEST (QDAEEffect, EngineWithoutOwnNameReportsUnnamedEffect)
{
    std::unique_ptr<QDAEEffect> engine = std::make_unique<SwapChannels>();
    EXPECT_STREQ (engine->getName(), "Unnamed effect");

    std::unique_ptr<QDAEEffect> named = std::make_unique<NamedEngine>();
    EXPECT_STREQ (named->getName(), "Named");
}

TEST (QDAEEffect, ProcessWorksInPlaceOnInterleavedFrames)
{
    std::array<float, 6> buffer { 1.0f, -1.0f, 2.0f, -2.0f, 3.0f, -3.0f };
    std::unique_ptr<QDAEEffect> engine = std::make_unique<SwapChannels>();
    // The size is passed in bytes, 6 floats x 4 = 24, and the last argument counts stereo frames;
    // SwapChannels uses only the frame count.
    engine->process (buffer.data(), static_cast<int> (buffer.size() * sizeof (float)), 3);
    EXPECT_EQ (buffer, (std::array<float, 6> { -1.0f, 1.0f, -2.0f, 2.0f, -3.0f, 3.0f }));
}

TEST (QDAEEffect, PropertyAccessorsReachTheEngine)
{
    std::unique_ptr<QDAEEffect> engine = std::make_unique<SwapChannels>();
    engine->setIntProperty (7);
    EXPECT_EQ (engine->getIntProperty(), 7);
    EXPECT_FALSE (engine->getBoolProperty());
    EXPECT_EQ (engine->getFloatProperty(), 0.0f);
    EXPECT_TRUE (engine->getPropertyList().empty());
    EXPECT_EQ (engine->getPropertyHandle(), -1);
}

} // namespace
} // namespace harvelin::legacy_widgets
