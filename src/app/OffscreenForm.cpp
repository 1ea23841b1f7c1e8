#include "app/OffscreenForm.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>

#include <string>

#include "app/CommandLineOptions.h"
#include "window/form/Unit1.h"

namespace {

// Lets queued events run: the repaint requests that follow showing the window or a pass.
void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

} // namespace

void PrepareOffscreenForm(TForm1& form, const TCommandLine& line) {
  // The plot area is the client area without the right-hand column.
  const int columnWidth = form.width() - form.Shape1->width();
  form.resize(line.PlotSize.width() + columnWidth, line.PlotSize.height());
  form.show();
  Settle();
  const struct {
    QLineEdit* Field;
    const std::string& Text;
  } fields[] = {{form.Edit1, line.Term}, {form.Edit2, line.IntervalA}, {form.Edit3, line.IntervalB}, {form.Edit4, line.PartCount}};
  for (const auto& field : fields) field.Field->setText(QString::fromUtf8(field.Text));
}

void PressOffscreen(QAbstractButton& button) {
  button.click();
  Settle();
}

void TakeOverOffscreen(TForm1& form, const TCommandLine& line) {
  PrepareOffscreenForm(form, line);
  form.RunHandler([&form] { form.TakeOverEditedInputs(); });
  Settle();
}
