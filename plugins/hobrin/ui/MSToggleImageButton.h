#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace hobrin
{
/** A toggle button drawn with one image per state (off, on), stretched over the whole button.
    An invalid image draws nothing. */
class MSToggleImageButton : public juce::ToggleButton
{
public:
    MSToggleImageButton() = default;

    void setImages (const juce::Image& offImage, const juce::Image& onImage);
    const juce::Image& getOffImage() const noexcept { return off; }
    const juce::Image& getOnImage() const noexcept { return on; }

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Image off, on;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MSToggleImageButton)
};

} // namespace hobrin
