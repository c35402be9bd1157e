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
    for (auto& band : bands)
        band.makeup.snap (1.0f);

    inputGain.snap (1.0f);
    outputGain.snap (1.0f);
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

    sampleRate = newRate;
    designAllBands();

    for (auto* set : { &directSet, &lookaheadSet })
    {
        for (auto& band : set->bands)
            band->setSampleRate (static_cast<int> (sampleRate));
        set->limiter->setSampleRate (static_cast<int> (sampleRate));
    }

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
}

bool TumboProcessor::hasEmptyBand() const noexcept
{
    return filters[low].isEmpty() || filters[mid].isEmpty() || filters[high].isEmpty();
}

int TumboProcessor::getDelaySamples (bool lookaheadOn, bool limiterOn) const noexcept
{
    const CompressorSet& set = lookaheadOn ? lookaheadSet : directSet;
    return set.bands[low]->getDelaySamples() + (limiterOn ? set.limiter->getDelaySamples() : 0);
}

//==============================================================================
void TumboProcessor::designBand (int band) noexcept
{
    const double rate = sampleRate;
    switch (band)
    {
        case low:  filters[low].design (lowBandBottom, lowSplit.current, rate); break;
        case mid:  filters[mid].design (lowSplit.current, midSplit.current, rate); break;
        case high: filters[high].design (midSplit.current, highBandTop, rate); break;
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

void TumboProcessor::setLowSplit (float hz) noexcept
{
    lowSplit.setTarget (hz);
    if (peaking[0].getFrequency() != hz || peaking[0].getSampleRate() != sampleRate)
        peaking[0].design (hz, sampleRate);
}

void TumboProcessor::setMidSplit (float hz) noexcept
{
    midSplit.setTarget (hz);
    if (peaking[1].getFrequency() != hz || peaking[1].getSampleRate() != sampleRate)
        peaking[1].design (hz, sampleRate);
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
    if (! wasOn && isOn (switchValue))
        selected->limiter->clear();
}

void TumboProcessor::selectCompressorSet() noexcept
{
    CompressorSet* wanted = isOn (lookahead) ? &lookaheadSet : &directSet;
    if (wanted != selected)
    {
        wanted->clear();
        selected = wanted;
    }
    applyBandSettings();
}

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
void TumboProcessor::process (float* frames, int numFrames) noexcept
{
    if (shuttingDown.load (std::memory_order_relaxed) || frames == nullptr || numFrames <= 0)
        return;

    BandCompressor* compressors[numBands] = { selected->bands[low].get(), selected->bands[mid].get(),
                                              selected->bands[high].get() };
    BandCompressor& limiterCompressor = *selected->limiter;
    const bool limiterOn = isOn (limiter);
    const bool bypassed[numBands] = { isOn (bands[low].bypass), isOn (bands[mid].bypass), isOn (bands[high].bypass) };
    const bool muted[numBands] = { isOn (bands[low].mute), isOn (bands[mid].mute), isOn (bands[high].mute) };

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
                designBand (low);
            designBand (mid);
            if (midMoved)
                designBand (high);
        }

        float* frame = frames + 2 * n;
        const float left = frame[0] * inputGain.current;
        const float right = frame[1] * inputGain.current;
        inPeak = std::max (inPeak, std::abs (left + right));

        float bandLeft[numBands], bandRight[numBands];
        for (int b = 0; b < numBands; ++b)
        {
            double l = left, r = right;
            filters[b].process (l, r);
            bandLeft[b] = static_cast<float> (l);
            bandRight[b] = static_cast<float> (r);
            levels[b] = std::max (levels[b], std::min (1.0f, std::abs (bandLeft[b] + bandRight[b])));
        }

        for (int b = 0; b < numBands; ++b)
        {
            if (bypassed[b])
            {
                compressors[b]->delayOnly (bandLeft[b], bandRight[b]);
            }
            else
            {
                const float gain = compressors[b]->process (bandLeft[b], bandRight[b]);
                reductions[b] = std::max (reductions[b], 1.0f - gain);
                bandLeft[b] *= bands[b].makeup.current;
                bandRight[b] *= bands[b].makeup.current;
            }
        }

        float sumLeft = 0.0f, sumRight = 0.0f;
        for (int b = 0; b < numBands; ++b)
        {
            if (! muted[b])
            {
                sumLeft += bandLeft[b];
                sumRight += bandRight[b];
            }
        }

        peaking[0].process (sumLeft, sumRight);
        peaking[1].process (sumLeft, sumRight);

        sumLeft *= outputGain.current;
        sumRight *= outputGain.current;

        if (limiterOn)
        {
            limiterCompressor.process (sumLeft, sumRight);
            sumLeft = std::clamp (sumLeft, -1.0f, 1.0f);
            sumRight = std::clamp (sumRight, -1.0f, 1.0f);
        }

        outPeak = std::max (outPeak, std::abs (sumLeft + sumRight));
        frame[0] = sumLeft;
        frame[1] = sumRight;
    }

    inputPeak.raise (inPeak);
    outputPeak.raise (outPeak);
    for (int b = 0; b < numBands; ++b)
    {
        bandLevel[b].raise (levels[b]);
        if (bypassed[b])
            gainReduction[b].set (0.0f);
        else
            gainReduction[b].raise (reductions[b]);
    }
}
} // namespace zentor
