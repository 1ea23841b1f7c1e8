#include "window/scheduling/QtDialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <cstring>

#include "window/scheduling/DialogTexts.h"
#include "window/scheduling/MessageBoxPlacement.h"
#include "window/scheduling/UncoveredAreas.h"

namespace {

QString DisplayText(const std::string& text) { return QString::fromStdString(ShownText(text)); }

// A message box that notes where it stood when it closes.
class TMessageBox final : public QMessageBox {
public:
  using QMessageBox::QMessageBox;

protected:
  void hideEvent(QHideEvent* event) override {
    NoteClosedDialog(*this);
    QMessageBox::hideEvent(event);
  }
};

// A modal box with one "OK"; true when "OK" was chosen.
bool RunBox(QMessageBox::Icon icon, const char* caption, const std::string& text, bool withCancel) {
  TMessageBox box(icon, QString::fromUtf8(caption), DisplayText(text), QMessageBox::NoButton,
                  QApplication::activeWindow());
  // A term in a message is never markup.
  box.setTextFormat(Qt::PlainText);
  // The texts break their lines themselves: the box is made wide enough for the longest
  // line instead of wrapping it at its own width limit.
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    const QFontMetrics metrics(label->font());
    int longest = 0;
    for (const QString& line : box.text().split(QLatin1Char('\n')))
      longest = std::max(longest, metrics.horizontalAdvance(line));
    label->setMinimumWidth(longest + 2);
  }
  QPushButton* ok = box.addButton(QString::fromUtf8(OkButtonText), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  if (withCancel) {
    QPushButton* cancel = box.addButton(QString::fromUtf8(CancelButtonText), QMessageBox::RejectRole);
    box.setEscapeButton(cancel);
  } else {
    box.setEscapeButton(ok);
  }
  if (std::strcmp(caption, ApplicationTitle) == 0) {
    FitBoxToCaption(box);
    // The plain message box stands in the middle of the screen.
    if (icon == QMessageBox::NoIcon) CentreOnScreen(box);
  }
  box.exec();
  return box.clickedButton() == ok;
}

} // namespace

void TQtDialogs::ShowMessage(const std::string& text) {
  RunBox(QMessageBox::NoIcon, ApplicationTitle, text, false);
}

void TQtDialogs::ShowError(const std::string& text) {
  RunBox(QMessageBox::Critical, ErrorCaption, text, false);
}

bool TQtDialogs::ConfirmWarning(const std::string& text) {
  return RunBox(QMessageBox::Warning, WarningCaption, text, true);
}

void TQtDialogs::ShowGeneralError(const std::string& message) {
  RunBox(QMessageBox::Critical, ApplicationTitle, GeneralErrorText(message), false);
}
