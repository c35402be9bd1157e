#include <widgets-callback/EmbeddedResources.h> // allowed: kit-not-shared (a listed exception)
#include <widgets-callback/Knob.h> // forbidden: kit-not-shared
