#include "ui/LumenoAudioProcessorEditor.h"

#include "LumenoAudioProcessor.h"

#include <cmath>

namespace lumeno
{
namespace
{
namespace pw = harvelin::parameter_widgets;

const juce::Colour teal { 0xff1b698c }, cream { 0xffede6d9 };
const juce::Colour faintTeal { 0x401b698c }, halfCream { 0x80ede6d9 };

/** The gain sliders' mapping of a level onto the slider (Oscillator Gain and Noise Gain are cubed):
    the level meters beside them use it so that a bar's top meets the slider at the same level. */
float gainSliderPosition (float lowest, float highest, float level)
{
    return juce::jlimit (0.0f, 1.0f, std::pow ((level - lowest) / (highest - lowest), 3.0f));
}

float levelDb (float linear, float floor)
{
    return linear <= 1e-5f || ! std::isfinite (linear) ? floor : 20.0f * std::log10 (linear);
}
} // namespace

LumenoAudioProcessorEditor::LumenoAudioProcessorEditor (LumenoAudioProcessor& p)
    : LumenoAudioProcessorEditor (p, pw::getProductDataFile (identity::dataFolderName, "appdata/Assets.hva"))
{
}

LumenoAudioProcessorEditor::LumenoAudioProcessorEditor (LumenoAudioProcessor& p, const juce::File& archiveFile,
                                                        std::unique_ptr<harvelin::presets::PresetFileDialogues> dialogues)
    : juce::AudioProcessorEditor (p),
      processor (p),
      spectrum (UIBlockFifo::capacity),
      fifoBlock ((size_t) UIBlockFifo::maxBlockLength, 0.0f)
{
    processor.addChangeListener (this);

    archive = std::make_unique<pw::HVResourceArchive> (archiveFile);
    const auto image = [this] (const char* name) { return pw::loadImageFromArchive (*archive, name); };
    const auto barFont = pw::loadFontFromArchive (*archive, "RobotoMono-Medium.ttf");
    headerFont = pw::loadFontFromArchive (*archive, "Inter-Regular.ttf");

    harvelin::presets::PresetManagerStyle style;
    style.font = barFont.withHeight (14.0f);
    style.fontHeight = 14.0f;
    style.textColourValid = juce::Colour (0xffffffff);
    style.textColourInvalid = juce::Colour (0xff804a4a);
    style.previousNormal = image ("presets/btn_presets_left_default.png");
    style.previousDown = image ("presets/btn_presets_left_down.png");
    style.previousDisabled = image ("presets/btn_presets_left_disabled.png");
    style.nextNormal = image ("presets/btn_presets_right_default.png");
    style.nextDown = image ("presets/btn_presets_right_down.png");
    style.nextDisabled = image ("presets/btn_presets_right_disabled.png");
    style.arrowSize = { 13.0f, 13.0f };
    style.showArrows = true;
    presetController = std::make_unique<PresetManagerController> (processor.getPresetLibrary(), *this, style, std::move (dialogues));

    background.fillColour = juce::Colour (panelColour);
    background.backgroundImage = image ("fond_all.png");
    presetPlate = image ("presetbg.png");

    setUpControls();

    oscillatorLevelMeter.setLevelFunction (gainSliderPosition);
    noiseLevelMeter.setLevelFunction (gainSliderPosition);

    presetController->showCurrentCategory();
    startTimer (timerIntervalMs);
    setSize (editorWidth, editorHeight);
}

LumenoAudioProcessorEditor::~LumenoAudioProcessorEditor()
{
    stopTimer();
    processor.removeChangeListener (this);

    // A window closed in the middle of a drag still ends the gesture the drag holds.
    for (auto* control : controls)
        if (auto* drag = dynamic_cast<pw::HVDragControl*> (control))
            drag->endOpenGesture();
    for (int i = 0; i < numParameters; ++i)
        while (openGestures[(size_t) i] > 0)
            endGesture (nullptr, i);

    presetController.reset();
    archive.reset();
}

void LumenoAudioProcessorEditor::setUpControl (HVParameterComponent& control, int index)
{
    const auto image = [this] (const char* name) { return pw::loadImageFromArchive (*archive, name); };

    if (auto* knob = dynamic_cast<LumenoKnob*> (&control))
        knob->setup (index, image ("Knob_top_KORREKT.png"), image ("Knobsida_enbart.png"), this);
    else if (auto* fader = dynamic_cast<LumenoSlider*> (&control))
        fader->setup (index, image ("Slidercap_med_skugga.png"),
                      image (index == noiseStereoWidthIndex ? "Slider-track_Stereo.png" : "Slider-track_AR.png"), this);
    else if (auto* slider = dynamic_cast<LumenoTriangleSlider*> (&control))
        slider->setup (index, image ("Triangel-reglage.png"), this);

    controls[(size_t) index] = &control;
    control.setValue (parameter (index).getValue(), false);
    content.addAndMakeVisible (control);
}

void LumenoAudioProcessorEditor::setUpControls()
{
    const auto image = [this] (const char* name) { return pw::loadImageFromArchive (*archive, name); };

    setUpControl (trigFrequencyKnob, trigFrequencyIndex);
    setUpControl (trigWidthKnob, trigWidthIndex);
    setUpControl (trigFloorSlider, trigFloorIndex);
    setUpControl (trigLevelSlider, trigLevelIndex);
    soloSwitch.setup (trigSoloIndex, this, image ("Solo_on.png"), image ("Solo_off.png"), {});
    controls[(size_t) trigSoloIndex] = &soloSwitch;
    soloSwitch.setValue (parameter (trigSoloIndex).getValue(), false);
    content.addAndMakeVisible (soloSwitch);
    setUpControl (oscillatorAttackSlider, oscillatorAttackIndex);
    setUpControl (oscillatorReleaseSlider, oscillatorReleaseIndex);
    setUpControl (oscillatorFrequencyKnob, oscillatorFrequencyIndex);
    setUpControl (oscillatorLowCutKnob, oscillatorLowCutIndex);
    setUpControl (pitchDropKnob, oscillatorPitchDropIndex);
    setUpControl (noiseAttackSlider, noiseAttackIndex);
    setUpControl (noiseReleaseSlider, noiseReleaseIndex);
    setUpControl (stereoWidthSlider, noiseStereoWidthIndex);
    stereoWidthSlider.setCapShadow (image ("Slidercap_med_skugga_bg.png"));

    widthMeter.setImages (image ("diod_green.png"), image ("diod_off.png"));
    widthMeter.setValue (parameter (noiseStereoWidthIndex).getValue());
    content.addAndMakeVisible (widthMeter);
    const auto mono = isMonoOutput();
    stereoWidthSlider.setDimmed (mono);
    widthMeter.setEnabled (! mono);

    setUpControl (noiseLowCutKnob, noiseLowCutIndex);
    setUpControl (noiseHighCutKnob, noiseHighCutIndex);
    content.addAndMakeVisible (oscillatorLevelMeter);
    setUpControl (oscillatorGainSlider, oscillatorGainIndex);
    content.addAndMakeVisible (noiseLevelMeter);
    setUpControl (noiseGainSlider, noiseGainIndex);
    setUpControl (outputGainKnob, outputGainIndex);

    lockButton.setImages (image ("diod_green.png"), image ("Lock_Trigger.png"), processor.getTriggerLock());
    lockButton.onClick = [this] (juce::Component*, bool locked) { processor.setTriggerLock (locked); };
    content.addAndMakeVisible (lockButton);

    spectrum.getAnalyzer().setFrequencyRange (12.45f, 20000.0f);
    spectrum.getAnalyzer().setRepaintOnlyOnChange (true);
    content.addAndMakeVisible (spectrum);
    scaleView.setImage (image ("Hertz-skala.png"));
    content.addAndMakeVisible (scaleView);
    inputHistograph.setFillColour (teal);
    triggerHistograph.setFillColour (cream);
    content.addAndMakeVisible (inputHistograph);
    content.addAndMakeVisible (triggerHistograph);
    oscillatorFilterCurve.setFrequencyRange (20.0f, 1000.0f);
    content.addAndMakeVisible (oscillatorFilterCurve);
    content.addAndMakeVisible (noiseFilterCurve);
    updateFilterCurves();
    outputMeter.setImages (image ("diod_green.png"), image ("diod_orange.png"), image ("diod_red.png"), image ("diod_off.png"));
    content.addAndMakeVisible (outputMeter);

    background.delegate = this;
    background.fillColour = juce::Colour (panelColour);

    tooltip.setTextColour (juce::Colour (0xffffffff));
    tooltip.setBoxColour (juce::Colour (0xff283c49));
    tooltip.setBorderColour (juce::Colour (0xff283c49));
    tooltip.setCornerRadius (10.0f);
    tooltip.setFont (headerFont.withHeight (12.0f));

    content.addAndMakeVisible (presetController->view.bar);
    content.addAndMakeVisible (oscilloscope);
    addAndMakeVisible (content);
}

juce::RangedAudioParameter& LumenoAudioProcessorEditor::parameter (int index) const
{
    return processor.getParameterAt (index);
}

bool LumenoAudioProcessorEditor::isMonoOutput() const
{
    return processor.getTotalNumOutputChannels() == 1;
}

//==============================================================================
void LumenoAudioProcessorEditor::resized()
{
    content.setBounds (getLocalBounds());

    struct Place
    {
        juce::Component& component;
        juce::Rectangle<int> bounds;
    };
    const Place places[] = {
        { trigFrequencyKnob, { 349, 184, 42, 42 } },     { trigWidthKnob, { 349, 256, 42, 42 } },
        { trigFloorSlider, { 328, 18, 36, 149 } },       { trigLevelSlider, { 382, 18, 36, 149 } },
        { soloSwitch, { 92, 3, 50, 26 } },               { oscillatorAttackSlider, { 405, 27, 98, 145 } },
        { oscillatorReleaseSlider, { 461, 27, 98, 145 } }, { oscillatorFrequencyKnob, { 566, 16, 42, 42 } },
        { pitchDropKnob, { 566, 88, 42, 42 } },          { oscillatorLowCutKnob, { 652, 88, 42, 42 } },
        { oscillatorGainSlider, { 816, 18, 36, 149 } },  { noiseAttackSlider, { 405, 196, 98, 145 } },
        { noiseReleaseSlider, { 461, 196, 98, 145 } },   { noiseLowCutKnob, { 652, 256, 42, 42 } },
        { noiseHighCutKnob, { 728, 256, 42, 42 } },      { stereoWidthSlider, { 537, 216, 98, 124 } },
        { noiseGainSlider, { 816, 186, 36, 149 } },      { outputGainKnob, { 968, 256, 42, 42 } },
        { widthMeter, { 542, 197, 86, 18 } },            { outputMeter, { 937, 251, 18, 73 } },
        { oscillatorLevelMeter, { 789, 34, 12, 133 } },  { noiseLevelMeter, { 789, 202, 12, 133 } },
        { lockButton, { 858, 111, 95, 18 } },            { inputHistograph, { 0, 34, 300, 116 } },
        { triggerHistograph, { 0, 34, 300, 116 } },      { spectrum, { 0, 168, 322, 167 } },
        { oscillatorFilterCurve, { 648, 2, 122, 70 } },  { noiseFilterCurve, { 648, 170, 122, 70 } },
        { oscilloscope, { 844, 0, 180, 335 } },          { presetController->view.bar, { 859, 88, 150, 20 } },
    };
    for (const auto& place : places)
        place.component.setBounds (place.bounds);
    scaleView.layOut();
    presetController->view.setBounds (getWidth() - 370, getHeight() - 300, 370, 270);

    setSoloLook (parameter (trigSoloIndex).getValue() >= 0.5f);
    renderBackground();
}

void LumenoAudioProcessorEditor::renderBackground()
{
    background.render (content, static_cast<float> (getWidth()), static_cast<float> (getHeight()));
    monoShown = isMonoOutput();
    ++backgroundRenders;
    repaint();
}

void LumenoAudioProcessorEditor::paint (juce::Graphics& g)
{
    background.draw (g, getLocalBounds().toFloat());
}

void LumenoAudioProcessorEditor::paintBackground (juce::Graphics& g, float width, float)
{
    if (presetPlate.isValid())
    {
        const auto w = static_cast<float> (presetPlate.getWidth()) / 2.0f;
        const auto h = static_cast<float> (presetPlate.getHeight()) / 2.0f;
        g.drawImage (presetPlate, { (180.0f - w) / 2.0f + 844.0f, 88.0f, w, h }, juce::RectanglePlacement::stretchToFit);
    }

    g.setFont (headerFont.withHeight (11.0f));
    g.setColour (cream);
    g.drawText (juce::String (tagline) + " V" + identity::version, juce::Rectangle<float> (width - 180.0f, 32.0f, 168.0f, 9.0f),
                juce::Justification::centredRight, true);
}

//==============================================================================
void LumenoAudioProcessorEditor::timerCallback()
{
    // 1 to 3: every control shows its parameter; the output's layout.
    pw::updateParameterComponents (*this);
    const auto solo = parameter (trigSoloIndex).getValue() >= 0.5f;
    updateMonoState();

    // 4 and 5: the spectrum at the processing rate, fed every ready block of input. Each block is
    // copied out under the fifo's reader lock and analysed after it is released.
    if (const auto rate = processor.getProcessingSampleRate(); rate > 0.0 && rate != spectrum.getAnalyzer().getSampleRate())
        spectrum.getAnalyzer().setSampleRate (rate);
    // Only the blocks ready when the tick starts: a writer that keeps up with the reader (audio
    // processed faster than real time) must not keep one tick going for ever.
    auto& fifo = processor.getUIBlockFifo();
    for (int ready = fifo.getNumReady(); ready > 0; --ready)
    {
        const auto length = fifo.pull (fifoBlock.data(), (int) fifoBlock.size());
        if (length <= 0)
            break;
        spectrum.getAnalyzer().pushSamples (fifoBlock.data(), length);
    }
    spectrum.getAnalyzer().processPendingFrames();

    // 6 to 9: the trigger band, the histories and the meters.
    spectrum.setTrigger (getRealValue (trigFrequencyIndex), getRealValue (trigWidthIndex));
    inputHistograph.setValue (processor.inputPeak.read());
    triggerHistograph.setValue (processor.triggerPeak.read());
    outputMeter.setValue (levelDb (processor.outputPowerPeak.read(), -100.0f));
    updateLevelMeter (oscillatorLevelMeter, oscillatorGainSlider);
    updateLevelMeter (noiseLevelMeter, noiseGainSlider);

    // 10 and 11: the width meter's fades; the scope (flat while the trigger is heard alone).
    if (widthMeter.isFading())
        widthMeter.repaint();
    const auto frequency = processor.getThumpOscillator().getCurrentFrequency();
    if (solo)
        oscilloscope.setValues (frequency, 0.0f, 0.0f);
    else
        oscilloscope.setValues (frequency, processor.scopePeak.read(), processor.getNoiseBurst().getLastGain());

    // 12 to 15: the lock, the width meter, the filter curves and the solo look.
    if (processor.getTriggerLock() != lockButton.getState())
        lockButton.setState (processor.getTriggerLock());
    updateWidthMeter();
    updateFilterCurves();
    if (solo != soloLook)
        setSoloLook (solo);
}

void LumenoAudioProcessorEditor::updateMonoState()
{
    const auto mono = isMonoOutput();
    widthMeter.setEnabled (! mono);
    stereoWidthSlider.setDimmed (mono);

    // The dimmed track and the faint dark LEDs are part of the background.
    if (monoShown.has_value() && *monoShown != mono)
        renderBackground();
}

void LumenoAudioProcessorEditor::updateLevelMeter (MeterView& meter, LumenoTriangleSlider& slider)
{
    const auto capHeight = slider.getCapHeight();
    const auto v = slider.getValue();
    const auto markerY = (static_cast<float> (slider.getHeight()) - capHeight) * (1.0f - v) + capHeight / 2.0f
                         - static_cast<float> (meter.getY() - slider.getY());
    meter.setMarker (markerY, v);
    const auto peak = slider.getParameterIndex() == oscillatorGainIndex ? processor.oscillatorPeak.read() : processor.noisePeak.read();
    meter.setLevel (levelDb (peak, -100.0f));
}

void LumenoAudioProcessorEditor::updateWidthMeter()
{
    const auto width = parameter (noiseStereoWidthIndex).getValue();
    if (std::abs (width - widthMeter.getValue()) > 1.1920929e-7f)
        widthMeter.setValue (width);
}

void LumenoAudioProcessorEditor::updateFilterCurves()
{
    // The oscillator curve repaints on every set; an unchanged cutoff leaves it alone.
    if (const auto cutoff = (double) getRealValue (oscillatorLowCutIndex); cutoff != oscillatorFilterCurve.getCutoff())
        oscillatorFilterCurve.setCutoff (cutoff);
    noiseFilterCurve.setCutoffs (getRealValue (noiseLowCutIndex), getRealValue (noiseHighCutIndex));
}

void LumenoAudioProcessorEditor::setSoloLook (bool solo)
{
    soloLook = solo;
    spectrum.getAnalyzer().setColour (solo ? faintTeal : teal);
    spectrum.getAnalyzer().repaint();
    inputHistograph.setFillColour (solo ? faintTeal : teal);
    oscillatorLevelMeter.setBarColour (solo ? halfCream : cream);
    noiseLevelMeter.setBarColour (solo ? halfCream : cream);
}

void LumenoAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    presetController->showCurrentCategory();
    updateWidthMeter();
    widthMeter.repaint();
    updateFilterCurves();
    setSoloLook (parameter (trigSoloIndex).getValue() >= 0.5f);
}

//==============================================================================
float LumenoAudioProcessorEditor::getRealValue (int parameterIndex) const
{
    if (! isParameterIndex (parameterIndex))
        return 0.0f;
    auto& p = parameter (parameterIndex);
    return p.convertFrom0to1 (p.getValue());
}

juce::String LumenoAudioProcessorEditor::getValueText (int parameterIndex, float normalisedValue)
{
    if (! isParameterIndex (parameterIndex) || parameterIndex == trigSoloIndex)
        return {};
    return formatRealValue (parameterIndex, realFromNormalised (parameterIndex, normalisedValue));
}

bool LumenoAudioProcessorEditor::isTooltipEnabled (int parameterIndex) const
{
    if (parameterIndex == noiseStereoWidthIndex)
        return processor.getTotalNumOutputChannels() > 1;
    return isParameterIndex (parameterIndex) && parameterIndex != trigSoloIndex;
}

int LumenoAudioProcessorEditor::getTooltipWidth (int parameterIndex)
{
    switch (parameterIndex)
    {
        case trigFrequencyIndex: case oscillatorLowCutIndex: case noiseLowCutIndex: case noiseHighCutIndex: return 16 + 54;
        case trigWidthIndex: return 16 + 86;
        case trigFloorIndex: case trigLevelIndex: case oscillatorGainIndex: case noiseGainIndex: case outputGainIndex: return 16 + 52;
        case oscillatorAttackIndex: case noiseReleaseIndex: return 16 + 48;
        case oscillatorReleaseIndex: return 16 + 51;
        case oscillatorFrequencyIndex: return 16 + 50;
        case oscillatorPitchDropIndex: case noiseStereoWidthIndex: return 16 + 35;
        case noiseAttackIndex: return 16 + 55;
        default: return 0;
    }
}

juce::Point<float> LumenoAudioProcessorEditor::getTooltipOffset (HVParameterComponent* source) const
{
    if (source == nullptr)
        return { 0.0f, -4.0f };

    switch (source->getParameterIndex())
    {
        case trigFloorIndex: case trigLevelIndex: case oscillatorGainIndex: case noiseGainIndex: return { -16.0f, 7.0f };
        case oscillatorFrequencyIndex: return { -50.0f, 9.0f };
        case oscillatorLowCutIndex: case noiseLowCutIndex: case noiseHighCutIndex: return { 0.0f, -62.0f };
        case noiseStereoWidthIndex: return { 0.0f, -26.0f };
        default: break;
    }
    return dynamic_cast<LumenoKnob*> (source) != nullptr ? juce::Point<float> (0.0f, -12.0f) : juce::Point<float> (0.0f, -4.0f);
}

void LumenoAudioProcessorEditor::valueChanged (HVParameterComponent* source, int parameterIndex, float value)
{
    if (! isParameterIndex (parameterIndex))
        return;

    tooltip.setText (getValueText (parameterIndex, value));

    // A level slider near its top pushes its tooltip left, up to 30 pixels, so that it stays
    // inside the window; only while a gesture shows the tooltip (a wheel step comes without).
    if (tooltipPlace.has_value() && dynamic_cast<LumenoTriangleSlider*> (source) != nullptr)
    {
        const auto shift = value > 0.95f ? static_cast<int> ((value - 0.95f) / 0.050000012f * 30.0f) : 0;
        tooltip.setBounds (tooltipPlace->translated (-shift, 0));
    }

    auto& p = parameter (parameterIndex);
    if (openGestures[(size_t) parameterIndex] > 0)
    {
        p.setValueNotifyingHost (value);
    }
    else
    {
        p.beginChangeGesture();
        p.setValueNotifyingHost (value);
        p.endChangeGesture();
    }

    switch (parameterIndex)
    {
        case noiseStereoWidthIndex: widthMeter.setValue (value); break;
        case oscillatorLowCutIndex:
        case noiseLowCutIndex:
        case noiseHighCutIndex: updateFilterCurves(); break;
        case trigSoloIndex: setSoloLook (value >= 0.5f); break;
        default: break;
    }
}

void LumenoAudioProcessorEditor::beginGesture (HVParameterComponent* source, int parameterIndex)
{
    if (! isParameterIndex (parameterIndex))
        return;

    if (source != nullptr && isTooltipEnabled (parameterIndex))
    {
        tooltip.showFor (source, getTooltipWidth (parameterIndex), 20, 0, 0.0f, getTooltipOffset (source),
                         juce::Justification::centred);
        tooltipPlace = tooltip.getBounds();
        tooltip.setText (getValueText (parameterIndex, source->getValue()));
    }

    // A second press on a parameter already in a gesture joins it instead of nesting one.
    if (openGestures[(size_t) parameterIndex]++ == 0)
        parameter (parameterIndex).beginChangeGesture();
}

void LumenoAudioProcessorEditor::endGesture (HVParameterComponent*, int parameterIndex)
{
    tooltip.showing = false;
    tooltipPlace.reset();

    if (! isParameterIndex (parameterIndex) || openGestures[(size_t) parameterIndex] == 0)
        return;
    if (--openGestures[(size_t) parameterIndex] == 0)
        parameter (parameterIndex).endChangeGesture();
}

float LumenoAudioProcessorEditor::getDefaultValue (int parameterIndex)
{
    return isParameterIndex (parameterIndex) ? parameter (parameterIndex).getDefaultValue() : 0.0f;
}

float LumenoAudioProcessorEditor::getValue (int parameterIndex)
{
    return isParameterIndex (parameterIndex) ? parameter (parameterIndex).getValue() : 0.0f;
}

int LumenoAudioProcessorEditor::getOpenGestures (int parameterIndex) const noexcept
{
    return isParameterIndex (parameterIndex) ? openGestures[(size_t) parameterIndex] : 0;
}

LumenoAudioProcessorEditor::HVParameterComponent* LumenoAudioProcessorEditor::getControlFor (int parameterIndex) const noexcept
{
    return isParameterIndex (parameterIndex) ? controls[(size_t) parameterIndex] : nullptr;
}

//==============================================================================
juce::MemoryBlock LumenoAudioProcessorEditor::getPresetState()
{
    juce::MemoryBlock block;
    processor.writeState (block, true);
    return block;
}

void LumenoAudioProcessorEditor::setPresetState (const void* data, int size)
{
    processor.readState (data, size, true);
}
} // namespace lumeno
