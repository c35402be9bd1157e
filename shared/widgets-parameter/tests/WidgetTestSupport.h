#pragma once

// Helpers for the controls' tests: a delegate that records what the controls report, images
// drawn in code, synthetic mouse events delivered straight to a control's handlers, and pixel
// checks on controls painted into an image.

#include <HVParameterDelegate.h>
#include <HVParameterComponent.h>

#include <ComponentTestEvents.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace harvelin::parameter_widgets::test
{
/** Records every call as one line of text ("valueChanged 3 0.25"), answers values and
    defaults from maps. */
class RecordingDelegate : public HVParameterDelegate
{
public:
    std::vector<std::string> calls;
    std::vector<float> reportedValues;
    std::vector<HVParameterComponent*> sources;
    std::map<int, float> values, defaults;

    void valueChanged (HVParameterComponent* source, int index, float value) override
    {
        record ("valueChanged", source, index);
        reportedValues.push_back (value);
    }
    void mouseEntered (HVParameterComponent* source, int index) override { record ("mouseEntered", source, index); }
    void mouseExited (HVParameterComponent* source, int index) override { record ("mouseExited", source, index); }
    void beginGesture (HVParameterComponent* source, int index) override { record ("beginGesture", source, index); }
    void endGesture (HVParameterComponent* source, int index) override { record ("endGesture", source, index); }
    float getDefaultValue (int index) override { return defaults.count (index) != 0 ? defaults[index] : 0.0f; }
    float getValue (int index) override { return values.count (index) != 0 ? values[index] : 0.0f; }

    void clear()
    {
        calls.clear();
        reportedValues.clear();
        sources.clear();
    }

private:
    void record (const char* what, HVParameterComponent* source, int index)
    {
        calls.push_back (std::string (what) + " " + std::to_string (index));
        sources.push_back (source);
    }
};

using harvelin::testsupport::doubleClickAt;
using harvelin::testsupport::dragTo;
using harvelin::testsupport::mouseEventAt;
using harvelin::testsupport::paintOnly;
using harvelin::testsupport::pressAt;
using harvelin::testsupport::releaseAt;
using harvelin::testsupport::wheel;
using harvelin::testsupport::enter;
using harvelin::testsupport::leave;

using harvelin::testsupport::alt;
using harvelin::testsupport::closeTo;
using harvelin::testsupport::solidImage;

inline juce::Colour pixel (const juce::Image& image, double x, double y)
{
    return image.getPixelAt (static_cast<int> (std::floor (x)), static_cast<int> (std::floor (y)));
}
} // namespace harvelin::parameter_widgets::test
