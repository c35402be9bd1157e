#include "QDAEEffect.h"

// The effect base is header-only; this unit gives the library an object file of its own until
// the widget sources land, and checks that the header stands alone.
