#pragma once
#include <string> // allowed: kit-includes-product
