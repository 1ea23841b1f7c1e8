/*
 * Answers the drawing pass from the form's current state at each call and puts the result texts it
 * sends into the form's labels.
 */
#include "window/form/FormPlotTarget.h"

#include "window/form/Unit1.h"

TCanvas& TFormPlotTarget::Canvas() { return Surface; }

int TFormPlotTarget::PlotWidth() { return Form.Shape1->width(); }

int TFormPlotTarget::PlotHeight() { return Form.Shape1->height(); }

int TFormPlotTarget::ClientWidth() { return Form.width(); }

int TFormPlotTarget::ClientHeight() { return Form.height(); }

TColor TFormPlotTarget::WindowColor() { return FormColor(Form); }

void TFormPlotTarget::SetResultLine(std::int32_t kind, const std::string& text) {
  // Checked before the cast, since ResultLine picks from an array of four by kind.
  if (!IsSumKind(kind)) return;
  QLabel* const label = Form.ResultLine(static_cast<TSumKind>(kind));
  label->setText(QString::fromUtf8(text));
  label->adjustSize();
  // The hook is optional and sees the label with its new text and size.
  if (Form.ResultLineShown) Form.ResultLineShown(*label);
}

TColor FormColor(const TForm1& form) {
  const QColor color = form.palette().color(QPalette::Window);
  return RgbColor(color.red(), color.green(), color.blue());
}
