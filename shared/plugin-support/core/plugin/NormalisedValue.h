#pragma once

// The guard between a parameter value from a host or a stored state and the engine. The
// framework hands a host's NaN on to a parameter unchecked, and a state blob may hold any bits;
// neither may reach a ramp or a filter.
//
// Free of the framework. Namespace: harvelin::plugin.

#include <cmath>

namespace harvelin::plugin
{
/** A normalised (0..1) value as the engine may use it: a NaN or infinite value reads as
    fallback (the parameter's default, unless a product's own rule says otherwise); a finite
    value is limited to 0..1, and one within 0..1 comes back bit for bit. */
inline float normalisedOr (float value, float fallback) noexcept
{
    if (! std::isfinite (value))
        return fallback;
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}
} // namespace harvelin::plugin
