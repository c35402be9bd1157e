#pragma once

// The crushed-wave picture on Sarvo's screen: one and a half periods of a sine shaped by the
// current saturation and quantised to about half the crusher's levels at the current bit depth,
// drawn over the "monitor" image with the maker's small logo. Clicked often enough, the screen
// shows cracked glass for as long as the editor is open.

#include <juce_gui_basics/juce_gui_basics.h>

namespace sarvo
{

class BitCrusherWave : public juce::Component
{
public:
    /** Loads "monitor", "harvel" and "broken_glass". */
    BitCrusherWave();

    /** The linked values of the saturation and bit-depth parameters (normalised 0..1); repaints
        when either changed. */
    void setParameters (float newSaturation, float newDepth);

    float getSaturation() const noexcept { return saturation; }
    float getDepth() const noexcept { return depth; }
    int getClickCount() const noexcept { return clickCount; }
    /** How often setParameters changed the picture (and so asked for a repaint). */
    int getPictureChanges() const noexcept { return pictureChanges; }

    /** The quantisation steps per half amplitude for a depth: about half the crusher's
        levels, ((depth^2 * 0.55 + 0.45)^18 * 2^23 + 1.5 + 1.696974) / 2. */
    static double stepsForDepth (double depth);

    /** Counts the click; from the third one on the count stays at 2 and the view repaints. */
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;

    static juce::Colour waveColour() { return juce::Colour (180, 66, 42); }

private:
    float saturation = 0.0f;
    float depth = 0.0f;
    int clickCount = 0;
    int pictureChanges = 0;
    juce::Image monitorImage, logoImage, glassImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BitCrusherWave)
};

} // namespace sarvo
