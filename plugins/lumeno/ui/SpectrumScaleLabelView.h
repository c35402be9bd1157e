#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumeno
{
/** The frequency scale over the spectrum: one double-density image, laid out at (6, 176) in the
    editor at half its pixel size, so that its labels stand over the analyzer's axis. It takes no
    clicks. Message thread only.
*/
class SpectrumScaleLabelView : public juce::Component
{
public:
    static constexpr int layoutX = 6, layoutY = 176;

    SpectrumScaleLabelView();
    ~SpectrumScaleLabelView() override = default;

    void setImage (juce::Image scaleImage);
    const juce::Image& getImage() const noexcept { return image; }

    /** Bounds (6, 176) and half the image's pixel size, rounded (empty without an image). */
    void layOut();

    /** The image stretched over the bounds. */
    void paint (juce::Graphics& g) override;

private:
    juce::Image image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumScaleLabelView)
};
} // namespace lumeno
