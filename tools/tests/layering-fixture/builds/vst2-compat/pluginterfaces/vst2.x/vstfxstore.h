#pragma once
#include <cstdint> // allowed: framework-includes-ours
#include <dsp/Vec.h> // forbidden: framework-includes-ours
