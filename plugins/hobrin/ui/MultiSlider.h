#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace hobrin
{
/** A horizontal strip with several draggable handles that divide it into coloured regions.

    Each handle's value is a position 0..1 along the strip (pixels = width * value). Handle i is
    held within [(i + 1) s, 1 - (n - i) s], s being the minimum spacing and n the handle count,
    and a handle moved towards a neighbour closer than s pushes that neighbour along (in a chain
    when needed), so neighbouring handles always stay at least s apart. A mouse press within the
    grab distance of a handle picks it up; dragging moves it by the mouse's travel over the width
    (a tenth of that with Alt held). */
class MultiSlider : public juce::Component
{
public:
    /** Told about handle changes; called in reverse order of registration. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void valueChanged (MultiSlider* slider, int index) = 0;
        virtual void dragStarted (MultiSlider* slider, int index) = 0;
        virtual void dragEnded (MultiSlider* slider, int index) = 0;
    };

    explicit MultiSlider (int numHandles = 3);
    ~MultiSlider() override;

    /** Moves handle `index` to `value` (normalised), within its limits, pushing its neighbours
        away as needed. With notify, the listeners hear valueChanged for every handle moved.
        Non-finite values and indices out of range are ignored. */
    void setValue (float value, int index, bool notify);
    float getValue (int index) const noexcept;
    int getNumHandles() const noexcept { return static_cast<int> (values.size()); }

    void setRegionColour (int region, juce::Colour colour);
    juce::Colour getRegionColour (int region) const noexcept;

    /** The smallest distance between neighbouring handles (normalised); values are not moved. */
    void setMinimumSpacing (float spacing) noexcept { minimumSpacing = spacing; }
    float getMinimumSpacing() const noexcept { return minimumSpacing; }

    /** Pixels on either side of a handle within which a press picks it up. */
    int getGrabDistance() const noexcept { return grabDistance; }

    /** The handle being dragged, -1 when none. */
    int getDraggedHandle() const noexcept { return draggedHandle; }

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

protected:
    /** Called after every change of a value; empty here. */
    virtual void valueUpdated (int index, float value);
    virtual void notifyDragStarted (int index);
    virtual void notifyValueChanged (int index);
    virtual void notifyDragEnded (int index);

    /** Fills region r (0..n) between handle r - 1 and handle r (or the strip's ends). */
    void paintRegions (juce::Graphics& g) const;

    const std::vector<Listener*>& getListeners() const noexcept { return listeners; }

private:
    // direction: -1 pushes only lower neighbours, +1 only higher ones, 0 both. A pushed
    // neighbour never pushes back towards the handle that moved it (it is s away already; a
    // push-back could only come from rounding and would nudge the values by an ulp each time).
    void setValueInternal (float value, int index, bool notify, int direction);

    float minimumSpacing = 0.125f;
    int grabDistance = 5;
    std::vector<float> values;
    std::vector<juce::Colour> regionColours;
    float lastMouseX = 0.0f;
    int draggedHandle = -1;
    std::vector<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiSlider)
};

} // namespace hobrin
