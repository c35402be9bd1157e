/*
 * Joins the controls, the processor and the preset bar. Control events come in through the
 * callback methods and go to the host's parameters; the timer brings values back by asking
 * getValue for each entry of controlList. updateLink switches a knob's linked state, and getValue
 * then supplies the value to show. Order matters at both ends: the resource lookup is registered
 * before images and fonts load, and the controls lose their callbacks before the destructor closes
 * open gestures.
 */
#include "ui/SarvoAudioProcessorEditor.h"

#include "SarvoAudioProcessor.h"

#include <sarvo_artwork.h>
#include <widgets-callback/EmbeddedResources.h>
#include <widgets-callback/ParameterText.h>
#include <widgets-callback/SharedFonts.h>

#include <cmath>

namespace sarvo
{
namespace
{
namespace kit = harvelin::callback_widgets;

/** Registers the resource table the editor's images and fonts come from. Called before any
    member loads an image (the wave screen and the meters load theirs as they are built). */
SarvoAudioProcessor& registerResources (SarvoAudioProcessor& processor, kit::ResourceLookup lookup)
{
    // Handing the processor back lets this call sit in the base class's constructor argument,
    // which C++ evaluates before it initialises the members.
    kit::setResourceLookup (lookup);
    return processor;
}

juce::Font editorFont (float height)
{
    int size = 0;
    const char* data = kit::getNamedResource ("PT_Mono_ttf", size);
    // A missing font passes null with length 0, whatever the lookup left in size.
    return kit::makeEmbeddedFont (data, data != nullptr ? static_cast<size_t> (size) : 0, height);
}

/** The preset bar's look: cream PT Mono on the dark bar, dimmed for an unsaved state; no arrows. */
harvelin::presets::PresetManagerStyle presetStyle()
{
    harvelin::presets::PresetManagerStyle style;
    style.font = editorFont (14.0f);
    style.fontHeight = 14.0f;
    style.textColourValid = juce::Colour (0xffe5d4c0u);
    // The same cream with alpha 0x7d, about 49 percent.
    style.textColourInvalid = juce::Colour (0x7de5d4c0u);
    style.arrowSize = { 0.0f, 0.0f };
    style.showArrows = false;
    return style;
}

/** The width of the read-out for a row's unit. */
int readoutWidth (const char* unit)
{
    // A null unit becomes an empty string, which matches neither test and gets the 30 pixels of
    // the remaining units.
    const juce::String u (unit != nullptr ? unit : "");
    if (u.equalsIgnoreCase ("dB"))
        return 42;
    if (u.equalsIgnoreCase ("Hz"))
        return 50;
    return 30;
}
} // namespace

SarvoAudioProcessorEditor::SarvoAudioProcessorEditor (SarvoAudioProcessor& p)
    : SarvoAudioProcessorEditor (p, nullptr, &resources::getNamedResource)
{
}

SarvoAudioProcessorEditor::SarvoAudioProcessorEditor (SarvoAudioProcessor& p,
                                                      std::unique_ptr<harvelin::presets::PresetFileDialogues> dialogues,
                                                      kit::ResourceLookup lookup)
    : juce::AudioProcessorEditor (registerResources (p, lookup)),
      processor (p),
      presetController (p.getPresetLibrary(), *this, presetStyle(), std::move (dialogues))
{
    // Pairs with the release that ends the destructor. The read-out asks SharedFonts for its font
    // on each paint, so the fonts are held as long as the editor can draw.
    kit::SharedFonts::acquire (editorFont (10.0f), editorFont (12.0f), editorFont (14.0f));
    processor.addChangeListener (this);

    // The plain values until the first tick shows the linked ones.
    wave.setParameters (parameter (saturationIndex).getValue(), parameter (bitDepthIndex).getValue());

    setUpControls();

    backgroundImage = kit::loadImage ("big_bg");
    masterImage = kit::loadImage ("master");
    logoImage = kit::loadImage ("sarvo");
    powerImage = kit::loadImage ("power");

    // setup cleared the knobs' linked flags, so links that are already on in the processor are
    // applied here.
    updateAllLinks();
    presetController.showCurrentCategory();
    addAndMakeVisible (presetController.view.bar);

    // Has to be set before setSize, which runs resized, and resized reads the scale for the
    // one-pixel lift.
    layoutDisplayScale = kit::getDisplayScale();
    setSize (editorWidth, editorHeight);
    // JUCE puts a child added later in front, so the read-out lies over the controls it overlaps.
    addAndMakeVisible (readout);
    addAndMakeVisible (meters);
    updateAllLinks();

    startTimer (timerIntervalMs);
}

SarvoAudioProcessorEditor::~SarvoAudioProcessorEditor()
{
    // The timer and the listener go first, so neither calls into the editor while the steps below
    // take it apart.
    stopTimer();
    processor.removeChangeListener (this);

    // A drag the window closes on still ends its gesture.
    for (auto* control : controlList)
        control->setCallback (nullptr);
    // endGesture lowers the count by one per call and tells the host only at zero: a count of 2
    // takes two rounds and sends one end. It ignores its source, so null will do.
    for (int i = 0; i < numParameters; ++i)
        while (openGestures[(size_t) i] > 0)
            endGesture (nullptr, i);

    kit::SharedFonts::release();
}

void SarvoAudioProcessorEditor::setUpControls()
{
    struct KnobRow
    {
        HVImageKnob& knob;
        int index;
        const char* image;
        const char* background;
        bool small;
    };

    // add fills controlList from slot 0 without a bounds check. There must be exactly
    // numParameters calls, because the timer and the destructor dereference every slot.
    int next = 0;
    const auto add = [this, &next] (EComponent& control) {
        controlList[(size_t) next++] = &control;
        addAndMakeVisible (control);
        // setup has to run before add, since the value is looked up by the index that setup
        // stores.
        control.setValueAndRepaint (parameter (control.getParameterIndex()).getValue());
    };
    const auto addKnob = [&add, this] (const KnobRow& row) {
        row.knob.setup (row.index, row.image, row.background, this);
        // Must follow setup, which clears this flag.
        row.knob.setSmallKnob (row.small);
        add (row.knob);
    };

    addKnob ({ inputKnob, inputGainIndex, "small_knob_orange", "input_bg", false });
    addKnob ({ outputKnob, outputGainIndex, "small_knob_orange", "output_bg", false });
    addKnob ({ mixKnob, mixIndex, "small_knob_orange", "mix_bg", false });
    powerSwitch.setup ("power_btn_on", "power_btn_off", powerIndex, this);
    add (powerSwitch);
    addKnob ({ bitDepthKnob, bitDepthIndex, "big_knob", "bit_depth", false });
    addKnob ({ saturationKnob, saturationIndex, "small_knob_yellow", "saturation_bg", true });
    addKnob ({ sampleRateKnob, sampleRateIndex, "big_knob", "sample_rate_bg", false });
    addKnob ({ jitterKnob, jitterIndex, "small_knob_yellow", "jitter_bg", true });
    preFilterSwitch.setup ("pre_filter_label", preFilterIndex, this);
    add (preFilterSwitch);
    postFilterSwitch.setup ("post_filter_label", postFilterIndex, this);
    add (postFilterSwitch);
    // The wave screen is no parameter control and stays out of controlList; the timer feeds it
    // separately.
    addAndMakeVisible (wave);
    // The link switches must be added after the knobs they overlap. jitterLink spans x 101 to 126
    // and the jitter knob reaches 115; in the shared strip the later child is drawn in front and
    // is offered the click first.
    jitterLink.setup ("parameter_link_on", "parameter_link_off", resamplerLinkIndex, this);
    add (jitterLink);
    saturationLink.setup ("parameter_link_on", "parameter_link_off", bitcrusherLinkIndex, this);
    add (saturationLink);
    rateLink.setup ("parameter_link_on", "parameter_link_off", rateFromDepthLinkIndex, this);
    add (rateLink);
}

juce::AudioProcessorParameter& SarvoAudioProcessorEditor::parameter (int index) const
{
    return processor.getParameterAt (index);
}

//==============================================================================
void SarvoAudioProcessorEditor::setLayoutDisplayScale (float scale)
{
    layoutDisplayScale = scale;
    // The component's size stays the same, so JUCE would not call this by itself.
    resized();
}

void SarvoAudioProcessorEditor::resized()
{
    // Mix and jitter sit one pixel higher on double-density displays, where their images'
    // halves would otherwise fall between pixels.
    const int lift = layoutDisplayScale > 1.0f ? 1 : 0;

    inputKnob.setBounds (479, 93, 93, 93);
    outputKnob.setBounds (584, 93, 93, 93);
    mixKnob.setBounds (479, 192 - lift, 93, 93);
    powerSwitch.setBounds (608, 207, 44, 44);
    bitDepthKnob.setBounds (243, 188, 93, 93);
    saturationKnob.setBounds (348, 191, 93, 93);
    sampleRateKnob.setBounds (127, 188, 93, 93);
    jitterKnob.setBounds (22, 191 - lift, 93, 93);
    preFilterSwitch.setBounds (51, 56, 140, 54);
    postFilterSwitch.setBounds (51, 126, 140, 54);
    jitterLink.setBounds (101, 216, 25, 15);
    saturationLink.setBounds (336, 216, 25, 15);
    rateLink.setBounds (218, 216, 25, 15);
    wave.setBounds (242, 55, 198, 120);
    meters.setBounds (504, 11, 184, 22);
    presetController.view.bar.setBounds (220, 10, 250, 30);
    presetController.view.setBounds (165, -5, 370, 310);
}

void SarvoAudioProcessorEditor::paint (juce::Graphics& g)
{
    const auto draw = [&g] (const juce::Image& image, juce::Rectangle<float> area) {
        if (image.isValid())
            g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
    };

    draw (backgroundImage, getLocalBounds().toFloat());

    // The two panels use the unrounded column width, as the background is drawn around them.
    const float cw = columnWidth;
    const auto top = static_cast<float> (panelTop);
    g.setColour (juce::Colours::white.withAlpha (0.03f));
    // With cw about 218.67, the left panel runs from x = 12 to 459.33 and the right one from
    // 469.33 to 688, which leaves a 10 pixel gap and 12 pixel margins.
    g.fillRect (juce::Rectangle<float> (12.0f, top, 2.0f * cw + 10.0f, 243.0f));
    g.fillRect (juce::Rectangle<float> (2.0f * cw + 32.0f, top, cw, 243.0f));

    // Without this the images would be drawn at the panels' 3 percent opacity.
    g.setOpacity (1.0f);
    draw (logoImage, { 12.0f, 7.0f, 190.0f, 29.0f });
    // Centres the 93 pixel image in the right panel: 469.33 + 109.33 - 46.5 gives x of about
    // 532.17.
    draw (masterImage, { cw / 2.0f + 2.0f * cw + 32.0f - 46.5f, 57.0f, 93.0f, 12.0f });
    draw (powerImage, { 596.0f, 265.0f, 67.0f, 13.0f });
}

//==============================================================================
void SarvoAudioProcessorEditor::timerCallback()
{
    // Only controls whose value differs repaint, so an idle editor costs next to nothing.
    for (auto* control : controlList)
    {
        // Goes through getValue and not the raw parameter, which would pull a linked knob back to
        // its own setting on the next tick.
        const float v = getValue (control->getParameterIndex());
        if (v != control->getValue())
            control->setValueAndRepaint (v);
    }

    wave.setParameters (processor.getLinkedValue (saturationIndex), processor.getLinkedValue (bitDepthIndex));
    readout.fadeStep();

    std::array<float, 2> levels {};
    int channels = 0;
    processor.readMeters (levels, channels);
    // With fewer than two channels both rows show the first level.
    meters.setLevels (levels[0], channels < 2 ? levels[0] : levels[1]);
}

void SarvoAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    presetController.showCurrentCategory();
    // A loaded state can switch links without any control calling valueChanged, so the knobs'
    // flags are brought into line here. The other controls follow at the next tick.
    updateAllLinks();
}

void SarvoAudioProcessorEditor::updateLink (int linkParameterIndex)
{
    HVImageKnob* knob = nullptr;
    float linkedValue = 0.0f;
    switch (linkParameterIndex)
    {
        case rateFromDepthLinkIndex:
            // The knob shows the fifth root of the linked rate factor at once, as getValue does,
            // so it does not jump at the next tick.
            knob = &sampleRateKnob;
            // Undoes the fifth power that valueText applies: a factor of 0.00032 puts the knob at
            // 0.2.
            linkedValue = static_cast<float> (std::pow (static_cast<double> (processor.getLinkedValue (sampleRateIndex)), 0.2));
            break;
        case resamplerLinkIndex:
            knob = &jitterKnob;
            linkedValue = processor.getLinkedValue (jitterIndex);
            break;
        case bitcrusherLinkIndex:
            knob = &saturationKnob;
            linkedValue = processor.getLinkedValue (saturationIndex);
            break;
        default:
            // valueChanged calls this for whichever parameter changed; one that is not a link
            // leaves here, before the null knob could be used.
            return;
    }

    // The same limit as the switch's picture: exactly 0.5 is off.
    const bool linked = parameter (linkParameterIndex).getValue() > 0.5f;
    if (linked != knob->isLinked())
        knob->setLinked (linked, linkedValue);
}

void SarvoAudioProcessorEditor::updateAllLinks()
{
    updateLink (rateFromDepthLinkIndex);
    updateLink (resamplerLinkIndex);
    updateLink (bitcrusherLinkIndex);
}

//==============================================================================
juce::String SarvoAudioProcessorEditor::valueText (int parameterIndex, float v)
{
    if (! isParameterIndex (parameterIndex))
        return {};

    const auto& row = parameterTable[(size_t) parameterIndex];
    if (parameterIndex == bitDepthIndex)
        return bitDepthText (v);
    // The knob position is raised to the fifth power to get the rate factor: v = 0.5 gives
    // 0.03125. This gives low rates more of the knob's travel.
    if (parameterIndex == sampleRateIndex)
        return kit::formatParameterValue (row, reducedRateFromFactor (v * v * v * v * v));
    return kit::formatParameterValue (row, row.convertFrom0to1 (v));
}

void SarvoAudioProcessorEditor::valueChanged (EComponent*, int parameterIndex, float newValue)
{
    if (! isParameterIndex (parameterIndex))
        return;

    auto& p = parameter (parameterIndex);
    if (openGestures[(size_t) parameterIndex] > 0)
    {
        p.setValueNotifyingHost (newValue);
    }
    else
    {
        p.beginChangeGesture();
        p.setValueNotifyingHost (newValue);
        p.endChangeGesture();
    }

    readout.setValueText (newValue, valueText (parameterIndex, newValue), {});
    // Comes after the parameter is set, because updateLink reads the link's state back from the
    // parameter.
    updateLink (parameterIndex);
}

void SarvoAudioProcessorEditor::mousePressed (EComponent* source, int parameterIndex, juce::Point<float>)
{
    if (source == nullptr || ! isParameterIndex (parameterIndex))
        return;

    const int width = readoutWidth (parameterTable[(size_t) parameterIndex].unit);
    const float centreX = static_cast<float> (source->getX()) + static_cast<float> (source->getWidth()) / 2.0f;
    // Centres the read-out on the control and drops the fraction: for a knob at x = 479, 93 wide,
    // and a 42 pixel read-out, 525.5 - 21 = 504.5 becomes 504. Source and read-out are both direct
    // children of the editor, so their coordinates match.
    const auto x = static_cast<int> (std::trunc (centreX - static_cast<float> (width) / 2.0f));
    readout.setBounds (x, source->getY() - 14, width, 14);

    const float v = parameter (parameterIndex).getValue();
    readout.setValueText (v, valueText (parameterIndex, v), {});
    // Only sets the direction; the timer's fadeStep moves the alpha. From 0 to 1 takes 13 ticks of
    // 0.08, about 0.2 seconds.
    readout.isActive = true;
}

// Position and text stay as they are, so the read-out fades out in place.
void SarvoAudioProcessorEditor::mouseReleased (EComponent*, int) { readout.isActive = false; }

juce::String SarvoAudioProcessorEditor::getParameterName (int parameterIndex)
{
    return isParameterIndex (parameterIndex) ? juce::String (parameterTable[(size_t) parameterIndex].name) : juce::String();
}

juce::String SarvoAudioProcessorEditor::getParameterLabel (int parameterIndex) { return getParameterName (parameterIndex); }

float SarvoAudioProcessorEditor::getDefaultValue (int parameterIndex)
{
    return isParameterIndex (parameterIndex) ? defaultNormalisedValue (parameterIndex) : 0.0f;
}

float SarvoAudioProcessorEditor::getValue (int parameterIndex)
{
    if (! isParameterIndex (parameterIndex))
        return 0.0f;
    // The processor's linked value for these two is already a knob position. The sample rate's is
    // a rate factor, so it needs the fifth root, and only while its knob is linked; otherwise the
    // plain parameter is the position.
    if (parameterIndex == saturationIndex || parameterIndex == jitterIndex)
        return processor.getLinkedValue (parameterIndex);
    if (parameterIndex == sampleRateIndex && sampleRateKnob.isLinked())
        return static_cast<float> (std::pow (static_cast<double> (processor.getLinkedValue (sampleRateIndex)), 0.2));
    return parameter (parameterIndex).getValue();
}

void SarvoAudioProcessorEditor::beginGesture (EComponent*, int parameterIndex)
{
    if (! isParameterIndex (parameterIndex))
        return;
    // A second press on a parameter already in a gesture joins it instead of nesting one.
    if (openGestures[(size_t) parameterIndex]++ == 0)
        parameter (parameterIndex).beginChangeGesture();
}

void SarvoAudioProcessorEditor::endGesture (EComponent*, int parameterIndex)
{
    // An end with no open gesture is dropped, which keeps the count from going below 0 and the
    // host from getting an end without a begin.
    if (! isParameterIndex (parameterIndex) || openGestures[(size_t) parameterIndex] == 0)
        return;
    // After two begins the first end brings the count to 1 and sends nothing; the second brings it
    // to 0 and closes the host's gesture.
    if (--openGestures[(size_t) parameterIndex] == 0)
        parameter (parameterIndex).endChangeGesture();
}

int SarvoAudioProcessorEditor::getOpenGestures (int parameterIndex) const noexcept
{
    return isParameterIndex (parameterIndex) ? openGestures[(size_t) parameterIndex] : 0;
}

//==============================================================================
juce::MemoryBlock SarvoAudioProcessorEditor::getPresetState()
{
    juce::MemoryBlock block;
    // setPresetState passes the same true to readState; the two flags have to stay equal for a
    // state to be read back in the mode it was written in.
    processor.writeState (block, true);
    return block;
}

void SarvoAudioProcessorEditor::setPresetState (const void* data, int size) { processor.readState (data, size, true); }

//==============================================================================
SarvoAudioProcessorEditor::EComponent* SarvoAudioProcessorEditor::getControlFor (int parameterIndex) const noexcept
{
    // Relies on setUpControls having filled every slot. An index that no control holds, such as
    // -1, runs through to the null return.
    for (auto* control : controlList)
        if (control->getParameterIndex() == parameterIndex)
            return control;
    return nullptr;
}

HVImageKnob* SarvoAudioProcessorEditor::getKnobFor (int parameterIndex) const noexcept
{
    // Null for a switch as well as for an unknown index, since dynamic_cast turns a null pointer
    // into null.
    return dynamic_cast<HVImageKnob*> (getControlFor (parameterIndex));
}
} // namespace sarvo
