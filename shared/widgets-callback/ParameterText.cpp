/*
 * Picks a text format from the parameter's kind first and its unit second, so a stepped or on/off
 * row never shows a unit. Rounding to whole numbers goes through one saturating helper.
 */
#include "ParameterText.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace harvelin::callback_widgets
{

namespace
{
// Nearest integer, halves away from zero, saturated to the 32-bit range (finite input only).
std::int32_t nearestInteger (double x)
{
    const double r = std::round (x);
    // Casting a double outside the 32-bit range is undefined behaviour, so both ends are tested
    // before the cast.
    if (r >= 2147483647.0)
        return 2147483647;
    if (r <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<std::int32_t> (r);
}

bool unitIs (const char* unit, const char* expected)
{
    return unit != nullptr && std::strcmp (unit, expected) == 0;
}
} // namespace

juce::String formatParameterValue (const harvelin::dsp::ParameterDefinition& definition, float value)
{
    using harvelin::dsp::ParameterKind;

    // A null unit becomes an empty string here, because the last branch appends it
    // unconditionally.
    const juce::String unit (juce::CharPointer_UTF8 (definition.unit != nullptr ? definition.unit : ""));
    const bool finite = std::isfinite (value);

    if (definition.kind == ParameterKind::stepped || definition.kind == ParameterKind::onOff)
    {
        if (! finite)
            return "-";
        const auto n = nearestInteger (value);
        // A null name falls through to the number: 1.6 rounds to 2 and shows choice 2's name, or
        // "2" without one.
        if (definition.choices != nullptr)
            if (const char* name = definition.choiceName (n))
                return juce::String (juce::CharPointer_UTF8 (name));
        return juce::String (n);
    }

    if (unitIs (definition.unit, "ms"))
        return (finite ? juce::String (nearestInteger (value)) : juce::String ("-")) + " ms";

    if (unitIs (definition.unit, "%"))
        return (finite ? juce::String (nearestInteger (value * 100.0f)) : juce::String ("-")) + "%";

    juce::String number ("-");
    if (finite)
    {
        // The limits are tested before rounding, so 9.999 still takes the two-decimal branch and
        // reads "10.00".
        const double magnitude = std::abs (static_cast<double> (value));
        if (magnitude < 10.0)
            number = juce::String (static_cast<double> (value), 2);
        else if (magnitude < 100.0)
            number = juce::String (static_cast<double> (value), 1);
        else
            number = juce::String (nearestInteger (value));
    }
    return number + " " + unit;
}

} // namespace harvelin::callback_widgets
