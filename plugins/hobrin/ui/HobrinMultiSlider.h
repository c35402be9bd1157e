#pragma once

#include "ui/FreqView.h"
#include "ui/HobrinValueBar.h"
#include "ui/MultiSlider.h"

#include <array>
#include <optional>
#include <vector>

namespace hobrin
{
/** Hobrin's crossover display: three handles (the crossover frequencies, normalised by the
    square law) over four clickable bands "A" to "D", drawn over the input spectrum.

    A press within the grab distance of a handle drags it; a press elsewhere on a band darkens
    that band, and the release toggles it wherever the mouse then is, telling the
    `HobrinMultiSlider::Listener`s through `bandToggled`. An inactive band is drawn in grey.
    Handle changes are mirrored into the value bar given with `setValueBar`. */
class HobrinMultiSlider : public MultiSlider
{
public:
    static constexpr int numBands = 4;
    static constexpr juce::uint32 inactiveColour = 0xff747474u;

    class Listener : public MultiSlider::Listener
    {
    public:
        virtual void bandToggled (HobrinMultiSlider* slider, int band) = 0;
    };

    HobrinMultiSlider (float minimumHz, float maximumHz, float handleSpacing);
    ~HobrinMultiSlider() override;

    void setBandActive (bool active, int band, bool notify);
    bool isBandActive (int band) const noexcept;

    /** The colour of a band while it is active. */
    void setBandColour (juce::Colour colour, int band);
    juce::Colour getBandColour (int band) const noexcept;
    const juce::String& getBandName (int band) const noexcept;

    /** The value bar kept in step with the handles (not owned; null for none). */
    void setValueBar (HobrinValueBar* bar);

    void setFont (const juce::Font& newFont);
    const juce::Font& getFont() const noexcept { return font; }

    /** What the parent paints behind the strip, in the parent's coordinates. With it the strip is
        opaque and paints its rounded corners itself, so that the parent is not painted again under
        every spectrum step. */
    void setBackdrop (const juce::ColourGradient& parentFill);

    /** One display step of the spectrum (null when no new spectrum arrived); repaints when the
        shape changed. */
    void setSpectrum (float sampleRate, const float* spectrum);

    /** The band under (x, y), -1 outside the strip. */
    int getBandAt (float x, float y) const noexcept;
    /** Band i's horizontal extent in pixels. */
    juce::Range<float> getBandRange (int band) const noexcept;

    int getPressedBand() const noexcept { return pressedBand; }
    FreqView& getFreqView() noexcept { return freqView; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

protected:
    void valueUpdated (int index, float value) override;

private:
    /** What the kept pictures were drawn for. */
    struct LayerKey
    {
        int width = 0, height = 0;
        float scale = 0.0f;
        std::vector<float> values;
        std::array<juce::Colour, numBands> colours;
        juce::Font font;
        juce::Point<int> position;

        bool operator== (const LayerKey& other) const;
    };

    /** The strip drawn twice at the display's pixel density: as it looks where there is no
        spectrum, and as it looks where the spectrum covers it (the face black under the bands and
        handles). The spectrum changes every tick while audio plays; a tick draws the first and the
        second through the spectrum's shape, which is the same picture as the face, the spectrum,
        the half-transparent bands and the handles drawn one over the other. The two are drawn
        again only when a handle, a band, the font, the size, the place or the density changed. */
    struct Layers
    {
        juce::Image clear, covered;
        LayerKey drawnFor;
    };

    juce::Colour currentColour (int band) const noexcept;
    void placeFreqView();
    LayerKey layerKey (float scale) const;
    void drawLayers (LayerKey key);
    void paintStrip (juce::Graphics& g, bool covered) const;
    juce::Path outline() const;

    juce::Font font;
    std::array<juce::String, numBands> bandNames { "A", "B", "C", "D" };
    std::array<bool, numBands> bandActive { true, true, true, true };
    std::array<juce::Colour, numBands> bandColours;
    int pressedBand = -1;
    FreqView freqView;
    juce::ColourGradient shadow;
    std::optional<juce::ColourGradient> backdrop;
    Layers layers;
    HobrinValueBar* valueBar = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HobrinMultiSlider)
};

} // namespace hobrin
