#include "platform/ExtendedTrigonometry.h"

#include <cmath>

// glibc's long double functions reduce exactly.
long double ExtendedSin(long double x) { return std::sin(x); }
long double ExtendedCos(long double x) { return std::cos(x); }
long double ExtendedTan(long double x) { return std::tan(x); }
