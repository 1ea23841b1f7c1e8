#include "app/HeadlessPlatform.h"

// Offscreen finds no faces on Windows (it looks for font files beside Qt); the minimal
// platform, told to, takes the system's faces as the windows platform does.
const char* HeadlessPlatform() { return "minimal:enable_fonts"; }
