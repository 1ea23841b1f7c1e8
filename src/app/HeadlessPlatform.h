#pragma once
// The Qt platform of the runs that draw without a window: one that needs no display and draws
// text with the faces the window uses.

// The value for QT_QPA_PLATFORM.
const char* HeadlessPlatform();
