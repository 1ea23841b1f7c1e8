/*
 * Opens a context menu when the filter sees a request inside Shape1, and builds it anew from the
 * registered groups. Fills call AddEntry, which ties each entry to its action in Actions until
 * Open ends.
 */
#include "window/extras/PlotMenu.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "window/form/Unit1.h"

TPlotMenu::TPlotMenu(TForm1& form) : QObject(&form), Form(form) { Form.installEventFilter(this); }

void TPlotMenu::AddGroup(TFill fill) { Groups.push_back(std::move(fill)); }

QAction* TPlotMenu::AddEntry(QMenu& menu, const QString& text, std::function<void()> action) {
  QAction* entry = menu.addAction(text);
  Actions[entry] = std::move(action);
  return entry;
}

void TPlotMenu::Open(const QPoint& screenPoint) {
  QMenu menu(&Form);
  Actions.clear();
  for (const TFill& fill : Groups) {
    if (!menu.isEmpty()) menu.addSeparator();
    fill(*this, menu);
  }
  const QAction* chosen = menu.exec(screenPoint);
  // Copied out before the map is cleared, since the action runs after that. A menu closed without
  // a choice gives null, which finds no action.
  std::function<void()> action;
  if (const auto found = Actions.find(chosen); found != Actions.end()) action = found->second;
  Actions.clear();
  if (action) Form.RunHandler(action);
}

bool TPlotMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &Form || event->type() != QEvent::ContextMenu) return false;
  const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
  if (!Form.Shape1->geometry().contains(menuEvent->pos())) return false;
  Open(menuEvent->globalPos());
  return true;
}
