#pragma once

// What Tobrak's processor tests share: the shared processor harness, signals and state blobs, a
// processor whose settings are in place before it is prepared, and the DC blocker's response
// from its design formulas.

#include "TobrakAudioProcessor.h"

#include <ProcessorHarness.h>
#include <StateBlobs.h>
#include <TestSignals.h>

#include <cmath>
#include <complex>
#include <initializer_list>
#include <memory>
#include <utility>

namespace tobrak::test
{
using harvelin::testsupport::amplitudeAt;
using harvelin::testsupport::Channels;
using harvelin::testsupport::decibels;
using harvelin::testsupport::mean;
using harvelin::testsupport::noise;
using harvelin::testsupport::pi;
using harvelin::testsupport::processInBlocks;
using harvelin::testsupport::setParameter;
using harvelin::testsupport::sine;

/** A processor on numChannels in and out, given the normalised values (index, value) before it
    is prepared at sampleRate for blockSize, as a host restores a session. */
inline std::unique_ptr<TobrakAudioProcessor> makeProcessor (double sampleRate, int blockSize,
                                                            std::initializer_list<std::pair<int, float>> values = {},
                                                            int numChannels = 2)
{
    auto processor = std::make_unique<TobrakAudioProcessor>();
    for (const auto& [index, value] : values)
        setParameter (*processor, index, value);
    harvelin::testsupport::prepare (*processor, sampleRate, blockSize, harvelin::testsupport::mainBuses (numChannels));
    return processor;
}

/** |H| of the 30 Hz DC blocker (second-order Butterworth high-pass, bilinear with pre-warping) at
    frequency, from its design formulas. */
inline double dcBlockerMagnitude (double frequency, double sampleRate)
{
    const double k = std::tan (pi * 30.0 / sampleRate);
    const double c = std::sqrt (2.0) * k;
    const double d = 1.0 / (1.0 + c + k * k);
    const double b0 = d, b1 = -2.0 * d, b2 = d, a1 = 2.0 * d * (k * k - 1.0), a2 = d * (1.0 - c + k * k);
    const std::complex<double> z1 = std::polar (1.0, -2.0 * pi * frequency / sampleRate);
    const std::complex<double> z2 = z1 * z1;
    return std::abs ((b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2));
}
} // namespace tobrak::test
