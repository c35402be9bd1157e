#pragma once
#include "Names.h" // allowed: kit-includes-product (its own header, not Zentor's Names.h)
#include "ZentorParameters.h" // forbidden: kit-includes-product
#include <PlatformFolders.h> // allowed: kit-includes-product (a layer beneath the kits)
#include <Slider.h> // forbidden: kit-not-built-on
#include "../../tools/Helper.h" // forbidden: outside-components
