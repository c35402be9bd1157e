/*
 * Lays out a row of buttons and converts between the selected index and the parameter value. The
 * group holds the value and the buttons ask it for the selection while painting, so a change has
 * to repaint them all. A click goes from the button's mouseUp to the group's buttonClicked, then
 * through indexToValue to the delegate. valueToIndex and indexToValue must stay matched in every
 * mode, or a click would select a different button.
 */
#include "HVRadioButtons.h"

#include <cmath>

namespace harvelin::parameter_widgets
{
HVRadioButtons::Button::Button (HVRadioButtons& ownerIn, int indexIn, juce::String captionIn, float width,
                                float height, int spacingIn)
    : index (indexIn), buttonWidth (width), buttonHeight (height), spacing (spacingIn),
      caption (std::move (captionIn)), owner (ownerIn)
{
}

void HVRadioButtons::Button::paint (juce::Graphics& g)
{
    const auto selected = owner.getSelectedIndex() == index;
    // Selection wins over hover. A missing hover image falls back to the off image, but a selected
    // button without an on image gets the vector dot.
    const auto& image = selected ? onImage : (hovered && hoverImage.isValid() ? hoverImage : offImage);
    const auto bounds = getLocalBounds().toFloat();

    if (image.isValid())
    {
        g.drawImage (image, bounds, juce::RectanglePlacement::stretchToFit);
        return;
    }

    const auto dot = juce::jmin (bounds.getHeight(), 10.0f);
    const auto dotBox = juce::Rectangle<float> (dot, dot).withCentre ({ dot / 2.0f, bounds.getCentreY() });
    g.setColour (juce::Colour (0xa0222222));
    g.fillEllipse (dotBox);

    if (selected)
    {
        g.setColour (juce::Colour (0xfff0f0f0));
        g.fillEllipse (dotBox.reduced (dot / 4.0f));
    }

    g.setColour (juce::Colour (0xf0222222));
    g.drawText (caption, bounds.withTrimmedLeft (dot + 4.0f), juce::Justification::centredLeft, true);
}

void HVRadioButtons::Button::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void HVRadioButtons::Button::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void HVRadioButtons::Button::mouseUp (const juce::MouseEvent& e)
{
    // Releasing outside the button cancels the click.
    if (isEnabled() && getLocalBounds().contains (e.getPosition()))
        owner.buttonClicked (index);
}

HVRadioButtons::HVRadioButtons (int valueToIndexMode) : mode (valueToIndexMode)
{
}

HVRadioButtons::~HVRadioButtons()
{
    // The buttons go before the component base removes its children.
    removeAllChildren();
}

HVRadioButtons::Button& HVRadioButtons::addButton (juce::String caption, float width, float height, int spacing)
{
    // The count is taken before the append, so a button's index equals its position in the vector.
    // Each added button also changes which values map to which index.
    buttons.push_back (std::make_unique<Button> (*this, getNumButtons(), std::move (caption), width, height, spacing));
    auto& button = *buttons.back();
    addAndMakeVisible (button);
    resized();
    return button;
}

int HVRadioButtons::refreshSelection()
{
    // A delegate value that is not finite keeps the group's current value.
    const auto v = delegate != nullptr ? sanitiseNormalisedValue (delegate->getValue (parameterIndex), getValue())
                                       : getValue();
    setValueAndRepaint (v);

    for (auto& button : buttons)
        button->repaint();

    return valueToIndex (v);
}

int HVRadioButtons::valueToIndex (float v) const
{
    const auto n = getNumButtons();

    if (n == 0)
        return -1;

    v = sanitiseNormalisedValue (v, 0.0f);
    int index = 0;

    // Nearest integer with halves rounded up (the values are never negative here).
    const auto nearest = [] (float x) { return static_cast<int> (std::floor (x + 0.5f)); };

    // With 4 buttons and v = 0.6, mode 1 rounds 2.4 to 2, mode 2 truncates 1.8 to 1 and the
    // default rounds 1.8 to 2. In mode 1, v = 1 gives 4, which jmin brings back to 3.
    switch (mode)
    {
        case 1: index = juce::jmin (nearest (v * static_cast<float> (n)), n - 1); break;
        case 2: index = static_cast<int> (static_cast<float> (n - 1) * v); break;
        default: index = nearest (static_cast<float> (n - 1) * v); break;
    }

    return juce::jlimit (0, n - 1, index);
}

float HVRadioButtons::indexToValue (int index) const
{
    const auto n = getNumButtons();

    // A single button would make n - 1 zero in the divisions below.
    if (n <= 1)
        return 0.0f;

    index = juce::jlimit (0, n - 1, index);
    const auto i = static_cast<float> (index);

    // With 4 buttons, index 1 becomes 0.25 in mode 1, 1.5 / 3 = 0.5 in mode 2 and 1/3 by default;
    // valueToIndex maps each back to 1.
    switch (mode)
    {
        case 1: return i / static_cast<float> (n);
        // The middle of the index's range, so that the truncation cannot fall one short.
        case 2: return juce::jmin (1.0f, (i + 0.5f) / static_cast<float> (n - 1));
        default: return i / static_cast<float> (n - 1);
    }
}

void HVRadioButtons::resized()
{
    float x = 0.0f;

    for (auto& button : buttons)
    {
        // x stays fractional and only the bounds are rounded, so rounding errors do not add up
        // along the row.
        button->setBounds (juce::Rectangle<float> (x, 0.0f, button->buttonWidth, button->buttonHeight).toNearestInt());
        x += button->buttonWidth + static_cast<float> (button->spacing);
    }
}

void HVRadioButtons::buttonClicked (int index)
{
    if (! isEnabled())
        return;

    // Stored before the delegate is called, so the group already has the new value during the
    // gesture. Clicking the selected button reports again and can move the value: by default with
    // 4 buttons, 0.6 becomes 2/3.
    setValueAndRepaint (indexToValue (index));

    for (auto& button : buttons)
        button->repaint();

    if (delegate != nullptr)
    {
        delegate->beginGesture (this, parameterIndex);
        delegate->valueChanged (this, parameterIndex, getValue());
        delegate->endGesture (this, parameterIndex);
    }
}
} // namespace harvelin::parameter_widgets
