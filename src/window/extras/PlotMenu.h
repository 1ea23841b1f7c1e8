#pragma once
// The context menu of the plot area, the one place every extra adds its entries to: the
// picture, the fitted view, the presentation size. Each extra adds a group; the groups are
// filled afresh whenever the menu opens, so texts and check marks show that moment's state,
// and they are separated by lines. The chosen entry runs once the menu has closed, through
// the window's handler guard.

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QPoint;
class TForm1;

class TPlotMenu final : public QObject {
  Q_OBJECT
public:
  // Fills one group: adds its entries to the menu through AddEntry, submenus included.
  using TFill = std::function<void(TPlotMenu& plotMenu, QMenu& menu)>;

  // The plot menu of the form, a child of it; the classroom extras make it once.
  explicit TPlotMenu(TForm1& form);

  // Adds a group after those added before.
  void AddGroup(TFill fill);
  // During a fill: an entry of menu (the context menu or a submenu of it) that runs action
  // once the menu has closed with it chosen.
  QAction* AddEntry(QMenu& menu, const QString& text, std::function<void()> action);

  // Opens the menu at a point of the screen and runs the chosen entry.
  void Open(const QPoint& screenPoint);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TForm1& Form;
  std::vector<TFill> Groups;
  // The actions of the menu that is open, and what each runs.
  std::map<const QAction*, std::function<void()>> Actions;
};
