/*
 * Makes the window's three fonts from one family, which the plot surface also uses, with heights
 * in pixels so that they match the fixed control bounds.
 */
#include "window/form/FormFonts.h"

#include "window/canvas/ImageCanvas.h"

namespace {

QFont SansFont(int pixels, bool bold) {
  QFont font(SansFamily());
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

} // namespace

QString SansFamily() { return TImageCanvas::DefaultFontFamily(); }

QFont BaseFont() { return SansFont(11, false); }
QFont LargeFont() { return SansFont(13, true); }
QFont IndexFont() { return SansFont(11, true); }
