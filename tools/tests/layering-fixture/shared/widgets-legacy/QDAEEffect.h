#pragma once
#include <vector> // allowed: ui-in-signal-processing
