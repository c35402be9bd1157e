/*
 * Builds and runs the plug-in window, keeping its widgets and the processor in step in both
 * directions. Towards the screen, update() compares the processor's state with what is shown and
 * changes the widgets without notification, so nothing echoes back as a user edit. Towards the
 * processor, slider and button callbacks write parameters through setNotifyingHost(), with
 * openGestures counting nested gestures. shownCrossovers links the two paths: it holds the last
 * parameter values seen, so a tick can tell a change from outside from one already handled.
 */
#include "ui/HobrinAudioProcessorEditor.h"

#include "HobrinAudioProcessor.h"

#include <HobrinIdentity.h>
#include <SafeMediaData.h>
#include <WebPage.h>
#include <hobrin_artwork.h>

#include <cmath>

namespace hobrin
{
namespace
{
namespace kit = harvelin::callback_widgets;

constexpr float baseWidth = 400.0f, baseHeight = 120.0f;
constexpr float baseFontHeight = 10.5f;
constexpr float baseLabelWidth = 30.0f;
constexpr float logoOpacity = 0.4f;

/** The editor's typeface from the embedded "AvenirNextRegular_ttf" once its bytes are checked;
    null (the framework's default typeface) when they are missing or unusable. */
juce::Typeface::Ptr makeTypeface (kit::ResourceLookup resources)
{
    // Each failure falls back to null instead of stopping the editor. The size is tested for being
    // positive before the cast, because a negative int would turn into a huge size_t.
    if (resources == nullptr)
        return nullptr;
    int size = 0;
    const char* data = resources ("AvenirNextRegular_ttf", size);
    if (data == nullptr || size <= 0 || ! harvelin::platform::isUsableFontData (data, (size_t) size))
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

// Gives a finite, positive scale whatever the source returns, and 1 without a source. NaN compares
// unequal to itself, so letting it through would make update() reload the images on every tick.
float scaleOf (const std::function<float()>& source)
{
    const float scale = source ? source() : 1.0f;
    return std::isfinite (scale) && scale > 0.0f ? scale : 1.0f;
}
} // namespace

HobrinAudioProcessorEditor::HobrinAudioProcessorEditor (HobrinAudioProcessor& p)
    : HobrinAudioProcessorEditor (p, Environment {})
{
}

// The order matters in several places: the resource table is registered before anything is looked
// up, zoom is set before the first setSize() because resized() reads it, and the strip gets its
// start values before the editor listens to it.
HobrinAudioProcessorEditor::HobrinAudioProcessorEditor (HobrinAudioProcessor& p, Environment e)
    : juce::AudioProcessorEditor (p),
      processor (p),
      environment (std::move (e)),
      multiSlider (20.0f, 20000.0f, 1.0f / 26.0f),
      valueBar (20.0f, 20000.0f),
      backgroundGradient (juce::Colour (0xff485563u), 0.0f, 96.0f, juce::Colour (0xff29323cu), 400.0f, 24.0f, false)
{
    kit::setResourceLookup (&resources::getNamedResource);

    zoom = processor.getZoom();
    setSize ((int) (baseWidth * zoom), (int) (baseHeight * zoom));
    setOpaque (true);

    typeface = makeTypeface (environment.resources);
    const auto font = typeface != nullptr ? juce::Font (typeface) : juce::Font();

    logoButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    logoButton.addListener (this);
    addAndMakeVisible (logoButton);
    addAndMakeVisible (iconImage);

    valueBar.setFont (font.withHeight (baseFontHeight));
    addAndMakeVisible (valueBar);
    // Connected before the start values go in, so that the read-outs can follow them through
    // valueUpdated().
    multiSlider.setValueBar (&valueBar);

    multiSlider.setFont (font.withHeight (baseFontHeight));
    for (int b = 0; b < HobrinMultiSlider::numBands; ++b)
        multiSlider.setBandColour (juce::Colour (bandColours[b]), b);
    for (int i = 0; i < numCrossovers; ++i)
    {
        // Remembering the parameter's own value keeps the first tick from taking it for a change
        // and passing it to the group.
        shownCrossovers[(size_t) i] = parameter (i).getValue();
        multiSlider.setValue (shownCrossovers[(size_t) i], i, false);
    }
    for (int b = 0; b < numBands; ++b)
        multiSlider.setBandActive (processor.isBandActive (b), b, false);
    multiSlider.addListener (this);
    multiSlider.setBackdrop (backgroundGradient);
    addAndMakeVisible (multiSlider);

    buttonLookAndFeel.setFont (font);
    for (int i = 0; i < numGroupButtons; ++i)
    {
        auto& button = groupButtons[(size_t) i];
        button.setButtonText (juce::String (i + 1));
        button.setLookAndFeel (&buttonLookAndFeel);
        // In a radio group, switching one button on switches the others off, and a click on the
        // lit button leaves it lit.
        button.setRadioGroupId (1);
        button.addListener (this);
        addAndMakeVisible (button);
    }
    showGroup (processor.getGroup());

    zoomButton.addListener (this);
    zoomButton.setToggleState (zoom != 1.0f, juce::dontSendNotification);
    // Added after the strip, so that it lies on top of the strip's lower right corner and receives
    // the clicks there.
    addAndMakeVisible (zoomButton);

    // image() picks its pictures by displayScale, so the scale has to be known before
    // loadImages().
    displayScale = scaleOf (environment.displayScale);
    loadImages();
    // Replaces the provisional size from above and scales the fonts: at zoom 1.5 the height goes
    // from 180 to 170.
    setEditorZoom (zoom);

    startTimer (timerIntervalMs);
}

HobrinAudioProcessorEditor::~HobrinAudioProcessorEditor()
{
    stopTimer();
    multiSlider.removeListener (this);
    // The buttons must let go of the look-and-feel before it is destroyed.
    for (auto& button : groupButtons)
        button.setLookAndFeel (nullptr);
    // A window closed during a drag still ends the gestures the drag holds.
    for (int i = 0; i < (int) openGestures.size(); ++i)
        while (openGestures[(size_t) i] > 0)
            endGesture (i);
}

// The index is not checked. Crossovers come first and the band switches follow from numCrossovers
// on; openGestures uses the same numbering.
juce::AudioProcessorParameter& HobrinAudioProcessorEditor::parameter (int index) const
{
    return *processor.getParameters()[index];
}

juce::Image HobrinAudioProcessorEditor::image (const char* baseName) const
{
    return kit::loadImage (baseName, displayScale, environment.resources);
}

void HobrinAudioProcessorEditor::loadImages()
{
    const auto logo = image ("zederezavuzod");
    // One picture serves all three states; the overlay colour alone tells them apart: none at
    // rest, a light black tint under the mouse, full black when pressed. The leading false keeps
    // the bounds that resized() gives the button.
    logoButton.setImages (false, true, true,
                          logo, logoOpacity, juce::Colours::transparentBlack,
                          logo, logoOpacity, juce::Colour (0x33000000u),
                          logo, logoOpacity, juce::Colour (0xff000000u));

    const auto icon = image ("hobrin_icon");
    // Image equality compares the shared pixel data, not the pixels, so the component is left
    // alone when the lookup returns the very picture it already shows.
    if (! (iconImage.getImage() == icon))
        iconImage.setImage (icon);

    zoomButton.setImages (image ("zoom_in"), image ("zoom_out"));
}

// Sends no click notification; otherwise lighting a button would run buttonClicked() and set the
// group again.
void HobrinAudioProcessorEditor::showGroup (int group)
{
    // A group beyond the buttons lights none.
    for (int i = 0; i < numGroupButtons; ++i)
    {
        auto& button = groupButtons[(size_t) i];
        const bool on = i == group;
        if (button.getToggleState() != on)
            button.setToggleState (on, juce::dontSendNotification);
    }
}

//==============================================================================
void HobrinAudioProcessorEditor::setEditorZoom (float z)
{
    // Must come before setSize(), which calls resized() when the size changes, and resized() lays
    // out by this member.
    zoom = z;
    const int width = (int) (baseWidth * z);
    // At 1.5 this is 120 * 1.5 - 10.5 = 169.5, rounded to 170. The top row is not scaled, so the
    // window needs less than the full 180.
    const int height = z <= 1.0f ? (int) baseHeight : (int) std::round (baseHeight * z - 10.5f);
    setSize (width, height);

    // The height is worked out from the base size, not from the current font, so repeated zooming
    // does not add up: 10.5 becomes 15.75 and goes back to 10.5.
    const auto font = multiSlider.getFont().withHeight (baseFontHeight * z);
    multiSlider.setFont (font);
    valueBar.setFont (font);
    valueBar.setLabelWidth (baseLabelWidth * z);
    repaint();
}

void HobrinAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.setGradientFill (backgroundGradient);
    // Covers every pixel, as setOpaque (true) requires.
    g.fillAll();
}

void HobrinAudioProcessorEditor::resized()
{
    const int w = getWidth();
    const float z = zoom;

    // The icon, the buttons and the logo keep their pixel sizes at both zooms; those placed from w
    // follow the right edge. At width 400 the group buttons run from x = 186 to 349, and the logo
    // starts at 354.
    iconImage.setBounds (4, 8, 79, 17);
    for (int i = 0; i < numGroupButtons; ++i)
        groupButtons[(size_t) i].setBounds (w - 214 + 21 * i, 9, 16, 16);
    logoButton.setBounds (w - 46, 13, 39, 8);
    // The value bar ends where the strip begins: 27 + 16 = 43 at zoom 1 and 30 + 24 = 54 at zoom
    // 1.5.
    multiSlider.setBounds ((int) (5.0f * z), z > 1.0f ? 54 : 43, (int) (390.0f * z), (int) (72.0f * z));
    valueBar.setBounds ((int) (5.0f * z), z > 1.0f ? 30 : 27, (int) (390.0f * z), (int) (16.0f * z));
    // Placed from the strip's bounds, so the strip has to be laid out first.
    zoomButton.setBounds (multiSlider.getRight() - 18, multiSlider.getBottom() - 18, 15, 15);
}

//==============================================================================
void HobrinAudioProcessorEditor::update()
{
    multiSlider.setSpectrum ((float) processor.getSampleRate(), processor.takeSpectrum());

    // The strip follows the parameters without telling anyone; while the host is stopped, a
    // change that came through the parameter goes on to the rest of the group from here.
    const bool stopped = ! processor.isPlaying();
    for (int i = 0; i < numCrossovers; ++i)
    {
        const float v = parameter (i).getValue();
        // The comparison is exact because both sides are copies of the parameter's value. A value
        // that is not finite reaches neither the strip nor the group.
        if (v == shownCrossovers[(size_t) i] || ! std::isfinite (v))
            continue;
        shownCrossovers[(size_t) i] = v;
        multiSlider.setValue (v, i, false);
        if (stopped)
            passCrossoverToGroup (i, v);
    }

    for (int b = 0; b < numBands; ++b)
        if (const bool active = processor.isBandActive (b); active != multiSlider.isBandActive (b))
            multiSlider.setBandActive (active, b, false);

    showGroup (processor.getGroup());

    // The display scale can change while the window is open, for example on a move to another
    // screen.
    if (const float scale = scaleOf (environment.displayScale); scale != displayScale)
    {
        displayScale = scale;
        loadImages();
    }

    // Catches a zoom set elsewhere. The zoom button stores its value in the processor as well, so
    // its own click finds nothing to do here.
    if (const float z = processor.getZoom(); z != zoom)
    {
        zoom = z;
        zoomButton.setToggleState (zoom != 1.0f, juce::dontSendNotification);
        setEditorZoom (zoom);
    }
}

//==============================================================================
void HobrinAudioProcessorEditor::beginGesture (int index)
{
    // Only the first of several nested calls reaches the parameter; the others just count up.
    if (openGestures[(size_t) index]++ == 0)
        parameter (index).beginChangeGesture();
}

void HobrinAudioProcessorEditor::endGesture (int index)
{
    // dragEnded() calls this for every crossover, also those that never moved. Without the test
    // their counts would go negative and the next beginGesture() would not open anything.
    if (openGestures[(size_t) index] == 0)
        return;
    if (--openGestures[(size_t) index] == 0)
        parameter (index).endChangeGesture();
}

void HobrinAudioProcessorEditor::setNotifyingHost (int index, float value)
{
    if (openGestures[(size_t) index] > 0)
    {
        parameter (index).setValueNotifyingHost (value);
        return;
    }
    beginGesture (index);
    parameter (index).setValueNotifyingHost (value);
    endGesture (index);
}

void HobrinAudioProcessorEditor::passCrossoverToGroup (int index, float value)
{
    auto& pool = processor.getPool();
    // Equal values are skipped, which also ends the exchange between open editors of one group: a
    // member's editor may pass the received value on, but finds it already set everywhere.
    for (auto* member : pool.getRowMembers (processor.getGroup()))
    {
        if (member == &processor || member == nullptr)
            continue;
        auto& shared = *member->getParameters()[index];
        if (shared.getValue() == value)
            continue;
        shared.setValue (value);
        pool.notifyParameterChanged (member, index);
    }
}

void HobrinAudioProcessorEditor::dragStarted (MultiSlider*, int index)
{
    // A second start during a drag is ignored: it would raise a count to 2, and the single
    // endGesture() at the drag's end would leave that gesture open.
    if (index < 0 || index >= numCrossovers || dragging)
        return;
    dragging = true;
    beginGesture (index);
}

void HobrinAudioProcessorEditor::valueChanged (MultiSlider*, int index)
{
    if (index < 0 || index >= numCrossovers)
        return;
    const float v = multiSlider.getValue (index);

    // A neighbour the drag pushes along opens its own gesture at its first move; the drag's end
    // closes it with the dragged handle's.
    if (dragging && openGestures[(size_t) index] == 0)
        beginGesture (index);
    setNotifyingHost (index, v);
    // Read back instead of taking v, so that the next tick sees no difference even if the
    // parameter stored a slightly different value.
    shownCrossovers[(size_t) index] = parameter (index).getValue();

    if (! processor.isPlaying())
        passCrossoverToGroup (index, v);
}

void HobrinAudioProcessorEditor::dragEnded (MultiSlider*, int)
{
    if (! dragging)
        return;
    dragging = false;
    // If handle 0 pushed handle 1 along, the counts are 1, 1, 0: the first two gestures are closed
    // and the third call returns at once.
    for (int i = 0; i < numCrossovers; ++i)
        endGesture (i);
}

void HobrinAudioProcessorEditor::bandToggled (HobrinMultiSlider*, int band)
{
    if (band < 0 || band >= numBands)
        return;
    // The strip has switched its own state before it calls, so isBandActive() gives the new one.
    // With three crossovers, band 2 is parameter 5.
    setNotifyingHost (numCrossovers + band, multiSlider.isBandActive (band) ? 1.0f : 0.0f);
}

void HobrinAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == &logoButton)
    {
        harvelin::platform::openWebPage (juce::URL (identity::webPage));
        return;
    }

    if (button == &zoomButton)
    {
        zoom = zoom == 1.0f ? zoomedIn : 1.0f;
        processor.setZoom (zoom);
        zoomButton.setToggleState (zoom != 1.0f, juce::dontSendNotification);
        setEditorZoom (zoom);
        return;
    }

    for (int row = 0; row < numGroupButtons; ++row)
    {
        if (button != &groupButtons[(size_t) row])
            continue;

        // Joining a row with members copies their crossovers in, with host notification: the
        // host sees those changes inside gestures.
        const auto* first = processor.getPool().getFirstInRow (row);
        // Read before setGroup(), while the row still shows who was there. Nothing is bracketed
        // for the current row, an empty row, or one this instance already heads.
        const bool copies = row != processor.getGroup() && first != nullptr && first != &processor;
        if (copies)
            for (int i = 0; i < numCrossovers; ++i)
                beginGesture (i);
        // The copying happens inside this call, so the gestures open before it and close after it.
        processor.setGroup (row);
        if (copies)
            for (int i = 0; i < numCrossovers; ++i)
                endGesture (i);
        // Lights the group the processor reports, which need not be the clicked row.
        showGroup (processor.getGroup());
        return;
    }
}
} // namespace hobrin
