#pragma once
// The hidden test option --quit-after-first-paint: the started window quits its event loop
// after its first paint, optionally saving the plot area first.

#include "app/CommandLineOptions.h"

class TForm1;

// Quits the started window's event loop after its first paint when the line asks for it.
void QuitAfterFirstPaint(TForm1& form, const TCommandLine& line);
