#pragma once
#include <PlatformFolders.h> // allowed: layer-includes-above (plug-in support builds on the platform layer)
