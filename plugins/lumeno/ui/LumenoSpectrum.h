#pragma once

#include <HVSpectrumAnalyzerComponent.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumeno
{
/** The input spectrum with the trigger's band marked on it.

    The analyzer sits 19 pixels below the view's top and reaches 10 pixels below its bottom
    edge, where the view clips it: the analyzer's floor line stays out of sight. It is filled in
    teal with rounded corners, analysed down to -80 dB and drawn from -80 dB (bottom) to -25 dB
    (top). The trigger band, from f x 2^(-cents/2400) to f x 2^(cents/2400) on the analyzer's
    logarithmic axis, is marked twice: in cream under the spectrum and in translucent cream over
    it, so the band reads both where the spectrum is low and where it covers the band. The
    editor sets the analyzer's frequency range and feeds it. It takes no clicks. Message thread
    only.
*/
class LumenoSpectrum : public juce::Component
{
public:
    /** A band across the full height, from left to right x (pixels, clipped to the view). */
    class FreqTargetView : public juce::Component
    {
    public:
        explicit FreqTargetView (juce::Colour colour);

        /** Stores the band and repaints when it changed. */
        void setBand (float leftX, float rightX);
        float getLeft() const noexcept { return left; }
        float getRight() const noexcept { return right; }
        juce::Colour getColour() const noexcept { return colour; }

        /** The filled part of the view: the band clipped to 0..width. */
        juce::Rectangle<float> getFilledArea() const;

        void paint (juce::Graphics& g) override;

    private:
        float left = 0.0f, right = 0.0f;
        juce::Colour colour;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FreqTargetView)
    };

    static constexpr int analyzerTop = 19;      // the analyzer's y in the view
    static constexpr int analyzerOverhang = 10; // pixels of the analyzer below the view's bottom
    static constexpr float floorDb = -80.0f, topDb = -25.0f;
    static constexpr float cornerRadius = 8.0f;

    /** numFrames: the slots of the analyzer's queues (the editor passes the processor's fifo
        capacity). */
    explicit LumenoSpectrum (int numFrames);
    ~LumenoSpectrum() override = default;

    /** Marks the band around frequencyHz (its centre) that is widthCents wide. Values that are
        not numbers, and frequencies that are not above 0, are ignored. */
    void setTrigger (float frequencyHz, float widthCents);

    harvelin::parameter_widgets::HVSpectrumAnalyzerComponent& getAnalyzer() noexcept { return analyzer; }
    FreqTargetView& getMarkUnder() noexcept { return markUnder; }
    FreqTargetView& getMarkOver() noexcept { return markOver; }

    void resized() override;

private:
    harvelin::parameter_widgets::HVSpectrumAnalyzerComponent analyzer;
    FreqTargetView markUnder { juce::Colour (0xffede6d9) };
    FreqTargetView markOver { juce::Colour (0x99ede6d9) };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumenoSpectrum)
};
} // namespace lumeno
