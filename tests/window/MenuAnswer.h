#pragma once
// Answers the next popup menu: notes its entries and chooses the one with the given text.

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

inline void ChooseInNextMenu(const QString& choice, QStringList& offered) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, choice, &offered] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    for (QAction* action : menu->actions()) offered << action->text();
    for (QAction* action : menu->actions())
      if (action->text() == choice) menu->setActiveAction(action);
    QTest::keyClick(menu, menu->activeAction() ? Qt::Key_Return : Qt::Key_Escape);
  });
  poll->start(5);
}
