/*
 * Paints a small text panel marked non-opaque, so JUCE draws what lies behind it before its fill,
 * frame and centred text.
 */
#include "ui/HVChangeView.h"

#include <widgets-callback/SharedFonts.h>

namespace tobrak
{

HVChangeView::HVChangeView() { setOpaque (false); }

void HVChangeView::paint (juce::Graphics& g)
{
    g.fillAll (background());
    g.setColour (ink());
    g.drawRect (getLocalBounds(), 1);
    g.setFont (harvelin::callback_widgets::SharedFonts::controlFont (12.0f));
    g.drawText (getText(), getLocalBounds(), juce::Justification::centred, true);
}

} // namespace tobrak
