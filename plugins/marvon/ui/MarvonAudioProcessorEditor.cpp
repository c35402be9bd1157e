/*
 * Connects the controls and the tap map to the processor's parameters in both directions. Edits
 * arrive through the callbacks, are limited to 0..1 and reach a parameter through the gestures
 * object; update reads the parameters back on each timer tick and passes on the values that
 * differ. Tap edits and rendered patterns also refresh the map directly, without waiting for a
 * tick. The pattern sliders stand apart: they belong to no parameter, have no callback and are
 * read only when a pattern is rendered.
 */
#include "ui/MarvonAudioProcessorEditor.h"

#include "MarvonAudioProcessor.h"
#include "ui/MarvonImages.h"

#include <MarvonIdentity.h>
#include <WebPage.h>

#include <algorithm>
#include <cmath>

namespace marvon
{
namespace
{
// Behind the background image, should it be missing: the panel's deep blue-grey.
const juce::Colour panelColour (0xff1b2129u);

// The pattern sliders: feedback, spread, base pre-delay, tap count, top to bottom.
constexpr std::array<float, 4> patternSliderStarts { 0.2f, 0.5f, 0.1f, 0.3f };
// Window y of each slider. The rows are 17 pixels apart and a slider is 15 high, which leaves a
// gap of 2.
constexpr std::array<int, 4> patternSliderRows { 500, 517, 534, 551 };
} // namespace

MarvonAudioProcessorEditor::MarvonAudioProcessorEditor (MarvonAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      gestures (p.getParameters()),
      delaysView (editorImage ("new_line_btn_png")),
      random (RandomGenerator::withFreshSeed())
{
    // An opaque component must cover its whole area, which is why paint fills the window before it
    // draws the image.
    setOpaque (true);
    background = editorImage ("bkg_au_png");

    // The map first: every other control lies above it, the chooser over its top right corner.
    delaysView.setFlippedBounds (delaysViewBounds());
    delaysView.setCallback (this);
    addAndMakeVisible (delaysView);

    // The top edge comes to 596 - 577 = 19. The 126 pixels each way hold two 60-pixel cells with 6
    // to spare.
    chooser.setBounds (717, editorHeight - 577, 126, 126);
    chooser.setCallback (this);
    addAndMakeVisible (chooser);

    zoomSlider.setStyle (ESlider::dotStyle);
    zoomSlider.setOrientation (ESlider::horizontal);
    zoomSlider.setParameterIndex (zoomParameter);
    zoomSlider.setValue (parameter (zoomParameter).getValue(), false);
    zoomSlider.setCallback (this);
    zoomSlider.setBounds (530, 445, 270, 16);
    addAndMakeVisible (zoomSlider);

    equaliser.setup (editorHeight - 132, parameter (lowSplitParameter).getValue(), parameter (midSplitParameter).getValue(),
                     parameter (lowGainParameter).getValue(), parameter (midGainParameter).getValue(),
                     parameter (highGainParameter).getValue(), this);
    addAndMakeVisible (equaliser);

    mixKnob.setCallback (this);
    mixKnob.setParameterIndex (mixParameter);
    mixKnob.setArcThickness (3.0f);
    mixKnob.setValue (parameter (mixParameter).getValue(), false);
    mixKnob.setBounds (378, 473, 90, 90);
    addAndMakeVisible (mixKnob);

    for (size_t i = 0; i < patternSliders.size(); ++i)
    {
        auto& slider = patternSliders[i];
        slider.setStyle (ESlider::roundedBarStyle);
        slider.setOrientation (ESlider::horizontal);
        slider.setValue (patternSliderStarts[i], false);
        slider.setBounds (509, patternSliderRows[i], 130, 15);
        addAndMakeVisible (slider);
    }

    const struct
    {
        EPushButton& button;
        int x, y;
        const char* normal;
        const char* down;
    } buttons[] = {
        { renderButton, 658, 533, "render_random_btn_png", "render_random_down_btn_png" },
        { aboutButton, 720, 524, "about_btn_png", "about_down_btn_png" },
        { helpButton, 720, 466, "help_btn_png", "help_down_btn_png" },
    };
    for (const auto& b : buttons)
    {
        b.button.setTopLeftPosition (b.x, b.y);
        b.button.setImages (editorImage (b.normal), editorImage (b.down));
        b.button.setCallback (this);
        addAndMakeVisible (b.button);
    }

    // Indexed by global parameter number, so the order here must follow the parameters' order,
    // with the zoom last. The equaliser stands in five places because it shows five parameters;
    // the index passed to getValueFor and setValueFor tells it which one is meant.
    controls = { &mixKnob, &equaliser, &equaliser, &equaliser, &equaliser, &equaliser, &zoomSlider };

    // The zoom reaches the map alone: opening the editor tells the host nothing.
    delaysView.setZoom (zoomFor (parameter (zoomParameter).getValue()));
    showTaps();

    setSize (editorWidth, editorHeight);
    // Started once controls is filled, because update calls through its entries without a null
    // check.
    startTimer (timerIntervalMs);
}

MarvonAudioProcessorEditor::~MarvonAudioProcessorEditor()
{
    stopTimer();
    // A drag the window closes on still ends its gestures: the controls close what they opened
    // as they go, and anything left open is closed here.
    mixKnob.setCallback (nullptr);
    equaliser.setCallback (nullptr);
    zoomSlider.setCallback (nullptr);
    delaysView.setCallback (nullptr);
    // With its callback gone the map can no longer report a release, so the drag's gestures are
    // ended from here. When no drag is open the list is empty and this does nothing.
    handleDragEnded();
    gestures.endAll();
}

juce::AudioProcessorParameter& MarvonAudioProcessorEditor::parameter (int index) const
{
    return processor.getParameterAt (index);
}

MarvonAudioProcessorEditor::EComponent* MarvonAudioProcessorEditor::getControlFor (int parameterIndex) const noexcept
{
    return parameterIndex >= 0 && parameterIndex < numGlobalParameters ? controls[(size_t) parameterIndex] : nullptr;
}

void MarvonAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (panelColour);
    if (background.isValid())
        g.drawImageAt (background, 0, 0);
}

//==============================================================================
void MarvonAudioProcessorEditor::update()
{
    // Controls repaint only when what they show changed, so an idle editor costs next to nothing.
    for (int i = 0; i < zoomParameter; ++i)
    {
        const float v = parameter (i).getValue();
        auto* control = controls[(size_t) i];
        // The comparison is exact: any difference, however small, is passed on to the control. The
        // loop stops before the zoom, which has to reach the map as well as its slider.
        if (control->getValueFor (i) != v)
            control->setValueFor (i, v);
    }

    // The slider ignores this while it is dragged.
    const float zoom = parameter (zoomParameter).getValue();
    if (zoomSlider.getValue() != zoom)
        zoomSlider.setValueAndRepaint (zoom);
    // Called on every tick, and without effect while the zoom stays the same. A parameter value of
    // 0.5 gives 0.5 x 10 + 1.4 = 6.4.
    delaysView.setZoom (zoomFor (zoom));

    showTaps();
}

void MarvonAudioProcessorEditor::showTaps()
{
    // All taps are read each time; the map compares them with what it holds and decides whether to
    // repaint.
    for (int k = 0; k < numTaps; ++k)
        records[(size_t) k] = processor.getTapDisplayRecord (k);
    delaysView.setRecords (records);
}

void MarvonAudioProcessorEditor::setParameter (int index, float value)
{
    // Must come before the limit: every comparison with NaN is false, so jlimit would let it
    // through to the parameter.
    if (std::isnan (value))
        return;
    gestures.change (index, juce::jlimit (0.0f, 1.0f, value));
}

void MarvonAudioProcessorEditor::setTapParameter (int tap, int field, float value)
{
    if (tap < 0 || tap >= numTaps)
        return;

    const int index = tapParameter (tap, field);
    // Opens a gesture the first time a drag touches a parameter and remembers its index, so later
    // moves find it and do not begin it twice. A drag that changes the pan and pre-delay of one
    // tap leaves two entries, however many mouse moves follow.
    if (draggingHandles && std::find (dragGestures.begin(), dragGestures.end(), index) == dragGestures.end())
    {
        gestures.begin (index);
        dragGestures.push_back (index);
    }
    // The map reports in the field's own unit, such as seconds, while setParameter expects 0..1.
    setParameter (index, parameterInfo (index).range.toNormalised (value));
    // Read back after the change, so the map shows what the parameter now holds, which can differ
    // from the value reported, for example when that was limited.
    delaysView.setRecord (tap, processor.getTapDisplayRecord (tap));
}

//==============================================================================
void MarvonAudioProcessorEditor::valueChanged (EComponent* source, int parameterIndex, float value)
{
    // The zoom goes its own way because it must change the map as well as the parameter.
    if (source == &zoomSlider)
    {
        applyZoom (value);
        return;
    }
    if (parameterIndex >= 0 && parameterIndex < zoomParameter)
        setParameter (parameterIndex, value);
}

void MarvonAudioProcessorEditor::applyZoom (float value)
{
    // Checked here too, since the map gets its zoom before setParameter could reject the value.
    if (std::isnan (value))
        return;
    delaysView.setZoom (zoomFor (value));
    // A value the parameter already has is not sent, so it makes no change for the host to record.
    if (parameter (zoomParameter).getValue() != value)
        setParameter (zoomParameter, value);
}

void MarvonAudioProcessorEditor::buttonClicked (EComponent* source)
{
    if (source == &renderButton)
        renderRandomPattern();
    else if (source == &aboutButton || source == &helpButton)
        harvelin::platform::openWebPage (juce::URL (identity::webPage));
}

void MarvonAudioProcessorEditor::beginGesture (EComponent*, int parameterIndex) { gestures.begin (parameterIndex); }

void MarvonAudioProcessorEditor::endGesture (EComponent*, int parameterIndex) { gestures.end (parameterIndex); }

//==============================================================================
void MarvonAudioProcessorEditor::panChanged (float pan, int tap) { setTapParameter (tap, tapPanParameter, pan); }
void MarvonAudioProcessorEditor::predelayChanged (float seconds, int tap) { setTapParameter (tap, tapPredelayParameter, seconds); }
void MarvonAudioProcessorEditor::delayTimeChanged (float seconds, int tap) { setTapParameter (tap, tapDelayTimeParameter, seconds); }
void MarvonAudioProcessorEditor::feedbackChanged (float feedback, int tap) { setTapParameter (tap, tapFeedbackParameter, feedback); }
void MarvonAudioProcessorEditor::highCutGainChanged (float gain, int tap) { setTapParameter (tap, tapHighCutGainParameter, gain); }
void MarvonAudioProcessorEditor::activeChanged (float active, int tap) { setTapParameter (tap, tapActiveParameter, active); }
void MarvonAudioProcessorEditor::predelayGainChanged (float gain, int tap) { setTapParameter (tap, tapPredelayGainParameter, gain); }

void MarvonAudioProcessorEditor::handleDragStarted() { draggingHandles = true; }

void MarvonAudioProcessorEditor::handleDragEnded()
{
    draggingHandles = false;
    // Closes just the gestures that setTapParameter opened during this drag. The list is then
    // emptied so that the next drag begins them afresh.
    for (const int index : dragGestures)
        gestures.end (index);
    dragGestures.clear();
}

void MarvonAudioProcessorEditor::editModeChanged (int mode) { delaysView.setEditMode (mode); }

//==============================================================================
PatternShape MarvonAudioProcessorEditor::patternShape()
{
    // The order must match the fields of PatternShape: feedback, spread, base pre-delay, tap
    // count.
    return { patternSliders[0].getValue(), patternSliders[1].getValue(), patternSliders[2].getValue(),
             patternSliders[3].getValue() };
}

void MarvonAudioProcessorEditor::renderRandomPattern()
{
    // Each value is a change of its own (begin, set, end), in the order the taps are built.
    const auto pattern = makeRandomPattern (patternShape(), random);
    for (int k = 0; k < numTaps; ++k)
    {
        const auto& tap = pattern[(size_t) k];
        if (! tap.active)
        {
            // Only the switch is changed; the tap's other parameters keep their earlier values.
            setParameter (tapParameter (k, tapActiveParameter), 0.0f);
            continue;
        }
        // The pattern's values go to setParameter without a range conversion, so they count as
        // 0..1 parameter values, unlike those the map reports.
        setParameter (tapParameter (k, tapFeedbackParameter), tap.feedback);
        setParameter (tapParameter (k, tapPredelayGainParameter), tap.predelayGain);
        setParameter (tapParameter (k, tapHighCutGainParameter), tap.highCutGain);
        setParameter (tapParameter (k, tapDelayTimeParameter), tap.delayTime);
        setParameter (tapParameter (k, tapPanParameter), tap.pan);
        setParameter (tapParameter (k, tapPredelayParameter), tap.predelay);
        // Set last, so that a tap that was off comes on only after its six other values are in
        // place.
        setParameter (tapParameter (k, tapActiveParameter), 1.0f);
    }
    // setParameter does not touch the map, so one refresh after the loop shows the whole pattern.
    showTaps();
}
} // namespace marvon
