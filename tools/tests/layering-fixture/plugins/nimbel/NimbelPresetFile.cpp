#include <PresetFileFormat.h> // allowed: kit-not-shared (a listed exception)
#include <PresetLibrary.h> // forbidden: kit-not-shared
