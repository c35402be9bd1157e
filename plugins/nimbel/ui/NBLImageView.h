#pragma once

#include <HVBackgroundElement.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace nimbel
{
/** An image fitted into the view keeping its proportions, centred and never enlarged (a
    double-density image shows at half its pixel size in a view of that size). The maker's
    logo; it is a picture only and takes no mouse input. */
class NBLImageView : public juce::Component
{
public:
    NBLImageView() { setInterceptsMouseClicks (false, false); }

    void setImage (juce::Image newImage)
    {
        image = std::move (newImage);
        repaint();
    }

    const juce::Image& getImage() const noexcept { return image; }

    void paint (juce::Graphics& g) override
    {
        if (image.isValid())
            g.drawImage (image, getLocalBounds().toFloat(),
                         juce::RectanglePlacement (juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize));
    }

private:
    juce::Image image;
};

/** The product logo: the image as an NBLImageView, with its caption (the version) in the
    pre-rendered background. */
class LogoView : public NBLImageView,
                 public harvelin::parameter_widgets::HVBackgroundElement
{
};
} // namespace nimbel
