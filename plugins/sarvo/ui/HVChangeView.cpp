/*
 * Steps and paints the read-out; fadeStep works out where the next step would land and calls the
 * kit only when the alpha would move.
 */
#include "ui/HVChangeView.h"

#include <widgets-callback/SharedFonts.h>

namespace sarvo
{

HVChangeView::HVChangeView() { setOpaque (false); }

void HVChangeView::fadeStep()
{
    const float current = getFadeAlpha();
    // The clamp makes both ends exact: 0.96 steps to 1.0, then stays there.
    const float next = isActive ? std::min (1.0f, current + 0.08f) : std::max (0.0f, current - 0.08f);
    if (next != current)
        harvelin::callback_widgets::HVChangeView::fadeStep();
}

void HVChangeView::paint (juce::Graphics& g)
{
    g.fillAll (background());
    g.setColour (ink());
    g.drawRect (getLocalBounds(), 1);
    g.setFont (harvelin::callback_widgets::SharedFonts::controlFont (10.0f));
    g.drawText (getText(), getLocalBounds(), juce::Justification::centred, true);
}

} // namespace sarvo
