#pragma once
#include <dsp/Vec.h> // forbidden: layer-includes-above
#include <plugin-support/Limits.h> // forbidden: layer-includes-above (the platform layer is the lowest)
