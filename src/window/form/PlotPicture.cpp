#include "window/form/PlotPicture.h"

#include "window/form/Unit1.h"

QImage PlotPicture(const TForm1& form) {
  const QImage& surface = form.SurfaceImage();
  return surface.copy(form.Shape1->geometry() & surface.rect());
}
