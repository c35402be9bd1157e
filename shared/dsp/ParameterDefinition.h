#pragma once

// The static parameter record from which products build and format their host parameters.
//
// Namespace: harvelin::dsp.

#include <cstdint>

namespace harvelin::dsp
{

/** The values a ParameterDefinition::kind can take. */
struct ParameterKind
{
    static constexpr std::int32_t continuous = 0;      // float value in its unit
    static constexpr std::int32_t stepped = 1;         // integer steps, optionally named
    static constexpr std::int32_t onOff = 2;           // 0 or 1
    static constexpr std::int32_t noHostParameter = 3; // internal value, never published
    static constexpr std::int32_t choice = 4;          // one of the named choices
};

/** One of a ParameterDefinition's min, max and default: a float for continuous rows, an int32
    for every other kind. Write it as a float or an integer literal; both readings are kept
    consistent, so a table cannot store a value that its row's kind would misread. */
struct ParameterValue
{
    float asFloat = 0.0f;
    std::int32_t asInt = 0;

    constexpr ParameterValue() noexcept = default;
    constexpr ParameterValue (float f) noexcept : asFloat (f), asInt (toInt (f)) {}
    constexpr ParameterValue (double d) noexcept : ParameterValue (static_cast<float> (d)) {}
    constexpr ParameterValue (std::int32_t i) noexcept : asFloat (static_cast<float> (i)), asInt (i) {}

private:
    static constexpr std::int32_t toInt (float f) noexcept
    {
        return (f > -2147483648.0f && f < 2147483648.0f) ? static_cast<std::int32_t> (f) : 0;
    }
};

/** One row of a product's constant parameter table: one host parameter (or internal value).

    Rows sit in index order, and `index` equals the row's position. Values are in the parameter's
    own unit ("dB", "%", "Hz", "ms", "Cents" or ""); a continuous "%" row spans 0..1 or -1..1 and
    is shown times 100. For stepped and choice rows with names, `choices` holds the names of the
    steps min..max in order (max = number of names - 1 + min); otherwise it is null. Every row has
    min < max, so the mappings never divide by zero.

    The mappings neither clamp nor round: out-of-range input maps out of range, and stepped rows
    map to fractional values; callers round or truncate as they need.
*/
struct ParameterDefinition
{
    std::int32_t index;
    std::int32_t kind;          // a ParameterKind value
    ParameterValue min;
    ParameterValue max;
    ParameterValue defaultValue;
    const char* name;           // display name (some products use it as the parameter id)
    const char* unit;
    const char* description;    // long name or help text, may be ""
    const char* const* choices; // names of min..max, or null

    /** The field as float: its float reading for continuous rows, its int32 converted to float
        for every other kind. */
    constexpr float fieldToFloat (ParameterValue field) const noexcept
    {
        return kind == ParameterKind::continuous ? field.asFloat : static_cast<float> (field.asInt);
    }

    /** (x - min) / (max - min); min maps to 0 and max to 1. */
    constexpr float convertTo0to1 (float x) const noexcept
    {
        const float lo = fieldToFloat (min);
        return (x - lo) / (fieldToFloat (max) - lo);
    }

    /** min + (max - min) * v; fractional for stepped kinds. */
    constexpr float convertFrom0to1 (float v) const noexcept
    {
        const float lo = fieldToFloat (min);
        return lo + (fieldToFloat (max) - lo) * v;
    }

    /** The default as a normalised 0..1 value: convertTo0to1 (default). */
    constexpr float defaultValue0to1() const noexcept { return convertTo0to1 (fieldToFloat (defaultValue)); }

    /** The name of an integer step min..max, or null when the row has no names or the value is
        outside the range. */
    constexpr const char* choiceName (std::int32_t value) const noexcept
    {
        if (choices == nullptr || value < min.asInt || value > max.asInt)
            return nullptr;
        return choices[value - min.asInt];
    }
};

} // namespace harvelin::dsp
