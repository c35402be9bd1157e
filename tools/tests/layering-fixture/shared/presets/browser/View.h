#pragma once // allowed: unowned-file (a subfolder of a kit)
#include "PresetLibrary.h" // allowed: ambiguous (the kit's own roots come first)
