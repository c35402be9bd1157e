/*
 * Connects the four controls to the processor's parameters in both directions and animates the
 * spectrum. User input arrives through beginGesture, valueChanged and endGesture and goes on to
 * the host; the timer and the processor's change message bring parameter values back through
 * pullControls. The timer also runs the spectrum step, which keeps its state between ticks in the
 * two spectrum arrays and displayValues. The gesture counts tie the input calls together, and the
 * destructor uses them to close whatever is still open.
 */
#include "ui/TobrakAudioProcessorEditor.h"

#include "TobrakAudioProcessor.h"

#include <TobrakIdentity.h>
#include <tobrak_artwork.h>
#include <widgets-callback/SharedFonts.h>

#include <cmath>

namespace tobrak
{
namespace
{
namespace kit = harvelin::callback_widgets;

/** The editor font: Roboto Regular from the embedded "RobotoRegular_ttf" (the framework's
    default font when it is missing or unusable). */
juce::Font makeEditorFont()
{
    int size = 0;
    const char* data = resources::getNamedResource ("RobotoRegular_ttf", size);
    // A negative size would turn into a huge size_t, so it is limited to 0 first.
    return kit::makeEmbeddedFont (data, (size_t) std::max (0, size), 12.0f);
}

/** The largest of 1 and bins firstDisplayBin .. firstDisplayBin + numDisplayValues - 1. */
float displayMaximum (const float* spectrum) noexcept
{
    using Editor = TobrakAudioProcessorEditor;
    // Starting at 1 avoids a division by zero on silence and keeps spectra whose bins are all
    // below 1 from being blown up to full height.
    float largest = 1.0f;
    for (int k = Editor::firstDisplayBin; k < Editor::firstDisplayBin + Editor::numDisplayValues; ++k)
        largest = std::max (largest, spectrum[k]); // a NaN bin is passed over
    return largest;
}
} // namespace

TobrakAudioProcessorEditor::TobrakAudioProcessorEditor (TobrakAudioProcessor& p, ImageLoader loader)
    : juce::AudioProcessorEditor (p), processor (p)
{
    // The product's resource table, before any image loads.
    kit::setResourceLookup (&resources::getNamedResource);
    const auto load = [loader] (const char* name) { return loader != nullptr ? loader (name) : juce::Image(); };

    // A later editor is handed the first one's fonts; only the first makes them.
    const auto font = kit::SharedFonts::get() == nullptr ? makeEditorFont() : juce::Font();
    // Each editor acquires once here and releases once in its destructor; keep the two calls
    // paired.
    auto* fonts = kit::SharedFonts::acquire (font, font, font);

    shadowCanvas = load ("shadow_canvas");
    logo = load ("logo_TOBRAK");
    makerLogo = load ("harvel_logo");
    outputLabel = load ("label_output");
    title = load ("tobraken");

    bypassSwitch.setup (bypassIndex, { "btn_bypass_default", "btn_bypass_active" }, 2, this, loader);
    addAndMakeVisible (bypassSwitch);
    bypassSwitch.setValueAndRepaint (getValue (bypassIndex));

    visuals.setValues (displayValues.data(), numDisplayValues);
    // Added before the pad, so the pad lies in front of the spectrum and gets the mouse where they
    // overlap.
    addAndMakeVisible (visuals);

    pad.setup (rangeIndex, levelIndex, 22.0f, this, "btn_handle", loader);
    pad.setValueFor (rangeIndex, getValue (rangeIndex));
    pad.setValueFor (levelIndex, getValue (levelIndex));
    addAndMakeVisible (pad);

    biteSelector.setParameterIndex (biteIndex);
    biteSelector.setCallback (this);
    biteSelector.addButton ("btn_soft_default", "btn_soft_active", "btn_soft_hover", 40.0f, 15.0f, 22.0f, loader);
    biteSelector.addButton ("btn_medium_default", "btn_medium_active", "btn_medium_hover", 59.0f, 15.0f, 22.0f, loader);
    biteSelector.addButton ("btn_hard_default", "btn_hard_active", "btn_hard_hover", 42.0f, 15.0f, 22.0f, loader);
    // Needs all three buttons in place: the value is scaled by their number, so with fewer it
    // would pick the wrong one.
    biteSelector.setValueAndRepaint (getValue (biteIndex));
    addAndMakeVisible (biteSelector);

    outputKnob.setCallback (this);
    outputKnob.setParameterIndex (outputGainIndex);
    outputKnob.setImage (load ("knob_output"));
    outputKnob.setValueAndRepaint (getValue (outputGainIndex));
    addAndMakeVisible (outputKnob);

    // Calls resized, which sizes the selector from its buttons, so this must come after they have
    // been added.
    setSize (editorWidth, editorHeight);
    setOpaque (true);

    // Added after the controls so that the read-out is drawn over them.
    addAndMakeVisible (changeView);

    versionLabel.setText ("v" + juce::String (identity::version), juce::dontSendNotification);
    versionLabel.setFont (fonts->font2.withHeight (10.0f));
    versionLabel.setColour (juce::Label::textColourId, juce::Colour (0xffeeeeeeu));
    versionLabel.setJustificationType (juce::Justification::centredLeft);
    versionLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (versionLabel);

    processor.addChangeListener (this);
    // Fills the controls and the spectrum once, so the window does not wait for the first tick.
    update();
    startTimer (timerIntervalMs);
}

TobrakAudioProcessorEditor::~TobrakAudioProcessorEditor()
{
    // The timer and the change message both reach into the controls, so they are cut off before
    // anything is taken down.
    stopTimer();
    processor.removeChangeListener (this);

    // A window closed mid-drag still ends the gestures it holds, and nothing reaches the editor
    // from its controls after this.
    for (EComponent* control : { static_cast<EComponent*> (&bypassSwitch), static_cast<EComponent*> (&pad),
                                 static_cast<EComponent*> (&biteSelector), static_cast<EComponent*> (&outputKnob) })
        control->setCallback (nullptr);
    // Counts can be above 1, hence the loop; only the step that reaches 0 ends the gesture at the
    // host. endGesture ignores its source, so null will do.
    for (int i = 0; i < numParameters; ++i)
        while (openGestures[(size_t) i] > 0)
            endGesture (nullptr, i);

    kit::SharedFonts::release();
}

juce::RangedAudioParameter& TobrakAudioProcessorEditor::parameter (int index) const
{
    return processor.getParameterAt (index);
}

//==============================================================================
std::array<TobrakAudioProcessorEditor::PaintedImage, 5> TobrakAudioProcessorEditor::getPaintedImages() const
{
    const auto W = static_cast<float> (std::max (378, getWidth()));
    const auto H = static_cast<float> (std::max (250, getHeight()));
    // juce::Image is a reference-counted handle, so returning these by value copies no pixels. At
    // 480 x 336 the shadow strip starts at y 286, the top edge of the bottom panel.
    return { {
        { "shadow_canvas", shadowCanvas, { 0.0f, H - 50.0f, W, 16.0f } },
        { "logo_TOBRAK", logo, { 6.0f, 9.0f, 67.0f, 17.0f } },
        { "harvel_logo", makerLogo, { 6.0f, H - 30.0f, 40.0f, 8.0f } },
        { "label_output", outputLabel, { W - 92.0f, H - 29.0f, 47.0f, 10.0f } },
        { "tobraken", title, { W * 0.5f - 43.0f, 7.0f, 86.0f, 20.0f } },
    } };
}

void TobrakAudioProcessorEditor::paint (juce::Graphics& g)
{
    const int W = std::max (378, getWidth()), H = std::max (250, getHeight());
    // The editor is declared opaque, so this fill must cover all of it with a solid colour.
    g.fillAll (juce::Colour (0xff5c5c5cu));
    g.setColour (juce::Colour (0xff434343u));
    g.fillRect (0, H - 50, W, 50); // the bottom panel

    for (const auto& painted : getPaintedImages())
        if (painted.image.isValid())
            g.drawImage (painted.image, painted.area, juce::RectanglePlacement::stretchToFit);
}

void TobrakAudioProcessorEditor::resized()
{
    const auto W = static_cast<float> (std::max (380, getWidth()));
    const auto H = static_cast<float> (std::max (250, getHeight()));
    const auto trunc = [] (float v) { return static_cast<int> (v); };

    versionLabel.setBounds (1, trunc (H - 20.0f), 46, 10);
    bypassSwitch.setBounds (trunc (W - 31.0f), 5, 24, 24);
    outputKnob.setBounds (trunc (W - 39.0f), trunc (H - 40.0f), 32, 32);

    // The three buttons give 40 + 59 + 42 = 141 by 15 + 22 = 37, which puts the selector at (169,
    // 296) in the 480 x 336 window.
    const float selectorWidth = biteSelector.getTotalWidth(), selectorHeight = biteSelector.getMaxHeight();
    biteSelector.setBounds (trunc (W * 0.5f - selectorWidth * 0.5f), trunc (H - selectorHeight - 3.0f),
                            trunc (selectorWidth), trunc (selectorHeight));

    // 84 is the 34 pixels above the display plus the 50 of the bottom panel, so the spectrum ends
    // where the panel begins.
    visuals.setBounds (0, 34, trunc (W), trunc (H - 84.0f));
    // About two thirds of the width: 480 gives 319, and the pad starts at x 80.
    const int padWidth = trunc (W * 0.333f * 2.0f);
    pad.setBounds (trunc (W * 0.5f - static_cast<float> (padWidth) * 0.5f), 34, padWidth, trunc (H - 84.0f));
}

//==============================================================================
void TobrakAudioProcessorEditor::update()
{
    updateSpectrum();
    visuals.update();
    pullControls();
    changeView.fadeStep();
}

void TobrakAudioProcessorEditor::updateSpectrum() noexcept
{
    // The fall comes first and on every tick, with or without a new frame. Against a constant
    // target, fall and rise balance at about 0.855 of that target.
    for (auto& v : displayValues)
        v *= decayPerTick;

    // The gain is the low ring's peak on a tick with frames, the shaped ring's otherwise. Both
    // rings complete their frames on the same sample, so both are normally new on the same tick.
    auto& shapedRing = processor.getShapedRing();
    auto& lowRing = processor.getLowRing();
    float gain = shapedRing.getLatchedPeak();
    // The frame is transformed in place: fftSize samples go in and magnitudes come out, and the
    // transform needs the array's 2 * fftSize floats as working room. With no new frame the last
    // spectrum is used again.
    if (shapedRing.takeFrame (shapedSpectrum.data()))
    {
        shapedFft.performFrequencyOnlyForwardTransform (shapedSpectrum.data());
        gain = lowRing.getLatchedPeak();
        // The low ring is asked only when the shaped ring had a frame; if it has none, its
        // previous spectrum stays in the comparison.
        if (lowRing.takeFrame (lowSpectrum.data()))
            lowFft.performFrequencyOnlyForwardTransform (lowSpectrum.data());
    }

    const float maxA = displayMaximum (shapedSpectrum.data());
    const float maxB = displayMaximum (lowSpectrum.data());
    for (int j = 0; j < numDisplayValues; ++j)
    {
        const int k = j + firstDisplayBin;
        // With a gain of 0.5, a shaped bin at its maximum and a low bin at 0.4 of its own, the
        // target is 2 * 0.5 * 0.6 = 0.6. Bins where the low band is relatively stronger give 0.
        // The 0.0f must stay the first argument: std::max then also turns NaN into 0, which leaves
        // infinity for the next test.
        float target = std::max (0.0f, 2.0f * gain * (shapedSpectrum[(size_t) k] / maxA - lowSpectrum[(size_t) k] / maxB));
        if (! std::isfinite (target))
            target = 0.0f; // a broken frame never sticks in the display
        auto& shown = displayValues[(size_t) j];
        // A target below the shown value is not followed down; the decay alone lowers a point.
        if (target > shown)
            shown += (target - shown) * risePerTick;
    }
}

void TobrakAudioProcessorEditor::pullControls()
{
    updateFromCallback (pad, false);
    updateFromCallback (biteSelector, false);
    updateFromCallback (outputKnob, false);
    updateFromCallback (bypassSwitch, false);
}

// Runs only the pull, not update, so an extra message does not speed up the spectrum's fall or the
// read-out's fade.
void TobrakAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*) { pullControls(); }

//==============================================================================
void TobrakAudioProcessorEditor::valueChanged (EComponent* source, int parameterIndex, float newValue)
{
    // NaN or infinity is dropped here, before it can reach the host or its automation.
    if (! isParameterIndex (parameterIndex) || ! std::isfinite (newValue))
        return;

    auto& p = parameter (parameterIndex);
    // Inside a gesture the begin has already been sent and the end will follow, so only the value
    // goes out.
    if (openGestures[(size_t) parameterIndex] > 0)
        p.setValueNotifyingHost (newValue);
    else
    {
        p.beginChangeGesture();
        p.setValueNotifyingHost (newValue);
        p.endChangeGesture();
    }
    // Comes after the parameter is set, because the text is fetched from the processor by index
    // and not made from newValue.
    showValue (source, parameterIndex);
}

juce::String TobrakAudioProcessorEditor::getParameterName (int parameterIndex)
{
    return isParameterIndex (parameterIndex) ? juce::String (parameterTable[(size_t) parameterIndex].name) : juce::String();
}

juce::String TobrakAudioProcessorEditor::getParameterLabel (int parameterIndex) { return getParameterName (parameterIndex); }

float TobrakAudioProcessorEditor::getDefaultValue (int parameterIndex)
{
    return isParameterIndex (parameterIndex) ? defaultNormalisedValue (parameterIndex) : 0.0f;
}

float TobrakAudioProcessorEditor::getValue (int parameterIndex)
{
    return isParameterIndex (parameterIndex) ? parameter (parameterIndex).getValue() : 0.0f;
}

void TobrakAudioProcessorEditor::beginGesture (EComponent* source, int parameterIndex)
{
    if (! isParameterIndex (parameterIndex))
        return;

    // A second press on a parameter already in a gesture joins it instead of nesting one.
    if (openGestures[(size_t) parameterIndex]++ == 0)
        parameter (parameterIndex).beginChangeGesture();
    showValue (source, parameterIndex);
    changeView.isActive = true;
}

void TobrakAudioProcessorEditor::endGesture (EComponent*, int parameterIndex)
{
    // An end without a begin is ignored, so the count cannot go below 0 and the host gets no stray
    // end.
    if (! isParameterIndex (parameterIndex) || openGestures[(size_t) parameterIndex] == 0)
        return;

    // After two begins the first end only lowers the count to 1; the second reaches 0 and ends the
    // host's gesture.
    if (--openGestures[(size_t) parameterIndex] == 0)
        parameter (parameterIndex).endChangeGesture();
    changeView.isActive = false;
}

void TobrakAudioProcessorEditor::showValue (EComponent* source, int parameterIndex)
{
    if (source == nullptr || ! isParameterIndex (parameterIndex))
        return;

    // These bounds are in the editor's coordinates. They can be used for the read-out as they are
    // because the controls and the read-out are all direct children of the editor.
    const auto bounds = source->getBounds();
    const auto centreX = static_cast<float> (bounds.getWidth()) * 0.5f + static_cast<float> (bounds.getX());
    juce::String text;
    if (parameterIndex == levelIndex || parameterIndex == rangeIndex)
    {
        // Half of 134 is taken off to centre the box: a pad at x 80 and 319 wide has its centre at
        // 239.5, so the box starts at 172.
        changeView.setBounds (static_cast<int> (centreX - 67.0f), bounds.getY() - 23, 134, 16);
        text = "RANGE: " + processor.getParameterValueText (rangeIndex) + "  LEVEL: " + processor.getParameterValueText (levelIndex);
    }
    else
    {
        // For the output knob at (441, 296), 32 wide, the centre is 457 and the box lands at (436,
        // 275), ending at 478 within the 480-pixel window.
        changeView.setBounds (static_cast<int> (centreX - 21.0f), bounds.getY() - 21, 42, 16);
        text = processor.getParameterValueText (parameterIndex);
    }
    changeView.setValueText (0.5f, text, {});
}
} // namespace tobrak
