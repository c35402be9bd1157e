/*
 * Runs the audio path frame by frame: ramps advance, moved band filters are redesigned, the input
 * is split, compressed and summed, then the sum passes the peaking filters, output gain and
 * limiter. Setters store values, aim ramps and start fades, which process carries out. The flag
 * running, raised by the first processed block and dropped by reset, decides whether a change
 * glides or applies at once. Both compressor sets receive each frame, and selected names the one
 * that setters write to.
 */
#include "dsp/TumboProcessor.h"

#include <algorithm>
#include <cmath>

namespace zentor
{
namespace
{
// Rates the engine accepts from a host at all; others are ignored (or, at construction, taken as
// 22050 Hz).
bool isUsableRate (double rate) noexcept
{
    return std::isfinite (rate) && rate > 0.0 && rate <= 1.0e7;
}

// The engine runs at the host's rate, low ones included: band edges at or above half the rate are
// lowered to 0.49 times it, so every split, time and delay is what the parameters say.
float engineRateFor (double rate) noexcept
{
    return static_cast<float> (rate);
}

// One band's row in the tables below. The two tables differ in delay and look-ahead but not in
// knee, so switching sets keeps each band's curve. The delay is the same in all three rows, which
// keeps the bands aligned when they are summed.
struct CompressorLayout
{
    float delay, lookahead, knee;
};

// Delay, look-ahead (s) and knee width (dB) of the band compressors of each set.
constexpr CompressorLayout lookaheadBands[TumboProcessor::numBands] = {
    { 0.02f, 0.02f, 8.4f }, { 0.02f, 0.0092f, 10.4f }, { 0.02f, 0.0056f, 7.4f }
};
constexpr CompressorLayout directBands[TumboProcessor::numBands] = {
    { 0.0f, 0.0f, 8.4f }, { 0.0f, 0.0f, 10.4f }, { 0.0f, 0.0f, 7.4f }
};

// The limiter: ratio 1 (its detector never reduces), so it is its delay, the output stage and
// the final clamp.
constexpr float limiterKnee = 10.0f;
constexpr float limiterRatio = 1.0f;
constexpr float limiterThreshold = 0.0f;
constexpr float limiterAttack = 0.008192991f;
constexpr float limiterRelease = 0.087391898f;
constexpr float outputKnee = 3.0f;

// How long a split that a host moves takes to its new frequency: a band edge of these steep
// filters that sweeps across a tone turns its phase quickly, and sweeping faster than this shows
// as a click.
constexpr double splitGlideSeconds = 0.02;
} // namespace

//==============================================================================
void TumboProcessor::CompressorSet::clear() noexcept
{
    for (auto& band : bands)
        band->clear();
    limiter->clear();
}

//==============================================================================
TumboProcessor::TumboProcessor (double rate)
    : sampleRate (isUsableRate (rate) ? engineRateFor (rate) : 22050.0f)
{
    // Ramps are born at 0, so they are snapped: aiming them instead would fade the engine in over
    // its first 50 frames.
    for (auto& band : bands)
        band.makeup.snap (1.0f);

    inputGain.snap (1.0f);
    outputGain.snap (1.0f);
    setFadeLengths();
    lookaheadHeard.setOn (true, false);
    limiterHeard.setOn (true, false);
    lowSplit.snap (400.0f);
    midSplit.snap (3500.0f);
    designAllBands();

    for (auto* set : { &directSet, &lookaheadSet })
    {
        for (auto& band : set->bands)
            band = std::make_unique<BandCompressor>();
        set->limiter = std::make_unique<BandCompressor>();
    }
    configureCompressors();

    selected = &lookaheadSet;
    applyBandSettings();

    peaking[0].design (lowSplit.target, sampleRate);
    peaking[1].design (midSplit.target, sampleRate);
}

TumboProcessor::~TumboProcessor()
{
    shuttingDown.store (true);
}

void TumboProcessor::configureCompressors() noexcept
{
    for (int b = 0; b < numBands; ++b)
    {
        const BandSettings& s = bands[b];
        for (auto [set, layout] : { std::pair { &lookaheadSet, lookaheadBands }, std::pair { &directSet, directBands } })
            set->bands[b]->configure (sampleRate, layout[b].delay, layout[b].lookahead, s.ratio, s.threshold,
                                      layout[b].knee, s.attack, s.release, outputKnee);
    }

    // The limiter adds a delay of its own after the band delay: with both switches on at 44100 Hz
    // the path is about 882 + 882 = 1764 samples late.
    lookaheadSet.limiter->configure (sampleRate, 0.02f, 0.02f, limiterRatio, limiterThreshold, limiterKnee,
                                     limiterAttack, limiterRelease, outputKnee);
    directSet.limiter->configure (sampleRate, 0.0f, 0.0f, limiterRatio, limiterThreshold, limiterKnee,
                                  limiterAttack, limiterRelease, outputKnee);
}

//==============================================================================
void TumboProcessor::setSampleRate (double rate) noexcept
{
    if (! isUsableRate (rate))
        return;

    const float newRate = engineRateFor (rate);
    if (! (std::abs (newRate - sampleRate) > 1.0f))
        return;

    // Stored before the calls below, since they read the member.
    sampleRate = newRate;
    designAllBands();
    setFadeLengths();

    for (auto* set : { &directSet, &lookaheadSet })
    {
        for (auto& band : set->bands)
            band->setSampleRate (static_cast<int> (sampleRate));
        set->limiter->setSampleRate (static_cast<int> (sampleRate));
    }

    // Redesigned from the filter's own frequency, not the split's target, so a filter caught in
    // the middle of a glide stays where its ramp is.
    for (auto& filter : peaking)
        filter.design (filter.getFrequency(), sampleRate);
}

void TumboProcessor::reset() noexcept
{
    for (auto& filter : filters)
        filter.reset();
    for (auto& filter : peaking)
        filter.reset();
    directSet.clear();
    lookaheadSet.clear();

    // Starting afresh, the next settings apply at once and no fade is left half-way.
    running = false;
    // Setting a fade to the state it already aims at, without fading, puts it at its end value.
    // hostMoved is left alone here; the next setSplit call finds running false and clears it.
    for (auto* fade : { &lookaheadHeard, &limiterHeard })
        fade->setOn (fade->isOn(), false);
    for (auto& band : bands)
        for (auto* fade : { &band.muting, &band.bypassing })
            fade->setOn (fade->isOn(), false);
}

void TumboProcessor::setFadeLengths() noexcept
{
    const int length = harvelin::plugin::shortFadeSamples (sampleRate);
    lookaheadHeard.setLength (length);
    limiterHeard.setLength (length);
    for (auto& band : bands)
    {
        band.muting.setLength (length);
        band.bypassing.setLength (length);
    }
}

bool TumboProcessor::hasEmptyBand() const noexcept
{
    // Judged on the splits as last designed, so the answer can change during a ramp. The low band
    // is also empty for a low split at or below 10 Hz.
    return filters[low].isEmpty() || filters[mid].isEmpty() || filters[high].isEmpty();
}

int TumboProcessor::getDelaySamples (bool lookaheadOn, bool limiterOn) const noexcept
{
    const CompressorSet& set = lookaheadOn ? lookaheadSet : directSet;
    // The low band stands for all three, whose delays are equal within a set.
    return set.bands[low]->getDelaySamples() + (limiterOn ? set.limiter->getDelaySamples() : 0);
}

//==============================================================================
void TumboProcessor::designBand (int band, bool continuing) noexcept
{
    // Reads the ramps' current values, not their targets. Neighbouring bands share a split, so one
    // moved split means designing two bands.
    const double rate = sampleRate;
    switch (band)
    {
        case low:  filters[low].design (lowBandBottom, lowSplit.current, rate, continuing); break;
        case mid:  filters[mid].design (lowSplit.current, midSplit.current, rate, continuing); break;
        case high: filters[high].design (midSplit.current, highBandTop, rate, continuing); break;
        default: break;
    }
}

void TumboProcessor::designAllBands() noexcept
{
    for (int b = 0; b < numBands; ++b)
        designBand (b);
    designedLowSplit = lowSplit.current;
    designedMidSplit = midSplit.current;
}

void TumboProcessor::followSplit (PeakingFilter& filter, float split) noexcept
{
    // Exact comparison works because the filter keeps the values it was given. Once a glide has
    // reached its target, this does nothing.
    if (filter.getFrequency() != split || filter.getSampleRate() != sampleRate)
        filter.design (split, sampleRate);
}

void TumboProcessor::setSplit (int index, RampedValue& split, float hz) noexcept
{
    // Running, a moved split glides over splitGlideSeconds and its peaking filter follows the
    // ramp (process); before that the filter sits at the target at once.
    if (running)
        hostMoved[index] = hostMoved[index] || hz != split.target;
    else
    {
        hostMoved[index] = false;
        followSplit (peaking[index], hz);
    }

    // The mark persists when the same value arrives again while running. moveTo then leaves the
    // glide alone, whereas setTarget would squeeze what is left of it into 50 frames. At 44100 Hz
    // a glide takes 882 steps; below 2500 Hz the minimum of 50 applies.
    if (hostMoved[index])
        split.moveTo (hz, std::max (50, static_cast<int> (sampleRate * splitGlideSeconds)));
    else
        split.setTarget (hz);
}

void TumboProcessor::setLowSplit (float hz) noexcept
{
    setSplit (0, lowSplit, hz);
}

void TumboProcessor::setMidSplit (float hz) noexcept
{
    setSplit (1, midSplit, hz);
}

void TumboProcessor::setLookahead (float switchValue) noexcept
{
    lookahead = switchValue;
    selectCompressorSet();
}

void TumboProcessor::setLimiter (float switchValue) noexcept
{
    const bool wasOn = isOn (limiter);
    limiter = switchValue;
    // Running, the limiter's line has been fed all along and it fades in; before that it starts
    // cleared.
    if (! running && ! wasOn && isOn (switchValue))
        selected->limiter->clear();
    limiterHeard.setOn (isOn (switchValue), running);
}

void TumboProcessor::setMute (int band, float switchValue) noexcept
{
    bands[band].mute = switchValue;
    // Passing running makes the fade jump to its end while the engine is at rest; setBypass and
    // setLimiter use the same scheme.
    bands[band].muting.setOn (isOn (switchValue), running);
}

void TumboProcessor::setBypass (int band, float switchValue) noexcept
{
    bands[band].bypass = switchValue;
    bands[band].bypassing.setOn (isOn (switchValue), running);
}

void TumboProcessor::selectCompressorSet() noexcept
{
    CompressorSet* wanted = isOn (lookahead) ? &lookaheadSet : &directSet;
    if (wanted != selected)
    {
        // How much of the wanted set is in the output right now. At 0 it has only been delaying,
        // so it takes over the other set's envelopes. At, say, 0.3 the switch was flipped back
        // during a crossfade: the set is still compressing with envelopes of its own, and
        // replacing them could make its gain jump.
        const float heard = wanted == &lookaheadSet ? lookaheadHeard.value() : 1.0f - lookaheadHeard.value();
        if (! running)
            wanted->clear();
        else if (heard == 0.0f)
            // Its lines are filled; it fades in at the gains the other set has reached.
            for (int b = 0; b < numBands; ++b)
                wanted->bands[b]->takeEnvelopeOf (*selected->bands[b]);
        // Switched only now, since the copy above reads the old set through this pointer and
        // applyBandSettings below writes to the new one.
        selected = wanted;
    }
    lookaheadHeard.setOn (isOn (lookahead), running);
    applyBandSettings();
}

// Brings the selected set up to date: setThreshold, setRatio, setAttack and setRelease reach only
// the set selected at the time, so the other one misses changes until it is chosen. A set that is
// fading out keeps the settings it had.
void TumboProcessor::applyBandSettings() noexcept
{
    for (int b = 0; b < numBands; ++b)
    {
        BandCompressor& c = *selected->bands[b];
        c.setThreshold (bands[b].threshold);
        c.setRatio (bands[b].ratio);
        c.setAttack (bands[b].attack);
        c.setRelease (bands[b].release);
    }
}

void TumboProcessor::setThreshold (int band, float db) noexcept
{
    bands[band].threshold = db;
    selected->bands[band]->setThreshold (db);
}

void TumboProcessor::setRatio (int band, float ratio) noexcept
{
    bands[band].ratio = ratio;
    selected->bands[band]->setRatio (ratio);
}

void TumboProcessor::setAttack (int band, float seconds) noexcept
{
    bands[band].attack = seconds;
    selected->bands[band]->setAttack (seconds);
}

void TumboProcessor::setRelease (int band, float seconds) noexcept
{
    bands[band].release = seconds;
    selected->bands[band]->setRelease (seconds);
}

//==============================================================================
float TumboProcessor::takeInputPeak() noexcept
{
    return shuttingDown.load() ? 0.0f : inputPeak.read();
}

float TumboProcessor::takeOutputPeak() noexcept
{
    return shuttingDown.load() ? 0.0f : outputPeak.read();
}

float TumboProcessor::takeBandLevel (int band) noexcept
{
    return bandLevel[band].read();
}

float TumboProcessor::takeGainReduction (int band) noexcept
{
    return gainReduction[band].read();
}

//==============================================================================
namespace
{
// The compressors of a set that is not heard: they only delay, so their lines stay filled.
void feed (BandCompressor& compressor, float left, float right) noexcept
{
    // The parameters are copies, so the delayed samples that come back are dropped and the
    // caller's frame stays as it was.
    compressor.delayOnly (left, right);
}

// a with b mixed in by weight (0 gives exactly a, 1 exactly b).
inline float towards (float a, float b, float weight) noexcept
{
    return a * (1.0f - weight) + b * weight;
}
} // namespace

TumboProcessor::Frame TumboProcessor::runBands (CompressorSet& set, const Frame (&band)[numBands],
                                                const float (&bypassed)[numBands], const float (&muted)[numBands],
                                                float (&reductions)[numBands]) noexcept
{
    Frame sum;
    for (int b = 0; b < numBands; ++b)
    {
        float left = band[b].left, right = band[b].right;
        BandCompressor& compressor = *set.bands[b];
        // A fully bypassed band still goes through the delay, which keeps it in time with its
        // neighbours, and it gets no make-up gain.
        if (bypassed[b] == 1.0f)
        {
            compressor.delayOnly (left, right);
        }
        else
        {
            float delayedLeft, delayedRight;
            const float gain = compressor.process (left, right, delayedLeft, delayedRight);
            // A gain of 0.25 counts as a reduction of 0.75. The maximum runs over the block and,
            // during a crossfade, over both sets, because both calls share this array.
            reductions[b] = std::max (reductions[b], 1.0f - gain);
            left *= bands[b].makeup.current;
            right *= bands[b].makeup.current;
            if (bypassed[b] != 0.0f)
            {
                // The dry side is the compressor's own delayed input, so both sides line up in
                // time. With 0.4 after make-up, 0.5 delayed and a weight of 0.25, the result is
                // 0.4 · 0.75 + 0.5 · 0.25 = 0.425.
                left = towards (left, delayedLeft, bypassed[b]);
                right = towards (right, delayedRight, bypassed[b]);
            }
        }

        // Muting is applied after compression, so a muted band's delay line and envelope keep
        // moving and it returns without old audio. A weight of exactly 1 adds nothing.
        if (muted[b] == 0.0f)
        {
            sum.left += left;
            sum.right += right;
        }
        else if (muted[b] != 1.0f)
        {
            sum.left += left * (1.0f - muted[b]);
            sum.right += right * (1.0f - muted[b]);
        }
    }
    return sum;
}

TumboProcessor::Frame TumboProcessor::runLimiter (CompressorSet& set, Frame frame) noexcept
{
    // The frame is a copy, which leaves the caller's unlimited sum intact for the limiter fade.
    // The clamp belongs to this path alone: with the limiter off the output can exceed ±1.
    set.limiter->process (frame.left, frame.right);
    return { std::clamp (frame.left, -1.0f, 1.0f), std::clamp (frame.right, -1.0f, 1.0f) };
}


void TumboProcessor::process (float* frames, int numFrames) noexcept
{
    if (shuttingDown.load (std::memory_order_relaxed) || frames == nullptr || numFrames <= 0)
        return;

    // Peaks of this call, merged into the meters at the end.
    float inPeak = 0.0f, outPeak = 0.0f;
    float levels[numBands] = {}, reductions[numBands] = {};

    for (int n = 0; n < numFrames; ++n)
    {
        outputGain.advance();
        inputGain.advance();
        for (auto& band : bands)
            band.makeup.advance();
        lowSplit.advance();
        midSplit.advance();

        // A band's design depends only on its edges and the rate: redesign only what moved.
        const bool lowMoved = redesignEveryFrame || lowSplit.current != designedLowSplit;
        const bool midMoved = redesignEveryFrame || midSplit.current != designedMidSplit;
        if (lowMoved || midMoved)
        {
            designedLowSplit = lowSplit.current;
            designedMidSplit = midSplit.current;
            if (lowMoved)
                designBand (low, hostMoved[0]);
            // The mid band uses both splits and is redesigned when either moves; the outer bands
            // follow their one split. A band keeps its stage order if a host moved one of its
            // edges.
            designBand (mid, hostMoved[0] || hostMoved[1]);
            if (midMoved)
                designBand (high, hostMoved[1]);
        }
        if (hostMoved[0])
            followSplit (peaking[0], lowSplit.current);
        if (hostMoved[1])
            followSplit (peaking[1], midSplit.current);

        float* frame = frames + 2 * n;
        const float left = frame[0] * inputGain.current;
        const float right = frame[1] * inputGain.current;
        // Meters take the magnitude of left plus right: 0.5 and 0.5 read 1, while 0.5 and −0.5
        // read 0. Band levels are capped at 1, the input and output peaks are not.
        inPeak = std::max (inPeak, std::abs (left + right));

        Frame band[numBands];
        float bypassed[numBands], muted[numBands];
        for (int b = 0; b < numBands; ++b)
        {
            double l = left, r = right;
            filters[b].process (l, r);
            band[b] = { static_cast<float> (l), static_cast<float> (r) };
            levels[b] = std::max (levels[b], std::min (1.0f, std::abs (band[b].left + band[b].right)));
            // Fades advance here, once per frame, and not in runBands, which runs twice per frame
            // during a crossfade and would then move them at double speed.
            bypassed[b] = bands[b].bypassing.next();
            muted[b] = bands[b].muting.next();
        }

        // The sets: the heard one compresses, the other one only delays; both while they fade.
        const float lookaheadWeight = lookaheadHeard.next();
        Frame sum;
        if (lookaheadWeight == 1.0f || lookaheadWeight == 0.0f)
        {
            CompressorSet& heard = lookaheadWeight == 1.0f ? lookaheadSet : directSet;
            CompressorSet& other = lookaheadWeight == 1.0f ? directSet : lookaheadSet;
            sum = runBands (heard, band, bypassed, muted, reductions);
            // Without this the set would hold old audio when it next fades in.
            for (int b = 0; b < numBands; ++b)
                feed (*other.bands[b], band[b].left, band[b].right);
        }
        else
        {
            const Frame a = runBands (lookaheadSet, band, bypassed, muted, reductions);
            const Frame d = runBands (directSet, band, bypassed, muted, reductions);
            sum = { towards (d.left, a.left, lookaheadWeight), towards (d.right, a.right, lookaheadWeight) };
        }

        // The filters work on the mixed sum, so one history serves both sets and carries on
        // through a switch.
        peaking[0].process (sum.left, sum.right);
        peaking[1].process (sum.left, sum.right);

        sum.left *= outputGain.current;
        sum.right *= outputGain.current;

        const float limiterWeight = limiterHeard.next();
        if (limiterWeight == 0.0f)
        {
            feed (*lookaheadSet.limiter, sum.left, sum.right);
            feed (*directSet.limiter, sum.left, sum.right);
        }
        else
        {
            Frame limited;
            if (lookaheadWeight == 1.0f || lookaheadWeight == 0.0f)
            {
                limited = runLimiter (lookaheadWeight == 1.0f ? lookaheadSet : directSet, sum);
                feed (*(lookaheadWeight == 1.0f ? directSet : lookaheadSet).limiter, sum.left, sum.right);
            }
            else
            {
                const Frame a = runLimiter (lookaheadSet, sum);
                const Frame d = runLimiter (directSet, sum);
                limited = { towards (d.left, a.left, lookaheadWeight), towards (d.right, a.right, lookaheadWeight) };
            }
            if (limiterWeight == 1.0f)
                sum = limited;
            else
                sum = { towards (sum.left, limited.left, limiterWeight), towards (sum.right, limited.right, limiterWeight) };
        }

        outPeak = std::max (outPeak, std::abs (sum.left + sum.right));
        frame[0] = sum.left;
        frame[1] = sum.right;
    }

    running = true;

    inputPeak.raise (inPeak);
    outputPeak.raise (outPeak);
    for (int b = 0; b < numBands; ++b)
    {
        bandLevel[b].raise (levels[b]);
        // Set rather than raised, since raising with 0 would leave an earlier peak standing until
        // the editor reads it.
        if (bands[b].bypassing.isFullyOn())
            gainReduction[b].set (0.0f);
        else
            gainReduction[b].raise (reductions[b]);
    }
}
} // namespace zentor
