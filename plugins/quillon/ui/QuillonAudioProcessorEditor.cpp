/*
 * Lays out both sides of the deck and carries values between controls and processor. A moved
 * control arrives in valueChanged, which sets the parameter and then shows its text in a read-out;
 * the other way, update() polls the parameters on each timer tick and passes on the values that
 * differ. The gesture callbacks, valueChanged and the destructor share the counts in openGestures,
 * so that host begins and ends stay paired. The resource table has to be registered before any
 * font or image is loaded.
 */
#include "ui/QuillonAudioProcessorEditor.h"

#include "QuillonAudioProcessor.h"

#include <QuillonIdentity.h>
#include <dsp/VecMath.h>
#include <quillon_artwork.h>
#include <widgets-callback/KitColours.h>
#include <widgets-callback/ParameterText.h>
#include <widgets-callback/SharedFonts.h>

#include <cmath>
#include <utility>

namespace quillon
{
namespace kit = harvelin::callback_widgets;
namespace presets = harvelin::presets;

namespace
{
/** A font from a font file of the resource table, at a height. */
juce::Font embeddedFont (const char* resourceName, float height)
{
    int size = 0;
    const char* data = kit::getNamedResource (resourceName, size);
    return kit::makeEmbeddedFont (data, static_cast<std::size_t> (size), height);
}

/** Registers the resource table the editor draws from, then builds the preset bar's look: the
    preset's name in brush script, darker while the preset is saved, fainter when not. */
presets::PresetManagerStyle registerResourcesAndMakePresetStyle (kit::ResourceLookup lookup)
{
    // Must come before embeddedFont, which looks its font up in this table. As this runs in the
    // initialiser of presetController, the table is also in place for the fonts and images the
    // constructor's body loads.
    kit::setResourceLookup (lookup);
    presets::PresetManagerStyle style;
    style.fontHeight = 18.0f;
    style.font = embeddedFont ("NanumBrushScript_ttf", style.fontHeight);
    style.textColourValid = juce::Colour (0xcc000000u);
    style.textColourInvalid = juce::Colour (0x80000000u);
    style.showArrows = false;
    return style;
}

// Reads parameterTable without a range check, so the caller tests the index first, as
// readOutBounds does. Head tilt is named apart because its choice does not depend on its unit.
bool usesWideReadOut (int parameterIndex)
{
    return parameterIndex == headTiltIndex
           || juce::String (parameterTable[(size_t) parameterIndex].unit) == "dB";
}
} // namespace

QuillonAudioProcessorEditor::QuillonAudioProcessorEditor (QuillonAudioProcessor& p)
    : QuillonAudioProcessorEditor (p, &resources::getNamedResource)
{
}

QuillonAudioProcessorEditor::QuillonAudioProcessorEditor (QuillonAudioProcessor& p, ResourceLookup lookup,
                                                          std::unique_ptr<presets::PresetFileDialogues> dialogues)
    : juce::AudioProcessorEditor (p),
      processor (p),
      presetController (p.getPresetLibrary(), *this, registerResourcesAndMakePresetStyle (lookup), std::move (dialogues))
{
    // Paired with the release() in the destructor.
    kit::SharedFonts::acquire (embeddedFont ("arial_ttf", 9.0f), embeddedFont ("arial_ttf", 10.0f), embeddedFont ("arial_ttf", 11.0f));

    // The eight front controls in the order the timer keeps them in step: the image knobs, the
    // switches, the drawn knobs.
    for (auto [knob, index] : { std::pair<EComponent*, int> { &tapeQualityKnob, tapeQualityIndex },
                                { &headQualityKnob, headQualityIndex }, { &motorQualityKnob, motorQualityIndex } })
        addControl (*knob, index);
    tapeSwitch.setup ("TAPE", "NORMAL", "CHROME", "METAL", tapeIndex, this);
    noiseSwitch.setup ("NOISE", "  HIGH  ", "LOW", "OFF", noiseIndex, this);
    addControl (tapeSwitch, tapeIndex);
    addControl (noiseSwitch, noiseIndex);
    for (auto [knob, index] : { std::pair<EComponent*, int> { &mixKnob, mixIndex }, { &inputGainKnob, inputGainIndex },
                                { &outputGainKnob, outputGainIndex } })
        addControl (*knob, index);

    tapeView.loadImages();
    addAndMakeVisible (tapeView);
    leftMeter.setLabel ("OUTPUT LEFT");
    rightMeter.setLabel ("OUTPUT RIGHT");
    for (auto* meter : { &leftMeter, &rightMeter })
    {
        meter->loadImages();
        addAndMakeVisible (*meter);
    }

    settingsView.setup (this, identity::version);
    settingsView.onFlip = [this] { closeSettings(); };

    setFlipImages (flipButton, kit::loadImage ("flip"));
    flipButton.setTooltip ("Turn the deck over");
    flipButton.onClick = [this] { openSettings(); };
    addAndMakeVisible (flipButton);

    processor.addChangeListener (this);
    // The listener reports only later changes, so the current state is shown once by hand.
    presetController.showCurrentCategory();
    addAndMakeVisible (presetController.view.bar);

    // The change from an empty size runs resized() within this call, so what it lays out has to be
    // set up by now.
    setSize (editorWidth, editorHeight);
    // Added after the other front parts, so the read-out is drawn over them. It gets its bounds in
    // mousePressed, not in resized().
    addAndMakeVisible (valueView);
    startTimer (timerIntervalMs);
}

QuillonAudioProcessorEditor::~QuillonAudioProcessorEditor()
{
    // Both sources of callbacks are cut first, since update() and changeListenerCallback use
    // members; a listener left registered would leave the processor with a dangling pointer.
    stopTimer();
    processor.removeChangeListener (this);
    // A drag the window closes on still ends its gesture.
    for (int i = 0; i < numParameters; ++i)
        if (openGestures[(size_t) i] > 0)
        {
            // The host saw one begin however high the count is, so a count of 2 also sends a
            // single end.
            openGestures[(size_t) i] = 0;
            parameter (i).endChangeGesture();
        }
    kit::SharedFonts::release();
}

// Does no range check of its own; callers test the index or loop within numParameters.
juce::RangedAudioParameter& QuillonAudioProcessorEditor::parameter (int index) const { return processor.getParameterAt (index); }

// The list holds plain pointers to members of the editor and owns nothing. update() walks it in
// the order of these calls, and a control left out of it is not refreshed there.
void QuillonAudioProcessorEditor::addControl (EComponent& control, int parameterIndex)
{
    // The switches were set up with their texts already; the knobs take index and callback here.
    if (control.getCallback() == nullptr)
        control.setup (parameterIndex, this);
    addAndMakeVisible (control);
    syncedControls.push_back (&control);
    control.setValue (getValue (parameterIndex), true);
}

//==============================================================================
void QuillonAudioProcessorEditor::paint (juce::Graphics& g) { g.fillAll (kit::colours::panel()); }

namespace
{
/** Where the front panel's parts go in one of the two layouts; every control keeps its size. */
struct FrontLayout
{
    // When false, the cassette and the meters are hidden, and tape keeps its default of 0, 0.
    bool showTapeAndMeters;
    juce::Point<int> tape;                      // the cassette; the bar sits on its label
    juce::Point<int> imageKnobs[3];             // TAPE, HEAD, MOTOR QUALITY
    juce::Point<int> knobs[3];                  // INPUT, OUTPUT, MIX
    juce::Point<int> tapeSwitch, noiseSwitch, flip;
    juce::Rectangle<int> presetPanel, presetBar;
    float barFontHeight;
};

/** The full layout, centred in a window of at least 667 x 300. */
FrontLayout fullLayout (int width, int height)
{
    // Half of 667 x 300 is taken off half the window: 667 x 300 puts the origin at 0, 0, and 867 x
    // 400 puts it at 100, 50.
    const int o = static_cast<int> (juce::jmax (0.0f, static_cast<float> (width) / 2.0f - 333.5f));
    const int r = static_cast<int> (juce::jmax (0.0f, static_cast<float> (height) / 2.0f - 150.0f));
    const juce::Point<int> tape (o + 44, r + 25);
    return { true, tape,
             { { o + 3, r + 183 }, { o + 103, r + 183 }, { o + 203, r + 183 } },
             { { o + 370, r + 211 }, { o + 460, r + 211 }, { o + 550, r + 211 } },
             { o + 367, r + 135 }, { o + 510, r + 135 }, { o + 636, r + 5 },
             { o + 100, r + 3, 370, 270 }, { tape.x + 34, tape.y + 24, 154, 16 }, 18.0f };
}

/** The compact layout of a smaller window: no cassette and no meters. */
FrontLayout compactLayout (int width, int height)
{
    // The same centring for a block of 568 x 170: a window of 600 x 200 gives r = 16 and t = 15.
    // Nothing is clamped here, so a smaller window makes the origin negative.
    const int r = width / 2 - 284;
    const int t = height / 2 - 85;
    return { false, {},
             { { r, t + 52 }, { r + 90, t + 52 }, { r + 180, t + 52 } },
             { { r + 303, t + 80 }, { r + 383, t + 80 }, { r + 463, t + 80 } },
             { r + 432, t + 8 }, { r + 296, t + 8 }, { r + 544, t + 4 },
             { r + 100, t - 15, 370, 200 }, { r + 50, t + 24, 200, 25 }, 30.0f };
}
} // namespace

void QuillonAudioProcessorEditor::resized()
{
    const int w = getWidth(), h = getHeight();
    // Both sides must reach the full size: 700 x 299 still gets the compact layout.
    const auto layout = w >= editorWidth && h >= editorHeight ? fullLayout (w, h) : compactLayout (w, h);
    settingsView.setBounds (0, 0, w, h);

    for (auto* c : std::initializer_list<juce::Component*> { &tapeView, &leftMeter, &rightMeter })
        c->setVisible (layout.showTapeAndMeters);
    // The two points are opposite corners, which makes the cassette 224 x 132.
    tapeView.setBounds ({ layout.tape, layout.tape.translated (224, 132) });
    leftMeter.setBounds (layout.tape.x + 317, layout.tape.y, 138, 92);
    rightMeter.setBounds (layout.tape.x + 460, layout.tape.y, 138, 92);

    // The order must match the arrays in FrontLayout, where MIX comes last; the constructor adds
    // the mix knob first.
    const std::array<EComponent*, 3> imageKnobs { &tapeQualityKnob, &headQualityKnob, &motorQualityKnob };
    const std::array<EComponent*, 3> knobs { &inputGainKnob, &outputGainKnob, &mixKnob };
    for (size_t i = 0; i < 3; ++i)
    {
        imageKnobs[i]->setBounds (layout.imageKnobs[i].x, layout.imageKnobs[i].y, 112, 112);
        knobs[i]->setBounds (layout.knobs[i].x, layout.knobs[i].y, 84, 84);
    }
    tapeSwitch.setBounds (layout.tapeSwitch.x, layout.tapeSwitch.y, 126, 57);
    noiseSwitch.setBounds (layout.noiseSwitch.x, layout.noiseSwitch.y, 126, 57);
    flipButton.setBounds (layout.flip.x, layout.flip.y, 20, 12);
    presetController.view.setBounds (layout.presetPanel);
    // The constructor made the bar a child of the editor, so these are editor coordinates, not
    // relative to the preset panel set above.
    presetController.view.bar.setBounds (layout.presetBar);
    presetController.view.bar.setFontHeight (layout.barFontHeight);
}

void QuillonAudioProcessorEditor::mouseDown (const juce::MouseEvent&)
{
    if (showingSettings)
        closeSettings();
}

// Prepares the back panel before it counts as showing. The switch value times 10 is cut to a whole
// number, so 0.2 gives 2 and dims the noise knobs, while 0.3 gives 3 and leaves them at full
// strength.
void QuillonAudioProcessorEditor::openSettings()
{
    // The noise knobs are dimmed while the noise is off; this is decided only when the panel opens.
    const bool noiseOff = static_cast<int> (noiseSwitch.getValue() * 10.0f) == 2;
    const float alpha = noiseOff ? dimmedNoiseAlpha : 1.0f;
    settingsView.noiseGainKnob.setAlpha (alpha);
    settingsView.noiseTypeKnob.setAlpha (alpha);

    settingsView.setBounds (getLocalBounds());
    addAndMakeVisible (settingsView);
    // setBounds calls resized() only when the size changes, and the editor's own resized() has
    // usually given the panel this size already, so the layout is run by hand.
    settingsView.resized();
    // update() passes the panel by while it is closed, so its controls may hold old values until
    // this call.
    settingsView.updateControls();
    showingSettings = true;
}

void QuillonAudioProcessorEditor::closeSettings()
{
    // Only detaches the panel; it is a member and stays alive for the next opening. This matters
    // because its own onFlip leads here.
    removeChildComponent (&settingsView);
    showingSettings = false;
}

//==============================================================================
juce::MemoryBlock QuillonAudioProcessorEditor::getPresetState()
{
    juce::MemoryBlock state;
    processor.writeState (state, true);
    return state;
}

void QuillonAudioProcessorEditor::setPresetState (const void* data, int size) { processor.readState (data, size, true); }

void QuillonAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*) { presetController.showCurrentCategory(); }

//==============================================================================
void QuillonAudioProcessorEditor::valueChanged (EComponent*, int parameterIndex, float newValue)
{
    if (! isParameterIndex (parameterIndex))
        return;

    if (openGestures[(size_t) parameterIndex] > 0)
    {
        processor.setParameterNotifyingHost (parameterIndex, newValue);
    }
    else
    {
        auto& p = parameter (parameterIndex);
        p.beginChangeGesture();
        processor.setParameterNotifyingHost (parameterIndex, newValue);
        p.endChangeGesture();
    }
    // Reads the value back from the parameter instead of using newValue, so it has to follow the
    // set.
    showValueText (parameterIndex);
}

void QuillonAudioProcessorEditor::mousePressed (EComponent* source, int parameterIndex, juce::Point<float>)
{
    if (source == nullptr || ! isParameterIndex (parameterIndex))
        return;

    auto& readOut = readOutFor (parameterIndex);
    // A front control and valueView are both children of the editor, so the control's bounds place
    // the read-out without conversion.
    readOut.setBounds (readOutBounds (parameterIndex, source->getBounds()));
    showValueText (parameterIndex);
    readOut.isActive = true;
}

void QuillonAudioProcessorEditor::mouseReleased (EComponent*, int parameterIndex)
{
    if (isParameterIndex (parameterIndex))
        readOutFor (parameterIndex).isActive = false;
}

juce::String QuillonAudioProcessorEditor::getParameterLabel (int parameterIndex)
{
    if (! isParameterIndex (parameterIndex))
        return {};
    if (parameterIndex == noiseTypeIndex)
        return "WHITE / PINK";
    if (parameterIndex == noiseLevelIndex)
        return "GAIN";
    return parameterTable[(size_t) parameterIndex].name;
}

float QuillonAudioProcessorEditor::getDefaultValue (int parameterIndex)
{
    return isParameterIndex (parameterIndex) ? defaultNormalisedValue (parameterIndex) : 0.0f;
}

float QuillonAudioProcessorEditor::getValue (int parameterIndex)
{
    return isParameterIndex (parameterIndex) ? parameter (parameterIndex).getValue() : 0.0f;
}

void QuillonAudioProcessorEditor::beginGesture (EComponent*, int parameterIndex)
{
    if (! isParameterIndex (parameterIndex))
        return;
    // A press on a parameter already in a gesture joins it instead of nesting one.
    if (openGestures[(size_t) parameterIndex]++ == 0)
        parameter (parameterIndex).beginChangeGesture();
}

void QuillonAudioProcessorEditor::endGesture (EComponent*, int parameterIndex)
{
    // An end without a begin is dropped, which keeps the count from going below 0. After two
    // begins the count is 2: the first end leaves 1 and tells the host nothing, the second reaches
    // 0 and sends the end.
    if (! isParameterIndex (parameterIndex) || openGestures[(size_t) parameterIndex] == 0)
        return;
    if (--openGestures[(size_t) parameterIndex] == 0)
        parameter (parameterIndex).endChangeGesture();
}

//==============================================================================
juce::String QuillonAudioProcessorEditor::valueText (int parameterIndex, float v)
{
    if (! isParameterIndex (parameterIndex))
        return {};
    if (parameterIndex == crossbleedIndex && v < 0.01f)
        return "OFF";
    if (parameterIndex == noiseTypeIndex)
    {
        // Only the ends have names; a mix between 0.01 and 0.98 falls through to the number format
        // below.
        if (v < 0.01f)
            return "WHT";
        if (v > 0.98f)
            return "PINK";
    }
    // Without the finite test a NaN would fail both comparisons and read as NONE. For finite
    // values the sign picks the side: -0.25 gives L25%, 0.5 gives R50%.
    if (parameterIndex == headTiltIndex && std::isfinite (v))
    {
        if (v < 0.0f)
            return "L" + juce::String (juce::roundToInt (std::abs (v) * 100.0f)) + "%";
        if (v > 0.0f)
            return "R" + juce::String (juce::roundToInt (v * 100.0f)) + "%";
        return "NONE";
    }
    return kit::formatParameterValue (parameterTable[(size_t) parameterIndex], v);
}

juce::Rectangle<int> QuillonAudioProcessorEditor::readOutBounds (int parameterIndex, juce::Rectangle<int> control)
{
    // Centred over the control with its lower edge on the control's top: a control at 100, 50 and
    // 84 wide gives x = 100 + 42 - 15 = 127 and y = 36.
    juce::Rectangle<int> box (control.getX() + control.getWidth() / 2 - 15, control.getY() - 14, 30, 14);
    // Moving left by 6 and widening by 12 keeps the centre: 127 and 30 wide become 121 and 42
    // wide, both centred on 142.
    if (isParameterIndex (parameterIndex) && usesWideReadOut (parameterIndex))
        box = box.withX (box.getX() - 6).withWidth (42);
    return box;
}

kit::HVChangeView& QuillonAudioProcessorEditor::readOutFor (int parameterIndex) noexcept
{
    // Relies on the order of the indices: a front parameter numbered at or above crossbleedIndex
    // would get the back panel's read-out.
    return parameterIndex >= crossbleedIndex ? settingsView.valueView : valueView;
}

void QuillonAudioProcessorEditor::showValueText (int parameterIndex)
{
    // Two scales are in play: getValue gives the normalised value, while valueText needs it in the
    // parameter's unit. The table is read unchecked, so callers test the index first.
    const float v = getValue (parameterIndex);
    const float inUnit = parameterTable[(size_t) parameterIndex].convertFrom0to1 (v);
    readOutFor (parameterIndex).setValueText (v, valueText (parameterIndex, inUnit), "dB");
}

//==============================================================================
void QuillonAudioProcessorEditor::update()
{
    tapeView.advance (processor.isTransportPlaying());

    auto& meter = processor.getMeter();
    // getMeter sends channel 0 to the left meter and any other to the right.
    for (size_t channel = 0; channel < meter.size(); ++channel)
    {
        const float peak = meter[channel].read();
        // Peaks at or below 1e-5 read as 1e-5 (-100 dB); a reading that is no number as that floor.
        const float floored = std::isfinite (peak) ? harvelin::dsp::dbToGain (harvelin::dsp::gainToDb (peak)) : 1.0e-5f;
        getMeter ((int) channel).setLevel (floored);
    }

    // Controls repaint only when what they show changed.
    for (auto* control : syncedControls)
    {
        // The editor registers no parameter listener, so this polling is how host automation and
        // loaded presets reach the front controls.
        const float v = getValue (control->getParameterIndex());
        if (v != control->getValue())
            control->setValue (v, true);
    }
    valueView.fadeStep();

    // A closed back panel costs nothing here; openSettings brings its controls up to date.
    if (showingSettings)
    {
        settingsView.updateControls();
        settingsView.valueView.fadeStep();
    }
}

// Searches the front controls, then the back panel's, and gives null when none carries the index.
// The pointer stays owned by its panel.
QuillonAudioProcessorEditor::EComponent* QuillonAudioProcessorEditor::getControlFor (int parameterIndex) noexcept
{
    for (auto* control : syncedControls)
        if (control->getParameterIndex() == parameterIndex)
            return control;
    for (auto* control : settingsView.getControls())
        if (control->getParameterIndex() == parameterIndex)
            return control;
    return nullptr;
}
} // namespace quillon
