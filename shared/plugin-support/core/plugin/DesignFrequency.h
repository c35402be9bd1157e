#pragma once

// The family's limit on filter design frequencies. The bilinear-transform and RBJ designs break
// down at half the sample rate (a 20 kHz design at 40 kHz and below), so a design asked for at or
// above half the rate is made at 0.49 times the rate instead. Every design below half the rate is
// made exactly as asked, so nothing changes for the audible range at 44.1 kHz and above.
//
// Free of the framework: the DSP toolkit (which has the four-lane form of this limit) and the
// products' engines use it alike. Namespace: harvelin::plugin.

#include <type_traits>

namespace harvelin::plugin
{
/** The share of the sample rate at and above which a design frequency is lowered. */
template <typename Float>
inline constexpr Float designLimitShare = Float (0.5);

/** The share of the sample rate that a lowered design frequency is made at. */
template <typename Float>
inline constexpr Float loweredDesignShare = Float (0.49);

/** The frequency a filter is designed at, in Hz: frequency itself below half of sampleRate (bit
    for bit), 0.49 times sampleRate at or above it. For float and double; a NaN frequency comes
    back as it went in. */
template <typename Float>
constexpr Float limitDesignFrequency (Float frequency, Float sampleRate) noexcept
{
    static_assert (std::is_floating_point_v<Float>, "a design frequency is a float or a double");
    return frequency >= sampleRate * designLimitShare<Float> ? sampleRate * loweredDesignShare<Float> : frequency;
}
} // namespace harvelin::plugin
