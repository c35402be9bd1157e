#include "ZentorParameters.h" // allowed: product-includes-product
#include <TestSupport.h> // allowed: harness-in-production
#include <ui/Knob.h> // forbidden: product-includes-product (Lumeno's ui/Knob.h)
