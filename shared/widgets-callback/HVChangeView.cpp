/*
 * Keeps the read-out's text and fade level, and draws the text centred in a one-pixel frame. The
 * fade has no timer of its own: it moves only as far as calls to fadeStep carry it.
 */
#include "HVChangeView.h"

#include "KitColours.h"
#include "SharedFonts.h"

namespace harvelin::callback_widgets
{

HVChangeView::HVChangeView()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
    setAlpha (0.0f);
}

void HVChangeView::setValueText (float newValue, const juce::String& newText, const juce::String& newSuffix)
{
    value = newValue;
    text = newText;
    suffix = newSuffix;
    repaint();
}

void HVChangeView::fadeStep()
{
    // The clamp acts on the last step: twelve steps reach 0.96, and a thirteenth would give 1.04.
    alpha = isActive ? std::min (1.0f, alpha + 0.08f) : std::max (0.0f, alpha - 0.08f);
    setAlpha (alpha);
}

void HVChangeView::paint (juce::Graphics& g)
{
    g.fillAll (colours::panel());
    g.setColour (colours::caption());
    g.drawRect (getLocalBounds(), 1);
    g.setFont (SharedFonts::controlFont (10.0f));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}

} // namespace harvelin::callback_widgets
