/*
 * Builds the plug-in window from its controls and links them to the processor in both directions.
 * User changes arrive in valueChanged, which sends the page and grid groups to their own handling
 * and passes other indices to the gestures object. Changes from the processor arrive by the timer,
 * through update, and after a state restore through changeListenerCallback. Page changes run
 * through showPage, which keeps the processor, the page buttons, the envelope editor and
 * currentPage in step, then has showEnvelopePage rebuild the title and the backdrop. The lock and
 * unlock pair lends the processor's callback lock to the envelope editor while it writes.
 */
#include "ui/OstrelAudioProcessorEditor.h"

#include "OstrelAudioProcessor.h"

#include <OstrelIdentity.h>
#include <WebPage.h>
#include <ostrel_artwork.h>
#include <widgets-legacy/EmbeddedImages.h>

#include <cmath>

namespace ostrel
{
namespace
{
namespace kit = harvelin::legacy_widgets;

juce::Image image (const char* name) { return kit::loadImageResource (name); }

// The strings stay alive in the caller until both images are loaded, so the raw character pointers
// are valid for the calls.
ERadioButtons::ImagePair imagePair (const juce::String& off, const juce::String& on)
{
    return { image (off.toRawUTF8()), image (on.toRawUTF8()) };
}

// Images are drawn at their own size from the component's top left.
const juce::RectanglePlacement unscaled (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop
                                        | juce::RectanglePlacement::doNotResize);

// Used for both the envelope editor and the backdrop drawn in paint, so the other pages' curves
// line up with the one being edited.
constexpr juce::Point<int> envelopePosition { 90, 61 };
constexpr juce::Point<int> titlePosition { 90, 35 };

// The knobs by parameter, with their page's colour and place.
struct KnobPlace
{
    ParameterIndex parameter;
    juce::uint32 colour;
    int x, y, size, steps;
};
// An entry's position here decides which element of knobs it sets up, and nothing more: later
// lookups go by parameter index, so the order may change freely. The entry count must stay at
// numKnobs.
constexpr std::array<KnobPlace, OstrelAudioProcessorEditor::numKnobs> knobPlaces { {
    { volumeRange, 0xffdf4c5f, 88, 399, 59, 0 },
    { highCutRange, 0xff59c788, 209, 399, 59, 0 },
    { highCutResonance, 0xff59c788, 215, 489, 46, 0 },
    { lowCutRange, 0xff8864ad, 332, 399, 59, 0 },
    { lowCutResonance, 0xff8864ad, 337, 489, 46, 0 },
    { glitchRange, 0xfff2a840, 455, 399, 59, 0 },
    { delayTimeFactor, 0xff31abe8, 575, 399, 59, 8 },
    { delayFeedback, 0xff31abe8, 575, 479, 59, 0 },
} };

// The pad's parameters: the low-cut handle's x and y, the high-cut handle's x and y.
constexpr std::array<int, 4> padParameters { delayLowCutFrequency, delayLowCutResonance, delayHighCutFrequency,
                                             delayHighCutResonance };

// The page titles, by page.
constexpr std::array<const char*, EnvelopeEditor::numPages> titleImages {
    "param_title_volume_png", "param_title_hicut_png", "param_title_locut_png", "param_title_glitch_png",
    "param_title_delay_png"
};

// The grid buttons' names, by grid index (off, then the cells).
constexpr std::array<const char*, EnvelopeEditor::numGrids> gridNames { "_off", "32", "24", "16", "12", "8", "6", "4" };
} // namespace

// Members are initialised in the order the class declares them, and this list relies on it:
// currentTable is looked up with currentPage, and envelopeEditor receives both. Moving those
// declarations would hand over values not yet set.
OstrelAudioProcessorEditor::OstrelAudioProcessorEditor (OstrelAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      currentPage (p.getEnvelopePage()),
      currentTable (&p.getTable (currentPage)),
      envelopeEditor (currentPage, currentTable, p.getGridIndex(), EnvelopeEditor::defaultBendRadius,
                      [&p] (int index) { return p.getDisplayValue (index); }, this),
      gestures (p.getParameters())
{
    // Must come before the first image() call below, since the images are loaded by name.
    kit::setResourceLookup (&resources::getNamedResource);
    // Promises that paint covers the whole window, which its fillAll does.
    setOpaque (true);

    // The envelope editor lies under the background and takes the mouse through its window.
    envelopeEditor.setTopLeftPosition (envelopePosition);
    // Children added later lie in front, so the order of the addAndMakeVisible calls is the
    // stacking order: envelope, background, title, then the controls.
    addAndMakeVisible (envelopeEditor);

    background.setImage (image ("background_alt_png"), unscaled);
    background.setBounds (0, 0, editorWidth, editorHeight);
    // The background spans the whole window in front of the envelope editor; if it took clicks, no
    // press would reach the envelope.
    background.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (background);

    title.setImagePlacement (unscaled);
    title.setInterceptsMouseClicks (false, false);
    title.setTopLeftPosition (titlePosition);
    addAndMakeVisible (title);

    std::vector<ERadioButtons::ImagePair> pages (EnvelopeEditor::numPages, imagePair ("envelope_off_png", "envelope_on_png"));
    // The group's value is the page scaled to 0..1, so page 2 of 0..4 starts at 0.5. altClicked
    // turns such a value back into a page.
    pageGroup.setup (pages, ERadioButtons::Direction::horizontal, 66, { 89, 343 }, { 56, 53 }, pageGroupIndex,
                     (float) currentPage / (float) (EnvelopeEditor::numPages - 1), this);
    addAndMakeVisible (pageGroup);

    std::vector<ERadioButtons::ImagePair> lengths;
    for (int beats = 1; beats <= 8; ++beats)
        lengths.push_back (imagePair ("envlength_" + juce::String (beats) + "_png",
                                      "envlength_" + juce::String (beats) + "_active_png"));
    // Unlike the page and grid groups, this one carries a real parameter index, so its changes go
    // on to the host through gestures.
    lengthGroup.setup (lengths, ERadioButtons::Direction::vertical, 10, { 16, 64 }, { 54, 25 }, envelopeLength,
                       parameter (envelopeLength).getValue(), this);
    addAndMakeVisible (lengthGroup);

    // Eight 40-pixel buttons from x 506 end at the envelope editor's right edge (826).
    std::vector<ERadioButtons::ImagePair> grids;
    // The name goes in the middle of the resource name: "32" gives grid32_off_png and
    // grid32_on_png, and "_off" gives grid_off_off_png and grid_off_on_png.
    for (const auto* name : gridNames)
        grids.push_back (imagePair (juce::String ("grid") + name + "_off_png", juce::String ("grid") + name + "_on_png"));
    gridGroup.setup (grids, ERadioButtons::Direction::horizontal, 0, { 506, 29 }, { 40, 20 }, gridGroupIndex,
                     (float) processor.getGridIndex() / (float) (EnvelopeEditor::numGrids - 1), this);
    addAndMakeVisible (gridGroup);

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        const auto& place = knobPlaces[i];
        auto& knob = knobs[i];
        knob.setCallback (this);
        knob.setParameterIndex (place.parameter);
        knob.setColour (juce::Colour (place.colour));
        knob.setSteps (place.steps);
        knob.setValue (parameter (place.parameter).getValue(), false);
        knob.setBounds (place.x, place.y, place.size, place.size);
        addAndMakeVisible (knob);
    }

    delayFilter.setParameterIndices (padParameters[0], padParameters[1], padParameters[2], padParameters[3]);
    // The starting values go in before the callback is set, so loading them cannot be reported
    // back as user changes.
    for (const int index : padParameters)
        delayFilter.setValueFor (index, parameter (index).getValue());
    delayFilter.setCallback (this);
    delayFilter.setBounds (673, 397, 154, 73);
    addAndMakeVisible (delayFilter);

    const auto logoImage = image ("btn_harv_empty_png");
    logo.setImages (logoImage, logoImage);
    logo.setBounds (764, 567, 81, 29);
    logo.setCallback (this);
    addAndMakeVisible (logo);

    // Needs the envelope editor's size and the current page, and prepares the title and backdrop
    // for the first paint.
    showEnvelopePage();
    setSize (editorWidth, editorHeight);

    // The listener and the timer start last because their callbacks touch every group, knob and
    // pad set up above.
    processor.getStateRestoredBroadcaster().addChangeListener (this);
    startTimer (timerIntervalMs);
}

OstrelAudioProcessorEditor::~OstrelAudioProcessorEditor()
{
    // Timer and listener go first, so neither can call into the editor while it is being taken
    // apart.
    stopTimer();
    processor.getStateRestoredBroadcaster().removeChangeListener (this);
    // A drag the window closes on still ends its gesture: the controls close what they opened
    // as they go, and anything left open is closed here.
    for (auto& knob : knobs)
        knob.setCallback (nullptr);
    // gestures is declared after the knobs and the pad and is therefore destroyed before them.
    // With their callback cleared, they cannot reach it through the editor during their own
    // destruction.
    delayFilter.setCallback (nullptr);
    gestures.endAll();
}

// The cast checks nothing: the index must be that of a real parameter, never pageGroupIndex or
// gridGroupIndex.
juce::AudioProcessorParameter& OstrelAudioProcessorEditor::parameter (int index) const
{
    return processor.getOstrelParameter (static_cast<ParameterIndex> (index));
}

EKnob* OstrelAudioProcessorEditor::getKnob (int parameterIndex) noexcept
{
    for (auto& knob : knobs)
        if (knob.getParameterIndex() == parameterIndex)
            return &knob;
    return nullptr;
}

// The filter pad's four parameters and the cycle length fall to the default, as do the negative
// group indices, so touching those controls leaves the page as it is.
int OstrelAudioProcessorEditor::pageOfParameter (int parameterIndex) noexcept
{
    switch (parameterIndex)
    {
        case volumeRange:      return EnvelopeEditor::volumePage;
        case highCutResonance:
        case highCutRange:     return EnvelopeEditor::highCutPage;
        case lowCutResonance:
        case lowCutRange:      return EnvelopeEditor::lowCutPage;
        case glitchRange:      return EnvelopeEditor::glitchPage;
        case delayTimeFactor:
        case delayFeedback:    return EnvelopeEditor::delaySendPage;
        default:               return -1;
    }
}

//==============================================================================
void OstrelAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
    // Drawn by the parent, so it lies beneath the envelope editor, which paints no background of
    // its own.
    g.drawImageAt (otherEnvelopes, envelopePosition.x, envelopePosition.y);
}

void OstrelAudioProcessorEditor::showPage (int page)
{
    // Out-of-range pages are brought to the nearest end: 7 becomes 4 and -3 becomes 0.
    page = juce::jlimit (0, EnvelopeEditor::numPages - 1, page);
    currentPage = page;
    processor.setEnvelopePage (page);
    pageGroup.select (page);
    currentTable = &processor.getTable (page);
    if (envelopeEditor.getTable() != currentTable)
    {
        envelopeEditor.setTable (currentTable);
        envelopeEditor.setPage (page);
        envelopeEditor.repaint();
    }
    // Runs even when the page stays the same, because after a state restore the other tables may
    // hold new curves. It reads currentPage, which must be set by now.
    showEnvelopePage();
}

void OstrelAudioProcessorEditor::showEnvelopePage()
{
    const auto titleImage = image (titleImages[(size_t) currentPage]);
    title.setImage (titleImage, unscaled);
    title.setSize (titleImage.getWidth(), titleImage.getHeight());

    std::array<const EnvelopeTable*, EnvelopeEditor::numPages> tables {};
    // All five tables are passed, the current one included; currentPage tells the drawing which
    // one to leave out.
    for (int page = 0; page < EnvelopeEditor::numPages; ++page)
        tables[(size_t) page] = &processor.getTable (page);
    otherEnvelopes = EnvelopeEditor::createOtherEnvelopesImage (envelopeEditor.getWidth(), envelopeEditor.getHeight(),
                                                                tables, currentPage);
    repaint (envelopeEditor.getBounds());
}

void OstrelAudioProcessorEditor::update()
{
    // Asks the current table alone. The other pages' curves are part of the backdrop image and
    // change when showEnvelopePage rebuilds it.
    if (currentTable->takeDirty())
        envelopeEditor.repaint();
    envelopeEditor.updatePlayback (processor.getCurrentPhase());
    showParameterValues();
}

void OstrelAudioProcessorEditor::showParameterValues()
{
    for (auto& knob : knobs)
        knob.setValueAndRepaint (parameter (knob.getParameterIndex()).getValue());
    for (const int index : padParameters)
        delayFilter.setValueFor (index, parameter (index).getValue());
    // Compared first, so the group is not repainted on every timer tick.
    if (const float length = parameter (envelopeLength).getValue(); length != lengthGroup.getValue())
        lengthGroup.setValueAndRepaint (length);
}

void OstrelAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // A state restore: its page, grid, tables and parameters.
    showPage (processor.getEnvelopePage());
    const int grid = processor.getGridIndex();
    gridGroup.select (grid);
    envelopeEditor.setGridIndex (grid);
    // showPage repaints the envelope when the table pointer changes. A restore can refill the same
    // table and change the grid, so the repaint is asked for here in any case.
    envelopeEditor.repaint();
    showParameterValues();
}

//==============================================================================
void OstrelAudioProcessorEditor::valueChanged (EComponent*, int parameterIndex, float value)
{
    if (parameterIndex == pageGroupIndex)
    {
        // Takes the button index from the group itself, so the scaled value needs no rounding
        // back.
        showPage (pageGroup.getSelectedIndex());
        return;
    }
    if (parameterIndex == gridGroupIndex)
    {
        const int grid = gridGroup.getSelectedIndex();
        envelopeEditor.setGridIndex (grid);
        processor.setGridIndex (grid);
        envelopeEditor.repaint();
        return;
    }
    gestures.change (parameterIndex, value);
}

// Touching the high-cut resonance knob on the volume page brings up page 1. When the page is
// already shown nothing happens, which spares rebuilding the blurred backdrop on each touch.
void OstrelAudioProcessorEditor::controlTouched (EComponent*, int parameterIndex)
{
    if (const int page = pageOfParameter (parameterIndex); page >= 0 && page != currentPage)
        showPage (page);
}

void OstrelAudioProcessorEditor::buttonClicked (EComponent*)
{
    harvelin::platform::openWebPage (juce::URL (identity::webPage));
}

float OstrelAudioProcessorEditor::getDefaultValue (int parameterIndex)
{
    // The page and grid groups use negative indices, which must not reach parameter() and its
    // unchecked cast; they get 0 instead.
    if (parameterIndex < 0 || parameterIndex >= numParameters)
        return 0.0f;
    return parameter (parameterIndex).getDefaultValue();
}

void OstrelAudioProcessorEditor::beginGesture (EComponent*, int parameterIndex) { gestures.begin (parameterIndex); }

void OstrelAudioProcessorEditor::endGesture (EComponent*, int parameterIndex) { gestures.end (parameterIndex); }

// Resets the envelope of the page button that was clicked, which need not be the page on show. The
// value is that button's place in 0..1, so 0.75 gives 4 * 0.75 = 3, the glitch page. The factor 4
// is numPages - 1 and must follow it. Values that are not finite are turned away before the
// rounding.
void OstrelAudioProcessorEditor::altClicked (EComponent*, int parameterIndex, float value)
{
    if (parameterIndex != pageGroupIndex || ! std::isfinite (value))
        return;
    // The processor holds its callback lock for the fill alone; the drawing follows after.
    const int page = juce::jlimit (0, EnvelopeEditor::numPages - 1, juce::roundToInt (4.0f * value));
    processor.resetTable (page);
    if (page == currentPage)
        envelopeEditor.repaint();
    // Needed when another page was reset, as its curve shows in the backdrop.
    showEnvelopePage();
}

// One lock serves all tables, so the arguments are not used. Each call must be matched by unlock
// on the same thread; until then, other threads wanting this lock wait.
void OstrelAudioProcessorEditor::lock (EnvelopeTable&, EnvelopeEditor&)
{
    processor.getCallbackLock().enter();
}

void OstrelAudioProcessorEditor::unlock (EnvelopeTable&, EnvelopeEditor&)
{
    processor.getCallbackLock().exit();
}
} // namespace ostrel
