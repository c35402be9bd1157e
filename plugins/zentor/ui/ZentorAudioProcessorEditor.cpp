/*
 * Builds the plug-in window, ties each control to a parameter index and carries values both ways.
 * User edits arrive through the callback methods and go to gestures, which was built over the
 * processor's parameters. In the other direction, update() polls the engine's meters and every
 * parameter, and pushes on only the values that differ from what a control holds. The controls
 * array links the two: it maps a parameter index to its component, and the graph fills eight
 * entries.
 */
#include "ui/ZentorAudioProcessorEditor.h"

#include "ZentorAudioProcessor.h"

#include <SafeMediaData.h>
#include <ZentorIdentity.h>
#include <WebPage.h>
#include <widgets-legacy/EmbeddedImages.h>
#include <zentor_artwork.h>

namespace zentor
{
namespace
{
namespace kit = harvelin::legacy_widgets;

juce::Image image (const char* name) { return kit::loadImageResource (name); }

/** The editor font, made from the embedded "CanterBold_otf" once its bytes are checked; null
    (the framework's default font) when they are missing or unusable. */
juce::Typeface::Ptr makeEditorTypeface()
{
    // Filled in by the lookup below; name, size and content are all checked before the bytes reach
    // the font system.
    int size = 0;
    const char* data = resources::getNamedResource ("CanterBold_otf", size);
    if (data == nullptr || size <= 0 || ! harvelin::platform::isUsableFontData (data, (size_t) size))
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}
} // namespace

ZentorAudioProcessorEditor::ZentorAudioProcessorEditor (ZentorAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p), gestures (p.getParameters())
{
    // Registered before the first image() call below, so the widgets have a resource source when
    // images are loaded.
    kit::setResourceLookup (&resources::getNamedResource);
    setSize (editorWidth, editorHeight);
    setOpaque (true);
    // Has to exist before the addKnob calls, which hand it to every knob.
    typeface = makeEditorTypeface();
    background = image ("zentor_bg_png");

    freqSplit.setBounds (142, 101, 740, 375);
    freqSplit.setCallback (this);
    freqSplit.setMeterImages (image ("vuband_png"), image ("vuband2_png"));
    freqSplit.setLabelImages (image ("threshold_png"), image ("ratio_png"));
    for (int i = 0; i < FreqSplit::numValues; ++i)
    {
        // The graph's own value numbers are used directly as parameter indices here, so parameters
        // 0 to 7 must be the splits, thresholds and ratios in the order of its handles.
        freqSplit.setValueFor (i, parameter (i).getValue());
        controls[(size_t) i] = &freqSplit;
    }
    addAndMakeVisible (freqSplit);

    addKnob (knobs[0], inputGain, 20, 280, 100, -100.0f, 100.0f);
    addKnob (knobs[1], outputGain, 900, 280, 100, -100.0f, 100.0f);
    const int bandX[3] = { 160, 406, 660 };
    for (int band = 0; band < 3; ++band)
    {
        // Each band's three knobs are 60 pixels wide and start 71 apart, which leaves 11 between
        // them.
        const int x = bandX[band];
        // Slots 0 and 1 hold the gain knobs, so the bands fill 2 to 10; band 2 takes 8, 9 and 10.
        // Adding band to the low index requires the low, mid and high parameters to be
        // consecutive.
        addKnob (knobs[(size_t) (2 + band * 3)], lowAttack + band, x, 519, 60, 0.0f, 200.0f);
        addKnob (knobs[(size_t) (3 + band * 3)], lowRelease + band, x + 71, 519, 60, 0.0f, 200.0f);
        addKnob (knobs[(size_t) (4 + band * 3)], lowMakeup + band, x + 142, 519, 60, -100.0f, 100.0f);
    }

    addSwitch (switches[0], lookaheadOnOff, 20, 581, "lookahead_off_png", "lookahead_on_png");
    addSwitch (switches[1], limiterOnOff, 900, 581, "limiter_off_png", "limiter_on_png");
    addSwitch (switches[2], lowMuteOnOff, 150, 501, "mute_inactive_png", "mute_active_png");
    addSwitch (switches[3], midMuteOnOff, 394, 501, "mute_inactive_png", "mute_active_png");
    addSwitch (switches[4], highMuteOnOff, 646, 501, "mute_inactive_png", "mute_active_png");
    addSwitch (switches[5], lowBypass, 345, 501, "bypass_inactive_png", "bypass_active_png");
    addSwitch (switches[6], midBypass, 599, 501, "bypass_inactive_png", "bypass_active_png");
    addSwitch (switches[7], highBypass, 845, 501, "bypass_inactive_png", "bypass_active_png");

    inputMeter.setup (25, image ("master_vol_in_png"), image ("master_vol_top_png"));
    outputMeter.setup (903, image ("master_vol_in_png"), image ("master_vol_top_png"));
    addAndMakeVisible (inputMeter);
    addAndMakeVisible (outputMeter);

    // Started last, once the controls array has been filled, because update() follows its pointers
    // without testing them.
    startTimer (timerIntervalMs);
}

ZentorAudioProcessorEditor::~ZentorAudioProcessorEditor()
{
    // Stopped first, so that no tick arrives while the window is being taken apart.
    stopTimer();
    // A drag the window closes on still ends its gesture: the controls close what they opened
    // as they go, and anything left open is closed here.
    for (auto& knob : knobs)
        knob.setCallback (nullptr);
    // The destructors of the knobs and the graph run after this body. With the callback cleared
    // they no longer call into an editor that is already being destroyed.
    freqSplit.setCallback (nullptr);
    gestures.endAll();
}

juce::AudioProcessorParameter& ZentorAudioProcessorEditor::parameter (int index) const
{
    return processor.getParameterAt (index);
}

void ZentorAudioProcessorEditor::addKnob (EKnob& knob, int parameterIndex, int x, int y, int size,
                                          float textMinimum, float textMaximum)
{
    knob.setCallback (this);
    knob.setParameterIndex (parameterIndex);
    // Stored without a repaint, since the knob has not been made visible yet.
    knob.setValue (parameter (parameterIndex).getValue(), false);
    knob.setTypeface (typeface);
    knob.setTextRange (textMinimum, textMaximum);
    knob.setBounds (x, y, size, size);
    // A plain pointer to a component held elsewhere; update() and getControlFor() find the control
    // through it.
    controls[(size_t) parameterIndex] = &knob;
    addAndMakeVisible (knob);
}

void ZentorAudioProcessorEditor::addSwitch (ESwitchButton& button, int parameterIndex, int x, int y,
                                            const char* offImage, const char* onImage)
{
    button.setTopLeftPosition (x, y);
    button.setImages (image (offImage), image (onImage));
    button.setCallback (this);
    button.setParameterIndex (parameterIndex);
    button.setValue (parameter (parameterIndex).getValue(), false);
    controls[(size_t) parameterIndex] = &button;
    addAndMakeVisible (button);
}

void ZentorAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The editor is declared opaque, so every pixel must be covered even when the background image
    // failed to load.
    g.fillAll (juce::Colour (0xff2b2f32u));
    if (background.isValid())
        g.drawImageAt (background, 0, 0);
}

void ZentorAudioProcessorEditor::update()
{
    auto& engine = processor.getEngine();
    inputMeter.setLevel (engine.takeInputPeak() * meterScale);
    outputMeter.setLevel (engine.takeOutputPeak() * meterScale);

    for (int band = 0; band < 3; ++band)
    {
        const float readings[2] = { engine.takeBandLevel (band), engine.takeGainReduction (band) };
        for (int kind = 0; kind < 2; ++kind)
        {
            // Entries 0 to 2 hold the band levels and 3 to 5 the gain reductions, so the reduction
            // of band 1 is entry 4.
            float& value = held[(size_t) (kind * 3 + band)];
            const float reading = readings[kind];
            // Rises at once and otherwise falls by a fixed amount per call, stopping at 0. A
            // reading that is not finite counts as a fall.
            value = (std::isfinite (reading) && reading > value) ? reading : juce::jmax (0.0f, value - heldFallPerTick);
        }
        // Only the value passed on is capped. The held one may exceed 1, so a louder peak keeps
        // the meter full for longer.
        freqSplit.setBandLevel (band, juce::jmin (1.0f, held[(size_t) band]));
        freqSplit.setGainReduction (band, held[(size_t) (3 + band)]);
    }

    // Controls repaint only when what they show changed, so an idle editor costs next to nothing.
    for (int i = 0; i < numParameters; ++i)
    {
        const float v = parameter (i).getValue();
        auto* control = controls[(size_t) i];
        // Asking by index matters for the graph, which sits behind eight entries and must compare
        // the right one. A value the user has just set normally matches already and is not pushed
        // again.
        if (control->getValueFor (i) != v)
            control->setValueFor (i, v);
    }
}

void ZentorAudioProcessorEditor::valueChanged (EComponent*, int parameterIndex, float value)
{
    // The sender is ignored, because the index alone identifies the parameter, even for the graph
    // with its eight values.
    gestures.change (parameterIndex, value);
}

void ZentorAudioProcessorEditor::buttonClicked (EComponent*)
{
    harvelin::platform::openWebPage (juce::URL (identity::webPage));
}

float ZentorAudioProcessorEditor::getDefaultValue (int parameterIndex)
{
    // Checked here because parameter() passes the index on without a check of its own; an unknown
    // index gets 0.
    if (parameterIndex < 0 || parameterIndex >= numParameters)
        return 0.0f;
    return parameter (parameterIndex).getDefaultValue();
}

void ZentorAudioProcessorEditor::beginGesture (EComponent*, int parameterIndex) { gestures.begin (parameterIndex); }

void ZentorAudioProcessorEditor::endGesture (EComponent*, int parameterIndex) { gestures.end (parameterIndex); }

ZentorAudioProcessorEditor::EComponent* ZentorAudioProcessorEditor::getControlFor (int parameterIndex) const noexcept
{
    // Callers must expect null for an index outside the parameter range. Indices 0 to 7 all return
    // the graph.
    return parameterIndex >= 0 && parameterIndex < numParameters ? controls[(size_t) parameterIndex] : nullptr;
}
} // namespace zentor
