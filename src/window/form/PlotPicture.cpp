/*
 * Cuts out a copy that later drawing passes leave unchanged.
 */
#include "window/form/PlotPicture.h"

#include "window/form/Unit1.h"

QImage PlotPicture(const TForm1& form) {
  return form.SurfaceImage().copy(form.SurfaceRect(form.Shape1->geometry()));
}
