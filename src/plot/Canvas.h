#pragma once
// The 2-D canvas the drawing pass paints on. Coordinates are pixels of the window's client
// area, columns to the right and rows downwards. Implementations: an image canvas for the
// window and the tests, and recording fakes.

#include <string>

#include "platform/Color.h"

class TCanvas {
public:
  virtual ~TCanvas() = default;

  virtual void SetPenColor(TColor color) = 0;
  virtual void SetPenWidth(int width) = 0;
  virtual void SetBrushColor(TColor color) = 0;
  virtual void SetFontSize(int points) = 0;  // 8 points = 11 pixels, 10 points = 13 pixels
  virtual void SetFontBold(bool bold) = 0;

  // Makes (x, y) the current point; draws nothing.
  virtual void MoveTo(int x, int y) = 0;
  // Line with the pen from the current point to (x, y), leaving out (x, y) itself.
  virtual void LineTo(int x, int y) = 0;
  // Fills columns min(left,right) .. max(left,right)-1 and rows min(top,bottom) .. max-1
  // with the brush colour: either order of a pair, the larger bound left out.
  virtual void FillRect(int left, int top, int right, int bottom) = 0;
  // One-pixel border in the brush colour: column left, column right-1, row top, row bottom-1.
  virtual void FrameRect(int left, int top, int right, int bottom) = 0;
  // Text with the top-left corner of its cell at (x, y), on the brush colour.
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  virtual int TextWidth(const std::string& text) = 0;
  virtual int TextHeight(const std::string& text) = 0;
};
