#pragma once
// Answers the next popup menu: notes its entries and chooses the one with the given text.

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <memory>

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

// Answers the next popup menu by a path of entry texts: opens the submenu of each entry on
// the way and chooses the last; notes the entries of every menu it passes. A missing entry
// closes the menus without a choice.
inline void ChooseInNextMenuPath(const QStringList& path, QList<QStringList>& offered) {
  auto* poll = new QTimer;
  auto passed = std::make_shared<QList<QMenu*>>();
  QObject::connect(poll, &QTimer::timeout, [poll, path, passed, &offered] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible() || passed->contains(menu)) return;
    passed->append(menu);
    const qsizetype depth = passed->size() - 1;
    QStringList texts;
    QAction* target = nullptr;
    for (QAction* action : menu->actions()) {
      texts << action->text();
      if (action->text() == path.value(depth)) target = action;
    }
    offered << texts;
    if (target && depth + 1 < path.size() && target->menu()) {
      menu->setActiveAction(target);
      QTest::keyClick(menu, Qt::Key_Right);
      return;
    }
    poll->stop();
    poll->deleteLater();
    if (!target) {
      for (QMenu* open : *passed) open->close();
      return;
    }
    menu->setActiveAction(target);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  poll->start(5);
}
