#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nimbel
{
/** The status line: the name, value and description of the control under the mouse, or what
    the learn button does, with a bar that shows a value's place in its range.

    setInfo shows a text and fades the view in, by 0.2 a tick of its 16 ms timer up to a level
    of 1.5 (so that it stays fully visible for a moment after it stops being shown); hide lets it
    fade out, and once it is transparent the texts are cleared and the timer stops. It starts
    transparent. The layout follows the width: wide above 683 px (one line), narrow below
    248 px, medium in between (the description below the value). Message thread only. */
class InfoView : public juce::Component,
                 public juce::Timer
{
public:
    enum class Layout
    {
        narrow,
        medium,
        wide
    };

    static constexpr juce::uint32 textColour = 0xffeeedeb;
    static constexpr juce::uint32 trackColour = 0x1aeeedeb;
    static constexpr juce::uint32 barColour = 0xcceeedeb;
    static constexpr int timerMilliseconds = 16;
    static constexpr float fadeStep = 0.2f, maximumLevel = 1.5f;

    InfoView();

    void setFonts (juce::Font title, float titleHeight, juce::Font valueFont, float valueHeight,
                   juce::Font description, float descriptionHeight);

    /** Shows the texts. The bar shows normalisedValue and only appears with a measure text
        (which sizes the value field). parameterIndex says whose information it is (-1 none). */
    void setInfo (const juce::String& title, const juce::String& valueText, const juce::String& description,
                  float normalisedValue, const juce::String& measure, int parameterIndex);

    /** Empty texts, value 0, no parameter. */
    void clear();

    /** No longer shown: the view fades out on its timer, and belongs to no parameter. */
    void hide();

    void timerCallback() override;
    void paint (juce::Graphics& g) override;

    /** The layout of a width. */
    static Layout layoutFor (int width) noexcept;

    /** Where paint puts things at the current size and texts. */
    struct Areas
    {
        juce::Rectangle<float> title, value, description, track, bar;
        bool valueBelow = false; // medium or narrow without a description: the value moves down
    };
    Areas getAreas() const;

    bool isShowing() const noexcept { return showing; }
    float getLevel() const noexcept { return level; }
    int getParameterIndex() const noexcept { return parameterIndex; }
    const juce::String& getTitle() const noexcept { return title; }
    const juce::String& getValueText() const noexcept { return valueText; }
    const juce::String& getDescription() const noexcept { return description; }
    const juce::String& getMeasure() const noexcept { return measure; }
    float getNormalisedValue() const noexcept { return normalisedValue; }

private:
    bool hasText() const { return title.isNotEmpty() || valueText.isNotEmpty() || description.isNotEmpty(); }

    juce::Font titleFont, valueFont, descriptionFont;
    float titleHeight = 24.0f, valueHeight = 24.0f, descriptionHeight = 14.0f;
    juce::String title, valueText, description;
    float normalisedValue = 0.0f;
    juce::String measure;
    bool showing = false;
    float level = 0.0f;
    int parameterIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoView)
};
} // namespace nimbel
