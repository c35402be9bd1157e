/*
 * Turns an interleaved stereo block into a mono sum, splits it into three bands, feeds the bands
 * to the playing taps and mixes the scaled tap sum with the dry input in place. Settings arrive
 * between blocks through setParameter, which stores the destination and hands it to a ramp or
 * fade. Until a first block has run they apply at once; after that they glide, and a new delay
 * length waits until what it would cut has faded out. A tap at rest takes a short path straight
 * from the settings, while one flagged as moving takes its gains from the ramps frame by frame.
 * The display records follow the settings rather than the ramps.
 */
#include "dsp/MarvonProcessor.h"
#include "dsp/SampleCount.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace marvon
{
namespace
{
constexpr double pi = 3.141592653589793238462643383279502884;

// Initial values of a tap before the processor sets it: silent, centred, a 50 ms delay.
constexpr float initialDelaySeconds = 0.05f;
} // namespace

//==============================================================================
// Depth (samples), rate (Hz) and initial pre-delay (s) of each tap. The initial pre-delay sets
// only the line's starting length; the processor sets every tap right after construction.
const MarvonProcessor::TapModulation MarvonProcessor::tapModulation[numTaps] = {
    { 17, 1.41225f, 0.089907f }, { 20, 0.418f, 0.069883f },   { 13, 2.02725f, 0.060738f }, { 22, 0.8605f, 0.038186f },
    { 17, 0.53225f, 0.102309f }, { 33, 0.89225f, 0.072293f }, { 10, 0.33325f, 0.102701f }, { 26, 1.43375f, 0.081513f },
    { 42, 2.41675f, 0.082849f }, { 29, 2.38725f, 0.100367f }, { 17, 0.268f, 0.051724f },   { 15, 0.53625f, 0.067101f },
    { 44, 1.68925f, 0.063616f }, { 38, 2.086f, 0.037746f },   { 14, 0.649f, 0.049851f },   { 12, 1.2665f, 0.086368f },
    { 11, 1.81325f, 0.05587f },  { 38, 1.33325f, 0.068037f }, { 45, 2.10325f, 0.097372f }, { 33, 1.234f, 0.052317f },
    { 45, 0.1235f, 0.076135f },  { 47, 1.14875f, 0.061881f }, { 21, 1.1745f, 0.056076f },  { 35, 1.8205f, 0.043799f },
    { 46, 0.18425f, 0.057095f }, { 31, 1.32425f, 0.104932f }, { 27, 2.4395f, 0.052062f },  { 24, 2.076f, 0.066212f },
    { 35, 1.14375f, 0.07033f },  { 32, 0.19975f, 0.038896f }, { 30, 0.98925f, 0.094018f }, { 45, 1.592f, 0.091918f },
    { 16, 0.3405f, 0.076149f },  { 12, 2.563f, 0.047682f },   { 25, 1.278f, 0.102447f },   { 40, 1.30775f, 0.094466f },
    { 26, 2.5475f, 0.099396f },  { 25, 1.8515f, 0.061785f },  { 25, 1.42975f, 0.089163f }, { 19, 1.79f, 0.047786f },
    { 13, 2.4765f, 0.058135f },  { 48, 2.3735f, 0.043165f },  { 16, 0.2335f, 0.085486f },  { 13, 2.2845f, 0.058486f },
    { 40, 1.38975f, 0.078187f }, { 35, 1.90425f, 0.067163f }, { 17, 0.69625f, 0.093908f }, { 33, 0.705f, 0.050375f },
    { 25, 2.57875f, 0.03871f },  { 12, 1.60275f, 0.059104f },
};

namespace
{
// Each tap's LFO table depends only on the tap's fixed depth: one set of fifty (800 kB) serves
// every instance in the process, built by the first.
const LfoTable& lfoTableOfTap (int tap)
{
    // A function-local static is initialised once even when several threads arrive together, so
    // engines built at the same time share one set. The first call comes from a constructor, which
    // keeps this allocation out of process.
    static const std::unique_ptr<const LfoTable[]> tables = []
    {
        auto built = std::make_unique<LfoTable[]> ((size_t) MarvonProcessor::numTaps);
        for (int k = 0; k < MarvonProcessor::numTaps; ++k)
            built[(size_t) k] = LfoTable (MarvonProcessor::tapModulation[k].depthSamples);
        return built;
    }();
    return tables[(size_t) tap];
}
} // namespace

// Builds the lines first, because settleMotion and refreshDisplay dereference them for every tap.
// Ramp lengths are set before settleMotion places the ramps on their values.
MarvonProcessor::MarvonProcessor (float rate) : sampleRate (rate)
{
    for (int k = 0; k < numTaps; ++k)
    {
        const auto& modulation = tapModulation[k];
        feedbackLines[(size_t) k] = std::make_unique<FeedbackDelayLine> (sampleRate, initialDelaySeconds, 0.0f);
        predelayLines[(size_t) k] = std::make_unique<ModulatedPredelayLine> (sampleRate, lfoTableOfTap (k),
                                                                            modulation.rateHz,
                                                                            modulation.initialPredelaySeconds);
        pans[(size_t) k] = panFor (0.0f);
        highCutGains[(size_t) k] = 1.0f;
        // An active value of 0 keeps the tap out of the playing list, so a new engine gives no wet
        // signal until a tap is switched on.
        activeValues[(size_t) k] = 0.0f;
        predelayGains[(size_t) k] = 1.0f;
    }

    splitter.clearState();
    updateSplits();

    // One length, derived from the sample rate, serves every ramp and fade of the engine.
    const int fade = harvelin::plugin::shortFadeSamples (sampleRate);
    for (auto* ramp : { &mixRamp, &lowSplitRamp, &midSplitRamp, &lowGainRamp, &midGainRamp, &highGainRamp, &divisorRamp })
        ramp->setLength (fade);
    for (auto& m : motion)
    {
        for (auto* ramp : { &m.left, &m.right, &m.highCut, &m.predelayGain, &m.feedback })
            ramp->setLength (fade);
        for (auto* f : { &m.active, &m.heard, &m.feedIn, &m.feedW })
            f->setLength (fade);
    }
    settleMotion();

    for (int k = 0; k < numTaps; ++k)
        refreshDisplay (k);
}

MarvonProcessor::~MarvonProcessor() = default;

//==============================================================================
MarvonProcessor::Pan MarvonProcessor::panFor (float p) noexcept
{
    // Both sides start from the centre gain, which shrinks as the pan leaves the centre, while the
    // side panned towards gains the distance p. At p = 0 both are 0.708; at p = 0.5 left is 0.354
    // and right 0.854; at p = 1 left is 0 and right 1.
    const float k = panCentreGain;
    if (p > 0.0f)
        return { (1.0f - p) * k, (1.0f - p) * k + p, p };
    return { (1.0f + p) * k - p, (1.0f + p) * k, p };
}

// Takes the coefficients from the split settings, not from their ramps, so it gives the
// destination values even if a ramp is still on its way.
void MarvonProcessor::updateSplits() noexcept
{
    splitter.lowCoefficient = ThreeBandSplitter::coefficientFor (lowSplit, sampleRate);
    splitter.midCoefficient = ThreeBandSplitter::coefficientFor (midSplit, sampleRate);
    splitter.lowMultiplier = 1.0;
    splitter.midMultiplier = 1.0;
    splitter.highMultiplier = 1.0;
}

// A waiting delay counts as movement although its fade may already have ended: the ramped path in
// process is where waiting lengths are taken over, so the tap has to stay on it.
bool MarvonProcessor::TapMotion::anythingMoves() const noexcept
{
    return left.isMoving() || right.isMoving() || highCut.isMoving() || predelayGain.isMoving() || feedback.isMoving()
           || active.isMoving() || heard.isMoving() || feedIn.isMoving() || feedW.isMoving() || delayWaits || predelayWaits;
}

void MarvonProcessor::setParameter (int type, float value) noexcept
{
    // The splitter and the feedback lines feed their own state back, so a single NaN let in here
    // would keep circulating after the setting was corrected.
    if (! std::isfinite (value))
        return;

    if (type >= firstTapType && type < numTypes)
    {
        // Type 32, for example, gives 25 after subtracting 7: tap 25 / 7 = 3 and field 25 % 7 = 4,
        // the delay time of tap 3.
        const int tap = (type - firstTapType) / fieldsPerTap;
        setTapField (tap, (type - firstTapType) % fieldsPerTap, value);
        refreshDisplay (tap);
        return;
    }

    switch (type)
    {
        case mixType: setGlobal (mix, mixRamp, value); break;
        case lowSplitType: setGlobal (lowSplit, lowSplitRamp, value); break;
        case midSplitType: setGlobal (midSplit, midSplitRamp, value); break;
        case lowGainType: setGlobal (lowGain, lowGainRamp, value); break;
        case midGainType: setGlobal (midGain, midGainRamp, value); break;
        case highGainType: setGlobal (highGain, highGainRamp, value); break;
        default: break; // zoomType and unknown types
    }
}

// The field takes the destination at once, so the getters report the new setting while the sound
// is still gliding towards it.
void MarvonProcessor::setGlobal (float& field, harvelin::plugin::ShortRamp& ramp, float value) noexcept
{
    field = value;
    ramp.setTarget (value, running);
    // The flag is raised here but not lowered, since another global may still be moving. It falls
    // at the end of process or in settleMotion.
    globalsMoving = globalsMoving || ramp.isMoving();
    // Splits that apply at once set their coefficients at once; moving ones follow their ramps.
    if (! running && (&ramp == &lowSplitRamp || &ramp == &midSplitRamp))
        updateSplits();
}

// Stores the setting, aims its ramp or fade, then raises the tap's moving flag if anything is
// under way. As with the globals, the flag is lowered elsewhere: in process or in settleSilentTap.
void MarvonProcessor::setTapField (int tap, int field, float value) noexcept
{
    const auto k = (size_t) tap;
    auto& m = motion[k];
    switch (field)
    {
        case tapPan:
            pans[k] = panFor (value);
            m.left.setTarget (pans[k].left, running);
            m.right.setTarget (pans[k].right, running);
            break;
        case tapHighCutGain: highCutGains[k] = value; m.highCut.setTarget (value, running); break;
        case tapFeedback:
            // The ramp's target is the stored feedback setting; there is no separate array for it.
            // While running, process copies the ramp into the line frame by frame, so the line is
            // written directly only when nothing glides.
            m.feedback.setTarget (value, running);
            if (! running)
                feedbackLines[k]->setFeedback (value);
            break;
        case tapPredelay: setTapPredelay (tap, value); break;
        case tapDelayTime:
            setTapDelay (tap, samplesFor (static_cast<double> (value) * sampleRate, feedbackLines[k]->getCapacity()));
            break;
        case tapActive: activeValues[k] = value; m.active.setOn (value >= 0.5f, running); break;
        case tapPredelayGain: predelayGains[k] = value; m.predelayGain.setTarget (value, running); break;
        default: break;
    }
    m.moving = m.moving || m.anythingMoves();
}

// Changing the length clears the line, which would click if done while it sounds. A silent tap
// changes at once; an audible one records the length and lets applyWaitingDelays set it later.
void MarvonProcessor::setTapDelay (int tap, int length) noexcept
{
    auto& m = motion[(size_t) tap];
    auto& line = *feedbackLines[(size_t) tap];
    if (! running || m.active.isOff()) // nothing of the tap is heard
    {
        line.setLength (length);
        m.delayWaits = false;
        restIfNothingWaits (m);
        return;
    }
    // The line's output fades out of the pre-delay line first, so that the echoes end smoothly.
    const int n = line.lengthFor (length);
    // Comparing the clamped length keeps a request that ends up at the current one from causing a
    // fade. It also cancels an earlier wait: if the setting returns to the old length before the
    // change is made, the output fades back in and the echoes survive.
    m.delayWaits = n != line.getLength();
    m.delayLength = n;
    m.feedW.setOn (! m.delayWaits, true);
}

// Works like setTapDelay, but closes the fade on the tap's output instead of the one between the
// two lines, because here it is the pre-delay line's own contents that will be cleared.
void MarvonProcessor::setTapPredelay (int tap, float seconds) noexcept
{
    auto& m = motion[(size_t) tap];
    auto& line = *predelayLines[(size_t) tap];
    if (! running || m.active.isOff())
    {
        line.setPredelay (seconds);
        m.predelayWaits = false;
        restIfNothingWaits (m);
        return;
    }
    // The tap's output fades out first, so that the pre-delay's contents end smoothly.
    m.predelayWaits = line.lengthFor (seconds) != line.getLength();
    m.predelaySeconds = seconds;
    m.heard.setOn (! m.predelayWaits, true);
}

// Opens the three line fades without a glide. The check matters because one delay may have been
// applied while the other still waits, and that one still needs its fade.
void MarvonProcessor::restIfNothingWaits (TapMotion& m) noexcept
{
    if (! m.delayWaits && ! m.predelayWaits)
        for (auto* f : { &m.heard, &m.feedIn, &m.feedW })
            f->setOn (true, false);
}

// Brings a tap to its destination in one step, for a tap that has faded out or when the whole
// engine is settled. The waiting lengths go in first and their flags drop, so that
// restIfNothingWaits then opens the fades.
void MarvonProcessor::settleSilentTap (int tap) noexcept
{
    const auto k = (size_t) tap;
    auto& m = motion[k];
    if (m.delayWaits)
        feedbackLines[k]->setLength (m.delayLength);
    if (m.predelayWaits)
        predelayLines[k]->setPredelay (m.predelaySeconds);
    m.delayWaits = m.predelayWaits = false;
    restIfNothingWaits (m);
    // Setting each ramp to its own target without a glide ends the movement and leaves the setting
    // unchanged.
    for (auto* ramp : { &m.left, &m.right, &m.highCut, &m.predelayGain, &m.feedback })
        ramp->setTarget (ramp->getTarget(), false);
    // The short path in process uses the factor held in the line, which may still be a value from
    // the middle of the ramp.
    feedbackLines[k]->setFeedback (m.feedback.getTarget());
    m.active.setOn (m.active.isOn(), false);
    m.moving = false;
    refreshDisplay (tap);
}

// With both delays waiting, both fades must have closed, so the two changes land in the same
// frame. If the line's output has faded but the tap's has not, neither is applied yet.
bool MarvonProcessor::TapMotion::readyForDelays() const noexcept
{
    return (delayWaits || predelayWaits) && (! delayWaits || feedW.isOff()) && (! predelayWaits || heard.isOff());
}

void MarvonProcessor::applyWaitingDelays (int tap) noexcept
{
    // What a cleared line would cut has faded out: the lines take their new lengths (clearing
    // them), and the input of each cleared line fades in, so its first new echo starts smoothly.
    auto& m = motion[(size_t) tap];
    if (m.delayWaits)
    {
        feedbackLines[(size_t) tap]->setLength (m.delayLength);
        // Closing at once and then opening with a glide restarts the fade from zero. It scales the
        // line's new input, not the part that recirculates.
        m.feedIn.setOn (false, false);
        m.feedIn.setOn (true, true);
        m.feedW.setOn (true, false); // the cleared line gives silence for its whole length
        m.delayWaits = false;
    }
    if (m.predelayWaits)
    {
        predelayLines[(size_t) tap]->setPredelay (m.predelaySeconds);
        // Overrides the immediate opening above when both delays change: the cleared pre-delay
        // line must also receive its first input through a fade.
        m.feedW.setOn (false, false);
        m.feedW.setOn (true, true);
        m.heard.setOn (true, true);
        m.predelayWaits = false;
    }
    refreshDisplay (tap);
}

// Ends every glide on the stored settings, passing false throughout so that it works whatever
// `running` says. The values are placed in the ramps before settleSilentTap, which re-applies the
// ramps' targets.
void MarvonProcessor::settleMotion() noexcept
{
    divisorRamp.setTarget (divisorRamp.getTarget(), false);
    mixRamp.setTarget (mix, false);
    lowSplitRamp.setTarget (lowSplit, false);
    midSplitRamp.setTarget (midSplit, false);
    lowGainRamp.setTarget (lowGain, false);
    midGainRamp.setTarget (midGain, false);
    highGainRamp.setTarget (highGain, false);
    updateSplits();
    globalsMoving = false;

    for (int k = 0; k < numTaps; ++k)
    {
        auto& m = motion[(size_t) k];
        m.left.setTarget (pans[(size_t) k].left, false);
        m.right.setTarget (pans[(size_t) k].right, false);
        m.highCut.setTarget (highCutGains[(size_t) k], false);
        m.predelayGain.setTarget (predelayGains[(size_t) k], false);
        m.active.setOn (activeValues[(size_t) k] >= 0.5f, false);
        settleSilentTap (k);
    }
}

void MarvonProcessor::refreshDisplay (int tap) noexcept
{
    const auto k = (size_t) tap;
    const auto& predelay = *predelayLines[k];
    const auto& delay = *feedbackLines[k];
    auto& record = displayRecords[k];
    record.pan = pans[k].position;
    record.highCutGain = highCutGains[k];
    // The settings, also while they ramp or wait for the tap to fade out: the map shows where a
    // tap is going, as the editor's own records from the parameters do.
    const auto& m = motion[k];
    record.feedback = m.feedback.getTarget();
    // While a length waits, the line still holds the old one, so the seconds come from the length
    // the line will have, clamped as the line would clamp it.
    record.predelaySeconds = predelaySecondsOf (m.predelayWaits ? predelay.lengthFor (m.predelaySeconds) : predelay.getLength(), sampleRate);
    record.delaySeconds = delaySecondsOf (m.delayWaits ? m.delayLength : delay.getLength(), sampleRate);
    record.active = activeValues[k];
    record.predelayGain = predelayGains[k];
}

// Besides silencing the lines and the splitter, this returns the engine to its state before the
// first block: settings made from here on apply at once until process runs again.
void MarvonProcessor::clearState() noexcept
{
    settleMotion();
    running = false;
    splitter.clearState();
    for (int k = 0; k < numTaps; ++k)
    {
        feedbackLines[(size_t) k]->clear();
        predelayLines[(size_t) k]->clear();
    }
}

// Swapping std::array members exchanges their elements, so displayRecords stays at its address and
// the lines change owner by pointer. Everything that belongs together must cross together: line
// lengths and coefficients depend on sampleRate, and ramps and flags on the settings. A new
// stateful member needs a swap here too.
void MarvonProcessor::swapContents (MarvonProcessor& other) noexcept
{
    std::swap (mix, other.mix);
    std::swap (midSplit, other.midSplit);
    std::swap (lowSplit, other.lowSplit);
    std::swap (lowGain, other.lowGain);
    std::swap (midGain, other.midGain);
    std::swap (highGain, other.highGain);
    std::swap (intProperty, other.intProperty);
    std::swap (feedbackLines, other.feedbackLines);
    std::swap (predelayLines, other.predelayLines);
    std::swap (splitter, other.splitter);
    std::swap (highCutGains, other.highCutGains);
    std::swap (predelayGains, other.predelayGains);
    std::swap (pans, other.pans);
    std::swap (activeValues, other.activeValues);
    std::swap (sampleRate, other.sampleRate);
    std::swap (displayRecords, other.displayRecords);
    std::swap (motion, other.motion);
    std::swap (mixRamp, other.mixRamp);
    std::swap (lowSplitRamp, other.lowSplitRamp);
    std::swap (midSplitRamp, other.midSplitRamp);
    std::swap (lowGainRamp, other.lowGainRamp);
    std::swap (midGainRamp, other.midGainRamp);
    std::swap (highGainRamp, other.highGainRamp);
    std::swap (divisorRamp, other.divisorRamp);
    std::swap (globalsMoving, other.globalsMoving);
    std::swap (running, other.running);
}

//==============================================================================
void MarvonProcessor::process (float* interleaved, int numBytes, int numFrames)
{
    // A frame is two floats, 8 bytes, so 4096 bytes hold at most 512 frames even if numFrames asks
    // for more.
    const int frames = std::min (numFrames, numBytes / static_cast<int> (2 * sizeof (float)));
    if (interleaved == nullptr || frames <= 0)
        return;

    // The taps that play (also those still fading out), and how many of them count towards the
    // divisor.
    std::array<int, numTaps> playing {};
    // The list is made once per block, which is enough because settings do not change during one.
    // It spares the frame loop from testing all fifty taps.
    int numPlaying = 0;
    int counted = 0;
    for (int k = 0; k < numTaps; ++k)
    {
        auto& m = motion[(size_t) k];
        const float active = activeValues[(size_t) k];
        if (active >= 0.5f || ! m.active.isOff())
            playing[(size_t) numPlaying++] = k;
        else if (m.moving) // it has faded out: nothing of it is heard, so all arrives at once
            settleSilentTap (k);
        // A tap that is fading out still plays but has left the count, so the divisor heads for
        // its new value while the tap dies away. A value of exactly 0.5 plays without being
        // counted.
        if (active > 0.5f)
            ++counted;
    }
    // The 2 keeps the divisor above zero: no taps give 1.4, ten give 8.4 and fifty give 36.4.
    const float divisor = static_cast<float> ((counted + 2) * 0.7);
    divisorRamp.setTarget (divisor, running);
    const bool divisorMoving = divisorRamp.isMoving();

    // The two cosines are a quarter turn apart, so their squares add up to 1. Mix 0 gives dry 1
    // and wet about 0; mix 0.5 gives 0.707 for both.
    float dry = std::cos (static_cast<float> (static_cast<double> (mix) * pi * 0.5));
    float wet = std::cos (static_cast<float> ((1.0 - static_cast<double> (mix)) * pi * 0.5));

    auto& s = splitter;
    double c1 = s.lowCoefficient;
    double c2 = s.midCoefficient;
    const double lowScale = s.lowMultiplier;
    const double midScale = s.midMultiplier;
    const double highScale = s.highMultiplier;
    double lowG = lowGain;
    double midG = midGain;
    double highG = highGain;
    const bool globalsMove = globalsMoving;

    for (int i = 0; i < frames; ++i)
    {
        float* frame = interleaved + 2 * i;
        // Both inputs are kept before the frame is overwritten, since the dry part of the output
        // needs them at the end.
        const float left = frame[0];
        const float right = frame[1];

        if (globalsMove)
        {
            const double mixNow = mixRamp.next();
            dry = std::cos (static_cast<float> (mixNow * pi * 0.5));
            wet = std::cos (static_cast<float> ((1.0 - mixNow) * pi * 0.5));
            if (lowSplitRamp.isMoving())
                c1 = ThreeBandSplitter::coefficientFor (lowSplitRamp.next(), sampleRate);
            if (midSplitRamp.isMoving())
                c2 = ThreeBandSplitter::coefficientFor (midSplitRamp.next(), sampleRate);
            lowG = lowGainRamp.next();
            midG = midGainRamp.next();
            highG = highGainRamp.next();
        }

        const double x = static_cast<double> ((left + right) * 0.7f);

        // Each stage moves towards its input by the fraction c1 of the distance. The stages run in
        // order, so each takes the value its predecessor has just reached in this frame.
        s.low[0] = (x - s.low[0]) * c1 + ThreeBandSplitter::tiny + s.low[0];
        s.low[1] = (s.low[0] - s.low[1]) * c1 + s.low[1];
        s.low[2] = (s.low[1] - s.low[2]) * c1 + s.low[2];
        s.low[3] = (s.low[2] - s.low[3]) * c1 + s.low[3];

        s.mid[0] = (x - s.mid[0]) * c2 + ThreeBandSplitter::tiny + s.mid[0];
        s.mid[1] = (s.mid[0] - s.mid[1]) * c2 + s.mid[1];
        s.mid[2] = (s.mid[1] - s.mid[2]) * c2 + s.mid[2];
        s.mid[3] = (s.mid[2] - s.mid[3]) * c2 + s.mid[3];

        // The oldest entry is read before the shift, which makes d the input of three frames ago.
        const double d = s.history[2];
        s.history[2] = s.history[1];
        s.history[1] = s.history[0];
        s.history[0] = x;

        const double lowLP = s.low[3];
        // The bands come from subtraction, so they add up to d again. With d = 1, the mid cascade
        // at 0.7 and the low one at 0.2, high is 0.3, mid is 0.5 and low is 0.2.
        const double high = d - s.mid[3];
        const double midBand = d - (high + lowLP);

        // Low and mid are the same for all taps and are summed once; the high band stays apart
        // because each tap weights it with its own high-cut gain.
        const double lowMid = static_cast<double> (static_cast<float> (lowLP * lowScale * lowG + midG * midBand * midScale));
        const double highPart = high * highScale * highG;

        float sumL = 0.0f;
        float sumR = 0.0f;
        for (int r = 0; r < numPlaying; ++r)
        {
            const auto k = (size_t) playing[(size_t) r];
            auto& m = motion[k];
            // At rest the settings equal the ramps' targets and the fades are open, so the gains
            // are read directly and no ramp is advanced.
            if (! m.moving)
            {
                const float in = static_cast<float> ((static_cast<double> (highCutGains[k]) * highPart + lowMid)
                                                     * static_cast<double> (predelayGains[k]));
                const float w = feedbackLines[k]->process (in);
                const float out = predelayLines[k]->process (w);
                sumL += out * pans[k].left;
                sumR += out * pans[k].right;
                continue;
            }

            // A tap on its way: every gain from its ramp, the lines' inputs and the output through
            // their fades.
            feedbackLines[k]->setFeedback (m.feedback.next());
            const float in = static_cast<float> ((static_cast<double> (m.highCut.next()) * highPart + lowMid)
                                                 * static_cast<double> (m.predelayGain.next()));
            const float w = feedbackLines[k]->process (in * m.feedIn.next());
            // The pre-delay line still runs while the tap's output is faded down, and its result
            // is scaled afterwards. Its input has a separate fade because the feedback line may be
            // the one about to be cleared.
            const float out = predelayLines[k]->process (w * m.feedW.next()) * (m.heard.next() * m.active.next());
            sumL += out * m.left.next();
            sumR += out * m.right.next();
            // Checked after this frame's output has been taken, so the new lengths start with the
            // next frame.
            if (m.readyForDelays())
                applyWaitingDelays ((int) k);
        }

        // Scales the wet sum alone; the dry signal does not depend on how many taps play.
        const float divisorNow = divisorMoving ? divisorRamp.next() : divisor;
        sumL = sumL / divisorNow;
        sumR = sumR / divisorNow;

        frame[0] = wet * sumL + dry * left;
        frame[1] = wet * sumR + dry * right;
    }

    // What has arrived rests again on the exact path.
    if (globalsMove)
    {
        globalsMoving = false;
        for (auto* ramp : { &mixRamp, &lowSplitRamp, &midSplitRamp, &lowGainRamp, &midGainRamp, &highGainRamp })
            globalsMoving = globalsMoving || ramp->isMoving();
        if (! lowSplitRamp.isMoving() && ! midSplitRamp.isMoving())
            updateSplits();
    }
    for (int r = 0; r < numPlaying; ++r)
    {
        auto& m = motion[(size_t) playing[(size_t) r]];
        // A tap that arrives in the middle of a block stays on the ramped path until this point,
        // then takes the short one from the next block.
        if (m.moving)
            m.moving = m.anythingMoves();
    }

    // Set once a block has really been processed; an empty call returns earlier and leaves
    // settings applying at once.
    running = true;
}
} // namespace marvon
