#pragma once
#include "ZentorParameters.h" // allowed: kit-includes-product (the harness tests every product)
