/*
 * Builds the plugin window and carries values between its controls and the processor's parameters.
 * A control reports to the editor as its delegate; valueChanged passes the value to the host
 * inside a gesture and describes it in the status line. In the other direction, tick makes the
 * controls read the parameters back through getValue and then brings the learn button in line with
 * the processor. Parameter indices tie this together: they select the parameter, its table row,
 * its knob and its gesture count, so the delegate methods check an index before using it. Static
 * artwork is composed into the background on resize, after the parts have been placed.
 */
#include "ui/NimbelAudioProcessorEditor.h"

#include "NimbelAudioProcessor.h"

#include <NimbelIdentity.h>

#include <cmath>

namespace nimbel
{
namespace kit = harvelin::parameter_widgets;
using Editor = NimbelAudioProcessorEditor;

namespace
{
    constexpr const char* backgroundImageName = "bg_l@2x.png";
    constexpr const char* dividerImageName = "divider_A@2x.png";
    constexpr const char* backdropImageName = "btn_load-save_default@2x.png";
    constexpr const char* switchOnImageName = "switch_on@2x.png";
    constexpr const char* switchOffImageName = "switch_off@2x.png";
    constexpr const char* knobFaceImageName = "knob_m_front@2x.png";
    // The order is that of NimbelKnob::BackSize and of the offsets below, because setUpKnob uses
    // one index for all three.
    constexpr std::array<const char*, 3> knobBackImageNames { "knob_m_back_combo@2x.png", "knob_s_back_combo@2x.png",
                                                              "knob_xs_back_combo@2x.png" };
    constexpr std::array<juce::Point<float>, 3> knobBackOffsets { { { 0.0f, -6.0f }, { 0.0f, -4.0f }, { 0.0f, -2.0f } } };
    constexpr const char* productLogoImageName = "nimbel_logo@2x.png";
    constexpr const char* makerLogoImageName = "harvel-logo-rounded-white copy@2x.png";
    constexpr const char* loadImageNames[3] = { "btn_load_default.png", "btn_load_hover.png", "btn_load_active.png" };
    constexpr const char* saveImageNames[3] = { "btn_save_default.png", "btn_save_hover.png", "btn_save_active.png" };
    constexpr const char* labelFontName = "fonts/Moon-Bold.otf";
    constexpr const char* regularFontName = "fonts/Overpass-Regular.ttf";
    constexpr const char* lightFontName = "fonts/Overpass-Light.ttf";
    constexpr const char* boldFontName = "fonts/Overpass-Bold.ttf";
    constexpr float statusTitleHeight = 24.0f, statusValueHeight = 24.0f, statusDescriptionHeight = 14.0f;

    /** The row's real value (min + (max - min) x v) as text with one decimal, never "-0.0". */
    juce::String oneDecimal (float real)
    {
        // Rounding to an integer number of tenths loses the sign of a tiny negative: -0.04 becomes
        // -0.4, then 0, then "0.0". -11.96 becomes -120 tenths, then "-12.0".
        return juce::String (juce::roundToInt (real * 10.0f) / 10.0, 1);
    }

    void setImageButtonImages (juce::ImageButton& button, kit::HVResourceArchive& archive, const char* const names[3])
    {
        // The first flag leaves the button's size to the layout table; the other two scale the
        // images to it and keep their proportions. The transparent overlays leave the images
        // untinted.
        button.setImages (false, true, true, kit::loadImageFromArchive (archive, names[0]), 1.0f, juce::Colours::transparentBlack,
                          kit::loadImageFromArchive (archive, names[1]), 1.0f, juce::Colours::transparentBlack,
                          kit::loadImageFromArchive (archive, names[2]), 1.0f, juce::Colours::transparentBlack);
    }
} // namespace

//==============================================================================
NimbelEditorSetup NimbelEditorSetup::standard()
{
    // The dialogs stay null here; the editor's constructor turns null into the native ones.
    NimbelEditorSetup setup;
    setup.archiveFile = kit::getProductDataFile (identity::dataFolderName, "appdata/Assets.hva");
    setup.clock = [] { return juce::Time::currentTimeMillis(); };
    return setup;
}

void NimbelSharedArt::loadOnce (kit::HVResourceArchive& archive)
{
    if (loaded)
        return;

    // Set whatever the loads below return, so editors opened while another is alive share the
    // first result and do not search their own archive for it.
    loaded = true;
    knobFace = kit::loadImageFromArchive (archive, knobFaceImageName);
    for (size_t i = 0; i < knobBacks.size(); ++i)
        knobBacks[i] = kit::loadImageFromArchive (archive, knobBackImageNames[i]);
    labelFont = kit::loadFontFromArchive (archive, labelFontName);
}

//==============================================================================
const std::array<juce::Rectangle<int>, Editor::numParts> Editor::layout { {
    { 16, 88, 360, 232 },              // envelope plate
    { 392, 88, 216, 232 },             // learn plate
    { 624, 88, 384, 232 },             // settings plate
    { 212, 16, 684, 56 },              // status plate
    { 16 + 17, 88 + 40, 326, 167 },    // envelope editor: envelope plate + (17, 40)
    { 336, 104, 24, 16 },              // Lookahead switch
    { 400, 104, 200, 200 },            // learn button
    { 652, 172, 64, 64 },              // Smooth
    { 740, 172, 64, 64 },              // SC HPF
    { 828, 172, 64, 64 },              // Treble
    { 924, 136, 48, 48 },              // Gain
    { 924, 216, 48, 48 },              // Mix
    { 212, 16, 684, 56 },              // status line: the status plate
    { 24, 24, 156, 44 },               // product logo
    { 912, 16, 48, 32 },               // Load
    { 912 + 48, 16, 48, 32 },          // Save: right of Load, its size
    { 940, 64, 40, 8 },                // maker logo
} };

// The constructor and tick both walk this table and find the knob through getKnob, so a new row
// also needs its case there. Without one it would fall to the default and set up the Smooth knob a
// second time.
const std::array<Editor::KnobBinding, 5> Editor::knobBindings { {
    { smoothIndex, "SMOOTH", smoothKnobPart },
    { hpfIndex, "SC HPF", hpfKnobPart },
    { trebleIndex, "TREBLE", trebleKnobPart },
    { gainIndex, "GAIN", gainKnobPart },
    { mixIndex, "MIX", mixKnobPart },
} };

const Editor::LabelStyle Editor::envelopeLabel { "ATTACK - THRESHOLD - RELEASE", labelColour, labelFontName, labelHeight, 2, { 0.0f, 4.0f } };
// The text is null because each knob passes the label of its own binding along with this style.
const Editor::LabelStyle Editor::knobLabel { nullptr, labelColour, labelFontName, labelHeight, 2, { 0.0f, 14.0f } };
const Editor::LabelStyle Editor::lookaheadLabel { "LOOKAHEAD", labelColour, labelFontName, labelHeight, 3, { -10.0f, 0.0f } };
const Editor::LabelStyle Editor::learnLabel { "LEARN", labelColour, labelFontName, labelHeight, 2, { 0.0f, -14.0f } };
const Editor::LabelStyle Editor::versionLabel { nullptr, versionColour, regularFontName, labelHeight, 6, { 0.0f, -20.0f } };

//==============================================================================
Editor::NimbelAudioProcessorEditor (NimbelAudioProcessor& p) : NimbelAudioProcessorEditor (p, NimbelEditorSetup::standard()) {}

// An empty clock or null dialogs in the setup are replaced by the system clock and the native
// dialogs, so a caller can supply just the archive. The setup is taken by value because its clock
// and dialogs are moved out of it.
Editor::NimbelAudioProcessorEditor (NimbelAudioProcessor& p, NimbelEditorSetup setup)
    : juce::AudioProcessorEditor (p),
      processor (p),
      archive (setup.archiveFile),
      clock (setup.clock ? std::move (setup.clock) : std::function<juce::int64()> ([] { return juce::Time::currentTimeMillis(); })),
      presetFileActions (p, setup.dialogs != nullptr ? std::move (setup.dialogs) : std::make_unique<NativePresetFileDialogs>())
{
    // JUCE does not draw what lies behind an opaque component, so paint has to cover the whole
    // window.
    setOpaque (true);

    // Must come before the labels and knobs below, which take the shared font and images from it.
    sharedArt->loadOnce (archive);
    const auto backgroundImage = kit::loadImageFromArchive (archive, backgroundImageName);
    dividerImage = kit::loadImageFromArchive (archive, dividerImageName);
    backdropImage = kit::loadImageFromArchive (archive, backdropImageName);
    const auto regularFont = archiveFont (regularFontName);

    background.delegate = this;
    background.fillColour = juce::Colour (fillColour);
    background.backgroundImage = backgroundImage;
    background.fallbackImage = backgroundImage;

    // The font is passed in already loaded; s.font is not read here, so changing the name in a
    // LabelStyle alone does not change the font drawn.
    const auto style = [this] (const LabelStyle& s, juce::Font font)
    {
        kit::HVLabelStyle labelStyle (juce::Colour (s.colour), s.height, font);
        labelStyle.placement = s.placement;
        labelStyle.labelOffset = s.offset;
        return labelStyle;
    };
    const auto labelFont = sharedArt->labelFont;

    for (auto& plate : plates)
        addAndMakeVisible (plate);

    envelopeEditor.setBackgroundContent ({}, envelopeLabel.text, style (envelopeLabel, labelFont));
    envelopeEditor.setParameterIndices (attackIndex, releaseIndex, thresholdIndex);
    envelopeEditor.setDelegate (this);
    // Reads the three starting values through the delegate, which is why the indices and the
    // delegate are set first.
    envelopeEditor.updateFromDelegate (false);
    addAndMakeVisible (envelopeEditor);

    for (const auto& binding : knobBindings)
    {
        auto& knob = getKnob (binding.parameterIndex);
        setUpKnob (knob, binding);
        knob.setBackgroundContent (sharedArt->knobFace, binding.label, style (knobLabel, labelFont));
    }

    lookaheadSwitch.setParameterIndex (lookaheadIndex);
    lookaheadSwitch.setImages (kit::loadImageFromArchive (archive, switchOffImageName),
                               kit::loadImageFromArchive (archive, switchOnImageName));
    lookaheadSwitch.setDelegate (this);
    lookaheadSwitch.setBackgroundContent ({}, lookaheadLabel.text, style (lookaheadLabel, labelFont));
    lookaheadSwitch.updateFromDelegate (false);
    addAndMakeVisible (lookaheadSwitch);

    learnButton.setParameterIndex (learnIndex);
    learnButton.setDelegate (this);
    learnButton.loadImages (archive);
    learnButton.setBackgroundContent ({}, learnLabel.text, style (learnLabel, labelFont));
    learnButton.setValue (kit::sanitiseNormalisedValue (getValue (learnIndex), 0.0f), false);
    // A profile that already exists is shown from the first paint, without waiting for a tick. The
    // comparison relies on the order of the LearnSequence values: applyProfile and everything
    // after it count as learned.
    if (processor.getLearnState() >= LearnSequence::applyProfile)
        learnButton.setLearnState (HVLearnButton::learnedState);
    addAndMakeVisible (learnButton);

    productLogo.setImage (kit::loadImageFromArchive (archive, productLogoImageName));
    productLogo.setBackgroundContent ({}, juce::String ("v") + identity::version, style (versionLabel, regularFont));
    addAndMakeVisible (productLogo);
    makerLogo.setImage (kit::loadImageFromArchive (archive, makerLogoImageName));
    addAndMakeVisible (makerLogo);

    setImageButtonImages (loadButton, archive, loadImageNames);
    setImageButtonImages (saveButton, archive, saveImageNames);
    loadButton.onClick = [this] { loadPresetFile(); };
    saveButton.onClick = [this] { savePresetFile(); };
    addAndMakeVisible (loadButton);
    addAndMakeVisible (saveButton);

    statusLine.setFonts (archiveFont (lightFontName), statusTitleHeight, archiveFont (boldFontName), statusValueHeight,
                         regularFont, statusDescriptionHeight);
    addAndMakeVisible (statusLine);

    // A starting guess from the host's transport; the first tick replaces it with the age of the
    // last audio block.
    inputActive = processor.isHostPlaying();
    // Setting the size calls resized, which places the parts and renders the background, so
    // images, labels and delegates have to be ready by now. The timer starts last, on a finished
    // window.
    setSize (editorWidth, editorHeight);
    startTimer (timerIntervalMs);
}

Editor::~NimbelAudioProcessorEditor()
{
    // Comes first so that no tick runs while the controls are being let go.
    stopTimer();

    // A control held while the window closes lets go: a held learn button ends the learning pass
    // as at its release, and every gesture still open is closed.
    learnButton.release();
    // Runs after the learn button's release, which may already have closed its own gesture. A
    // count of 2 takes two passes, and just the second one tells the host.
    for (int i = 0; i < numParameters; ++i)
        while (openGestures[(size_t) i] > 0)
            endGesture (nullptr, i);
}

juce::Font Editor::archiveFont (const char* name)
{
    return kit::loadFontFromArchive (archive, name);
}

void Editor::setUpKnob (NimbelKnob& knob, const KnobBinding& binding)
{
    knob.setParameterIndex (binding.parameterIndex);
    knob.setDelegate (this);
    knob.setKnobImage (sharedArt->knobFace);
    knob.setMaxAngle (knobMaxAngle);
    for (size_t i = 0; i < knobBackOffsets.size(); ++i)
        knob.setBackImage ((NimbelKnob::BackSize) i, sharedArt->knobBacks[i], knobBackOffsets[i]);
    knob.setValue (kit::sanitiseNormalisedValue (getValue (binding.parameterIndex), 0.0f), false);
    addAndMakeVisible (knob);
}

// The default serves smoothIndex and also any index that has no knob, so the result is always a
// valid reference but not proof that the index belongs to a knob.
NimbelKnob& Editor::getKnob (int parameterIndex) noexcept
{
    switch (parameterIndex)
    {
        case trebleIndex: return trebleKnob;
        case hpfIndex: return hpfKnob;
        case gainIndex: return gainKnob;
        case mixIndex: return mixKnob;
        default: return smoothKnob;
    }
}

// The plates are indexed by the Part value itself, so the four plate parts must stay the first
// four of the enum, in the order of the array. The switch has no default, which lets a compiler
// warn about a part without a case.
juce::Component& Editor::getPart (Part part) noexcept
{
    switch (part)
    {
        case envelopePlate:
        case learnPlate:
        case settingsPlate:
        case statusPlate: return plates[(size_t) part];
        case envelopeEditorPart: return envelopeEditor;
        case lookaheadSwitchPart: return lookaheadSwitch;
        case learnButtonPart: return learnButton;
        case smoothKnobPart: return smoothKnob;
        case hpfKnobPart: return hpfKnob;
        case trebleKnobPart: return trebleKnob;
        case gainKnobPart: return gainKnob;
        case mixKnobPart: return mixKnob;
        case statusLinePart: return statusLine;
        case productLogoPart: return productLogo;
        case loadButtonPart: return loadButton;
        case saveButtonPart: return saveButton;
        case makerLogoPart:
        case numParts: break;
    }
    return makerLogo;
}

// Does no range check; callers test isTableIndex first or count within the table.
juce::AudioProcessorParameter& Editor::parameter (int index) const
{
    return processor.getNimbelParameter (index);
}

//==============================================================================
void Editor::paint (juce::Graphics& g)
{
    background.draw (g, getLocalBounds().toFloat());
}

void Editor::resized()
{
    // Centres the fixed layout in the actual bounds: (0, 0) at the editor's own size, (50, 0) at
    // 1124 x 335.
    const juce::Point<int> origin ((getWidth() - editorWidth) / 2, (getHeight() - editorHeight) / 2);

    for (int part = 0; part < numParts; ++part)
    {
        auto& component = getPart ((Part) part);
        component.setBounds (layout[(size_t) part] + origin);
        component.setVisible (true);
    }

    // Has to follow the loop, because paintBackground reads the new bounds of the Smooth knob and
    // the Load button.
    background.render (*this, (float) getWidth(), (float) getHeight());
    repaint();
}

void Editor::paintBackground (juce::Graphics& g, float, float)
{
    if (dividerImage.isValid())
    {
        // The divider hangs on the Smooth knob so that it moves with the layout. With the knob at
        // (652, 172), 64 square, it starts at x 684 and y 236 + 24 = 260, at half its pixel size
        // because the image is double density.
        const auto& knob = smoothKnob.getBounds();
        g.drawImage (dividerImage, { (float) knob.getCentreX(), (float) knob.getBottom() + 24.0f,
                                     (float) dividerImage.getWidth() * 0.5f, (float) dividerImage.getHeight() * 0.5f });
    }

    if (backdropImage.isValid())
    {
        // One image lies behind both buttons. Doubling Load's width gives 96 x 32 from x 912,
        // which fits only while Save sits directly to its right at the same width.
        const auto& load = loadButton.getBounds();
        g.drawImage (backdropImage, juce::Rectangle<int> (load.getX(), load.getY(), 2 * load.getWidth(), load.getHeight()).toFloat(),
                     juce::RectanglePlacement::stretchToFit);
    }
}

//==============================================================================
void Editor::tick()
{
    // stopTimer cannot hold back a direct call of tick, so the flag is tested before anything
    // reaches the processor.
    if (processorGone.load())
        return;

    envelopeEditor.updateFromDelegate (false);
    lookaheadSwitch.updateFromDelegate (false);
    for (const auto& binding : knobBindings)
        getKnob (binding.parameterIndex).updateFromDelegate (false);
    learnButton.updateFromDelegate (false);
    learnButton.fadeTick();

    // Runs after the learn button has read its parameter, since the decision uses the button's
    // value.
    followProcessorLearnState();

    const bool active = isInputActive();
    if (active != inputActive)
    {
        inputActive = active;
        // Rewrites the line only if it is showing learn information. hide has already set its
        // index to -1, so a line that is fading out is not brought back by a change of input.
        if (statusLine.getParameterIndex() == learnIndex)
            showLearnInfo (learnButton.getLearnState());
    }
}

// notLearned forces the button to idle on every tick, whatever it showed. In the other states this
// method touches only a button that is idle and not pressed, so it does not interfere with a hold
// in progress. A finished profile takes precedence over the parameter: a host holding the value at
// 1.0 gives the learning display only while nothing is learned.
void Editor::followProcessorLearnState()
{
    if (processor.getLearnState() == LearnSequence::notLearned)
    {
        learnButton.setLearnState (HVLearnButton::idleState);
        return;
    }

    // A profile learned or restored, or a learning pass a host holds, while the button shows
    // idle: the button shows what the processor does.
    if (learnButton.getLearnState() != HVLearnButton::idleState || learnButton.isPressed())
        return;

    if (processor.isLearned())
        learnButton.setLearnState (HVLearnButton::learnedState);
    else if (learnButton.getValue() >= 0.5f)
        learnButton.setLearnState (HVLearnButton::learningState);
}

void Editor::processorDestroyed() noexcept
{
    stopTimer();
    processorGone.store (true);
}

bool Editor::isInputActive() const
{
    // Both times must come from the same clock base. An age of 500 ms still counts as active and
    // 501 does not; a block time ahead of the clock gives a negative age and counts as active.
    return clock() - processor.getLastBlockTime() <= inputTimeoutMs;
}

//==============================================================================
void Editor::valueChanged (HVParameterComponent*, int index, float value)
{
    if (! isTableIndex (index))
        return;

    auto& p = parameter (index);
    // During a drag the press has already opened the gesture, so only the value is sent. A change
    // without a press gets its own begin and end, so the host sees a complete edit.
    if (openGestures[(size_t) index] > 0)
    {
        p.setValueNotifyingHost (value);
    }
    else
    {
        p.beginChangeGesture();
        p.setValueNotifyingHost (value);
        p.endChangeGesture();
    }

    if (index == learnIndex)
        showLearnInfo (learnButton.getLearnState());
    else
        showParameterInfo (index, value);
}

void Editor::mouseEntered (HVParameterComponent* source, int index)
{
    if (! isTableIndex (index))
        return;

    // The source is asked by index because one control can hold several parameters, as the
    // envelope editor does with three. Without a source the processor's value is shown.
    if (index == learnIndex)
        showLearnInfo (learnButton.getLearnState());
    else
        showParameterInfo (index, source != nullptr ? source->getValueFor (index) : getValue (index));
}

void Editor::mouseExited (HVParameterComponent*, int)
{
    statusLine.hide();
}

// The count rises on each valid call, but the host hears only of the step from 0 to 1.
void Editor::beginGesture (HVParameterComponent*, int index)
{
    // A second press on a parameter already in a gesture joins it instead of nesting one.
    if (isTableIndex (index) && openGestures[(size_t) index]++ == 0)
        parameter (index).beginChangeGesture();
}

// Counterpart of beginGesture. Two presses and two releases take the count through 1, 2, 1, 0,
// with one begin at the first step and one end at the last. A release without a press finds 0 and
// is ignored, so the count cannot go negative.
void Editor::endGesture (HVParameterComponent*, int index)
{
    if (! isTableIndex (index) || openGestures[(size_t) index] == 0)
        return;
    if (--openGestures[(size_t) index] == 0)
        parameter (index).endChangeGesture();
}

int Editor::getOpenGestures (int index) const noexcept
{
    return isTableIndex (index) ? openGestures[(size_t) index] : 0;
}

juce::String Editor::getParameterLabel (int index)
{
    return isTableIndex (index) ? juce::String (editorParameterTable[(size_t) index].name) : juce::String();
}

float Editor::getDefaultValue (int index)
{
    return isTableIndex (index) ? editorParameterTable[(size_t) index].defaultValue0to1() : 0.0f;
}

float Editor::getValue (int index)
{
    return isTableIndex (index) ? parameter (index).getValue() : 0.0f;
}

//==============================================================================
void Editor::showParameterInfo (int index, float v)
{
    if (! isTableIndex (index))
        return;

    const auto& row = editorParameterTable[(size_t) index];
    const juce::String unit (row.unit);
    juce::String description (row.description);
    float real = row.convertFrom0to1 (v);
    // The maximum is needed only for its text, which the status line uses to size the value field.
    float maximum = row.fieldToFloat (row.max);

    // Percent rows hold fractions: a real value of 0.35 is shown as 35, and a maximum of 1.0 gives
    // the measure 100.
    if (unit == "%")
    {
        real *= 100.0f;
        maximum *= 100.0f;
    }

    juce::String valueText (juce::roundToInt (real));
    juce::String measure (juce::roundToInt (maximum));

    if (index == gainIndex)
    {
        // As wide as the widest value with one decimal (-12.0).
        valueText = oneDecimal (real);
        measure = juce::String (juce::roundToInt (row.fieldToFloat (row.min) * 10.0f));
    }
    else if (index == trebleIndex)
    {
        valueText = oneDecimal (real);
        measure = "6db";
    }
    else if (index == lookaheadIndex)
    {
        valueText = real > 0.5f ? "On" : "Off";
        // The longer of the two words, so the field does not change its width when the switch
        // flips.
        measure = "Off";
        description = lookaheadDescription;
    }

    // The unit goes on both texts so that the measured width includes it. The non-empty measure
    // also makes the bar appear, filled to v.
    statusLine.setInfo (juce::String (row.name) + ":", valueText + unit, description, v, measure + unit, index);
}

// Without input the state is not looked at and the line reads "Idle: No input". With input, a
// state outside the three known ones hides the line.
void Editor::showLearnInfo (int state)
{
    const char* title = "Idle:";
    const char* text = "No input";

    if (inputActive)
    {
        switch (state)
        {
            case HVLearnButton::idleState: text = "Hold to create noise profile"; break;
            case HVLearnButton::learningState: title = "Learning:"; text = "Release to stop"; break;
            case HVLearnButton::learnedState: title = "Processing:"; text = "Hold to clear memory and learn again"; break;
            default: statusLine.hide(); return;
        }
    }

    // The empty measure means no bar. Passing learnIndex marks the line as the learn button's,
    // which is how tick knows to refresh it when input starts or stops.
    statusLine.setInfo (title, text, {}, 0.0f, {}, learnIndex);
}

// The Load button's click ends here; the dialog shown is the one the constructor gave to
// presetFileActions, so a setup with its own dialogs needs no change here.
void Editor::loadPresetFile()
{
    presetFileActions.loadPresetFile();
}

void Editor::savePresetFile()
{
    presetFileActions.savePresetFile();
}
} // namespace nimbel
