#include "dsp/Engine.h" // allowed: product-includes-product (its own, not Marvon's dsp/Engine.h)
#include <MarvonParameters.h> // forbidden: product-includes-product
#include <widgets-legacy/EKnob.h> // allowed: kit-not-shared (Zentor shares the legacy kit)
#include <dsp/Filter.h> // forbidden: kit-not-shared
#include <plugin-support/Limits.h> // allowed: kit-not-shared (a layer beneath the kits)
#include <TestSupport.h> // forbidden: harness-in-production
