#include "app/HeadlessPlatform.h"

// Offscreen reads the faces through fontconfig, as the window's platform does.
const char* HeadlessPlatform() { return "offscreen"; }
