/*
 * Lays out and paints the back panel at fixed pixel positions and binds its controls to their
 * parameters. The constructor adds the children, setup gives each control its parameter index and
 * callback, and updateControls later pulls fresh values through the same list that setup uses. The
 * headings and band texts are placed from the controls' bounds, so resized decides where paint
 * puts them.
 */
#include "ui/SettingsView.h"

#include "QuillonParameters.h"

#include <widgets-callback/EmbeddedResources.h>
#include <widgets-callback/SharedFonts.h>

namespace quillon
{
namespace kit = harvelin::callback_widgets;

void setFlipImages (juce::ImageButton& button, const juce::Image& flip)
{
    const auto none = juce::Colours::transparentBlack;
    // The first flag keeps the button at the bounds resized gives it, and the other two scale the
    // image to fit them with its proportions kept. A transparent overlay colour leaves the image
    // untinted.
    button.setImages (false, true, true, flip, 1.0f, none, flip, 0.5f, none, flip, 0.5f, none);
}

SettingsView::SettingsView()
{
    setOpaque (true);
    for (auto& slider : eqSliders)
        addAndMakeVisible (slider);
    addAndMakeVisible (crossbleedKnob);
    addAndMakeVisible (noiseGainKnob);
    addAndMakeVisible (noiseTypeKnob);
    addAndMakeVisible (tapeHead);
    addAndMakeVisible (backButton);
    addAndMakeVisible (valueView);
    addAndMakeVisible (versionLabel);
    backButton.onClick = [this]
    {
        // Calling an empty std::function throws, so a click does nothing until a handler is set.
        if (onFlip)
            onFlip();
    };
}

void SettingsView::setup (kit::HVUICallback* callback, const juce::String& version)
{
    // The faders count on the four band gains having consecutive parameter indices, starting at
    // eqBand1GainIndex.
    for (int band = 0; band < 4; ++band)
        eqSliders[(size_t) band].setup (eqBand1GainIndex + band, callback);
    crossbleedKnob.setup (crossbleedIndex, callback);
    crossbleedKnob.setCaptionHidden (true);
    noiseGainKnob.setup (noiseLevelIndex, callback);
    noiseTypeKnob.setup (noiseTypeIndex, callback);
    // The three knobs sit on the panel's texture.
    for (auto* knob : std::initializer_list<juce::Component*> { &crossbleedKnob, &noiseGainKnob, &noiseTypeKnob })
        knob->setOpaque (false);
    tapeHead.setup (headTiltIndex, callback);

    noiseOverlay = kit::loadImage ("noise_overlay");
    iosLogo = kit::loadImage ("ios_logo");
    harvelLogo = kit::loadImage ("harvel_logo");
    caution = kit::loadImage ("caution");
    setFlipImages (backButton, kit::loadImage ("flip"));

    versionLabel.setText ("v" + version, juce::dontSendNotification);
    versionLabel.setFont (kit::SharedFonts::controlFont (10.0f));
    versionLabel.setJustificationType (juce::Justification::centredRight);
    // The cast picks the overload that takes 0 to 255, where 0x99 is 60 % opacity; the float
    // overload expects 0 to 1.
    versionLabel.setColour (juce::Label::textColourId, juce::Colour::fromFloatRGBA (0.25f, 0.25f, 0.24f, 1.0f).withAlpha ((juce::uint8) 0x99));
    versionLabel.setBorderSize ({});

    // The first pull of values comes last, when each control has its index and callback.
    for (auto* control : getControls())
        control->updateFromCallback (false);
}

std::array<SettingsView::EComponent*, 8> SettingsView::getControls() noexcept
{
    // The noise type comes before the noise gain here, unlike in setup. The pointers are to
    // members, so they hold as long as the view does.
    return { &crossbleedKnob, &eqSliders[0], &eqSliders[1], &eqSliders[2], &eqSliders[3], &noiseTypeKnob, &noiseGainKnob, &tapeHead };
}

void SettingsView::updateControls()
{
    // The null check lets this run before setup has bound the controls.
    for (auto* control : getControls())
        if (control->getCallback() != nullptr)
            control->updateFromCallback (false);
}

void SettingsView::resized()
{
    backButton.setBounds (636, 5, 20, 12);
    // The faders start at x = 458, 498, 538 and 578, and the last one ends at 591.
    for (int i = 0; i < 4; ++i)
        eqSliders[(size_t) i].setBounds (458 + 40 * i, 188, 13, 79);
    noiseGainKnob.setBounds (49, 198, 84, 84);
    noiseTypeKnob.setBounds (129, 198, 84, 84);
    crossbleedKnob.setBounds (75, 53, 112, 112);
    tapeHead.setBounds (450, 52, 150, 92);
    versionLabel.setBounds (getWidth() - 50, getHeight() - 14, 50, 14);
}

void SettingsView::paint (juce::Graphics& g)
{
    // The view is opaque, so paint has to cover its whole area itself; the fill does so even when
    // an image failed to load.
    g.fillAll (juce::Colour (0xffd9d9c4u));
    const auto drawInto = [&g] (const juce::Image& image, juce::Rectangle<int> area)
    {
        if (image.isValid())
            g.drawImage (image, area.toFloat());
    };
    drawInto (noiseOverlay, getLocalBounds());
    drawInto (caution, { 254, 47, 150, 98 });
    drawInto (harvelLogo, { 274, 191, 105, 21 });
    drawInto (iosLogo, { 266, 229, 116, 15 });

    // Headings, each ending two pixels above the component it names.
    g.setColour (juce::Colour (0xff40403du));
    g.setFont (kit::SharedFonts::controlFont (11.0f).withExtraKerningFactor (0.2f));
    const auto heading = [&g] (const char* text, juce::Rectangle<int> span, int bottom)
    {
        // The text box is 26 high and ends two pixels above bottom: for the tape head at y = 52 it
        // runs from 24 to 50.
        g.drawText (text, span.getX(), bottom - 2 - 26, span.getWidth(), 26, juce::Justification::centred, false);
    };
    const auto head = tapeHead.getBounds();
    const auto bleed = crossbleedKnob.getBounds();
    const int eqTop = eqSliders[0].getY();
    heading ("TAPE HEAD", head, head.getY());
    // The EQ heading borrows the tape head's span, 450 to 600, whose middle is that of the four
    // faders to within a pixel.
    heading ("EQ", head, eqTop);
    // The tape head's top is used here, not the knob's own, which is one pixel lower, so that
    // BLEED and TAPE HEAD share a line.
    heading ("BLEED", bleed, head.getY());
    heading ("NOISE", bleed, eqTop);

    g.setColour (juce::Colour (0x99000000u));
    g.setFont (kit::SharedFonts::controlFont (10.0f));
    g.drawText ("TILT", head.getX(), head.getBottom() - 14, head.getWidth(), 11, juce::Justification::centred, false);
    for (size_t band = 0; band < eqSliders.size(); ++band)
    {
        const auto slider = eqSliders[band].getBounds();
        // A text is 32 wide and the faders are 40 apart, which leaves 8 pixels between
        // neighbouring texts.
        g.drawText (juce::String (juce::roundToInt (bandFrequencies[band])) + "Hz", slider.getCentreX() - 16, slider.getBottom() + 2, 32, 10,
                    juce::Justification::centred, false);
    }
}
} // namespace quillon
