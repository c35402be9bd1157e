#pragma once
#include <cstdint> // allowed: outside-components (a system header)
