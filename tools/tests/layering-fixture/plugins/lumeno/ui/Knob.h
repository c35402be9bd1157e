#pragma once
#include "Style.h" // allowed: ambiguous (the including file's folder comes first)
#include <Style.h> // forbidden: ambiguous (the presets kit's and the parameter kit's)
#include <PresetLibrary.h> // allowed: kit-not-shared (Lumeno shares the presets kit)
