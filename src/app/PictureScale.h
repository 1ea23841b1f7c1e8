#pragma once
// --scale F of the picture run: the plot drawn at F times the resolution of the same view,
// as on a screen scaled by F (--scale 2: 1330 x 1330 pixels showing what 665 x 665 show),
// sharp enough to print on a worksheet.

#include <string>

inline constexpr double MaxPictureScale = 8;

// Reads F, a number from 1 to MaxPictureScale with a decimal comma or point; false for
// anything else.
bool ReadPictureScale(const std::string& text, double& scale);

// The German message when the picture of a plot area of width x height at scale would have
// more than maxSide pixels on a side; empty when it fits.
std::string PictureScaleError(double scale, int width, int height, int maxSide);

// Gives the application the screen scale of the picture, whatever scale the environment asks
// for; before the application object is made. Text is drawn at the screen's scale as well as
// the canvas's: the picture at --scale F is the window's on a screen scaled by F.
void UsePictureScale(double scale);
