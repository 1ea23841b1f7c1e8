/*
 * Keeps a chosen size in the program settings and turns it into Qt's scale factor at the next
 * start. ApplySavedPresentationSize has to run before the application object is made, because Qt
 * reads the variable then. During the run the menu only saves a new size and compares it with the
 * started one to choose its note.
 */
#include "window/extras/PresentationSize.h"

#include <QActionGroup>
#include <QByteArray>
#include <QMenu>
#include <QScreen>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "window/extras/ExtrasTexts.h"
#include "window/extras/PlotMenu.h"
#include "window/extras/ProgramSettings.h"
#include "window/form/Unit1.h"

namespace {

constexpr const char* PresentationKey = "Ansicht/Groesse";

// Written by ApplySavedPresentationSize alone, so saving another size during the run leaves it
// unchanged.
int StartedPercent = 100;

bool Offered(int percent) {
  return std::find(std::begin(PresentationPercents), std::end(PresentationPercents), percent) !=
         std::end(PresentationPercents);
}

} // namespace

int SavedPresentationPercent() {
  bool ok = false;
  const int percent = OpenProgramSettings()->value(QString::fromLatin1(PresentationKey), 100).toInt(&ok);
  return ok && Offered(percent) ? percent : 100;
}

void SavePresentationPercent(int percent) {
  // A size outside PresentationPercents is dropped and the saved one stays.
  if (!Offered(percent)) return;
  auto settings = OpenProgramSettings();
  settings->setValue(QString::fromLatin1(PresentationKey), percent);
  settings->sync();
}

int ApplySavedPresentationSize() {
  StartedPercent = SavedPresentationPercent();
  if (StartedPercent == 100) return StartedPercent;
  // QByteArray converts with "." whatever the locale.
  bool ok = false;
  // An unset variable reads as empty, fails to convert and counts as 1. With 1.5 set and 150
  // saved, the result is 1.5 * 150 / 100 = 2.25.
  double factor = qgetenv("QT_SCALE_FACTOR").toDouble(&ok);
  if (!ok || !std::isfinite(factor) || factor <= 0) factor = 1;
  qputenv("QT_SCALE_FACTOR", QByteArray::number(factor * StartedPercent / 100.0, 'g', 6));
  return StartedPercent;
}

int StartedPresentationPercent() { return StartedPercent; }

QString PresentationSizeText(int percent) { return QStringLiteral("%1 %").arg(percent); }

std::vector<int> FittingPresentationPercents(QSize frame, QSize available, int startedPercent) {
  std::vector<int> fitting;
  for (const int percent : PresentationPercents) {
    // The window's own pixels grow with the size; the screen's stay.
    const auto scaled = [&](int side) { return static_cast<long long>(side) * percent; };
    // Cross-multiplied to stay in whole numbers, in long long against overflow. A frame 1000 wide
    // in a run started at 125 fits at 150 if 1000 * 150 <= available * 125, so from 1200 pixels
    // on.
    const auto room = [&](int side) { return static_cast<long long>(side) * startedPercent; };
    if (percent == 100 || (scaled(frame.width()) <= room(available.width()) && scaled(frame.height()) <= room(available.height())))
      fitting.push_back(percent);
  }
  return fitting;
}

void OfferPresentationSize(TForm1& form, TPlotMenu& plotMenu) {
  plotMenu.AddGroup([&form](TPlotMenu& plotMenu, QMenu& menu) {
    QMenu* sizes = menu.addMenu(QString::fromUtf8(PresentationSizeMenuText));
    auto* group = new QActionGroup(sizes);
    const int saved = SavedPresentationPercent();
    const QScreen* screen = form.screen();
    const QSize available = screen ? screen->availableSize() : QSize();
    // Without a screen every size counts as fitting, so missing stays empty and the invalid
    // available size is never printed.
    const std::vector<int> fitting = screen ? FittingPresentationPercents(form.frameGeometry().size(), available,
                                                                          StartedPresentationPercent())
                                            : std::vector<int>(std::begin(PresentationPercents), std::end(PresentationPercents));
    QStringList missing;
    for (const int percent : PresentationPercents) {
      // The saved size keeps its entry even where it does not fit, so that the check mark has a
      // place.
      if (percent != saved && std::find(fitting.begin(), fitting.end(), percent) == fitting.end()) {
        missing << PresentationSizeText(percent);
        continue;
      }
      QAction* entry = plotMenu.AddEntry(*sizes, PresentationSizeText(percent), [percent] { SavePresentationPercent(percent); });
      entry->setCheckable(true);
      entry->setChecked(percent == saved);
      group->addAction(entry);
    }
    sizes->addSeparator();
    if (!missing.isEmpty())
      sizes->addAction(QString::fromUtf8(PresentationMissingNote)
                           .arg(missing.join(QStringLiteral(", ")), QString::number(available.width()),
                                QString::number(available.height())))
          ->setEnabled(false);
    const QString note = saved == StartedPresentationPercent()
                             ? QString::fromUtf8(PresentationRestartNote)
                             : QString::fromUtf8(PresentationPendingNote)
                                   .arg(PresentationSizeText(saved), PresentationSizeText(StartedPresentationPercent()));
    sizes->addAction(note)->setEnabled(false);
  });
}
