#pragma once

// Zentor's parameter table and built-in programs.
//
// Every parameter is a normalised value 0..1; ZentorAudioProcessor::updateParameters maps it to
// the engine's unit once per block. The rows below are in parameter order; program 0 is also the
// parameters' defaults.

namespace zentor
{
constexpr int numParameters = 27;
constexpr int numPrograms = 6;

enum ParameterIndex
{
    lowFreqSplit = 0,
    midFreqSplit,
    lowThreshold,
    midThreshold,
    highThreshold,
    lowRatio,
    midRatio,
    highRatio,
    inputGain,
    outputGain,
    lookaheadOnOff,
    limiterOnOff,
    lowMuteOnOff,
    midMuteOnOff,
    highMuteOnOff,
    lowAttack,
    midAttack,
    highAttack,
    lowRelease,
    midRelease,
    highRelease,
    lowMakeup,
    midMakeup,
    highMakeup,
    lowBypass,
    midBypass,
    highBypass
};

/** Name and identifier of each parameter (they are the same text), in parameter order. */
constexpr const char* parameterNames[numParameters] = {
    "Low Freq Split",   "Mid Freq Split",   "Low Threshold",   "Mid Threshold",   "High Threshold",
    "Low Ratio",        "Mid Ratio",        "High Ratio",      "Input Gain",      "Output Gain",
    "Lookahead on/off", "Limiter on/off",   "Low mute on/off", "Mid mute on/off", "High mute on/off",
    "Low Attack",       "Mid Attack",       "High Attack",     "Low Release",     "Mid Release",
    "High Release",     "Low Makeup",       "Mid Makeup",      "High Makeup",     "Low Bypass",
    "Mid Bypass",       "High Bypass"
};

constexpr const char* programNames[numPrograms] = {
    "Basic Master 1", "Basic Master 2", "Drum bus", "Pumping kick master", "Rumbling dnb", "Simple de-esser"
};

/** programValues[program][parameter]: normalised values. */
constexpr float programValues[numPrograms][numParameters] = {
    // Basic Master 1
    { 0.25f, 0.65f, 0.713334f, 0.722666f, 0.706667f, 0.624f, 0.642667f, 0.633333f, 0.497745f, 0.507403f,
      1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.115662f, 0.5f, 0.2f, 0.142884f, 0.160083f,
      0.293706f, 0.533957f, 0.5f, 0.564386f, 0.0f, 0.0f, 0.0f },
    // Basic Master 2
    { 0.25f, 0.722973f, 0.529334f, 0.493333f, 0.496f, 0.266667f, 0.368f, 0.297333f, 0.505198f, 0.507403f,
      1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.115662f, 0.5f, 0.2f, 0.142884f, 0.160083f,
      0.293706f, 0.557771f, 0.5f, 0.535721f, 0.0f, 0.0f, 0.0f },
    // Drum bus
    { 0.15f, 0.727027f, 0.7f, 0.476f, 0.192f, 0.592f, 0.250667f, 0.445333f, 0.5f, 0.499678f,
      1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.064947f, 0.226233f, 0.046091f, 0.352265f, 0.332955f,
      0.500561f, 0.561299f, 0.551251f, 0.618629f, 0.0f, 0.0f, 0.0f },
    // Pumping kick master
    { 0.174324f, 0.722973f, 0.676f, 0.802666f, 0.458667f, 0.496f, 0.472f, 0.306667f, 0.591193f, 0.507403f,
      1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.322491f, 0.5f, 0.089309f, 0.659988f, 0.160083f,
      0.0f, 0.706735f, 0.5f, 0.665816f, 0.0f, 0.0f, 0.0f },
    // Rumbling dnb
    { 0.164865f, 0.755405f, 0.585333f, 0.376f, 0.090667f, 0.52f, 0.424f, 0.766665f, 0.951584f, 0.784351f,
      1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.140358f, 0.308606f, 0.2f, 0.169344f, 0.2f,
      0.649178f, 0.505639f, 0.5f, 0.552038f, 0.0f, 0.0f, 0.0f },
    // Simple de-esser
    { 0.44054f, 0.775676f, 0.9f, 0.7f, 0.298666f, 0.2f, 0.4f, 1.0f, 0.5f, 0.496018f,
      1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.3f, 0.5f, 0.014339f, 0.5f, 0.2f,
      0.150381f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 0.0f }
};
} // namespace zentor
