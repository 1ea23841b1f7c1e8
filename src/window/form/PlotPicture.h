#pragma once
// The plot area's pixels as the last drawing pass left them: what is copied, saved and
// written by the command line.

#include <QImage>

class TForm1;

// The part of the window's surface that the plot area covers, clipped to the surface.
QImage PlotPicture(const TForm1& form);
