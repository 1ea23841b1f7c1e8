#pragma once
// Upper and lower sum in one picture, switched on and off by the plot menu's entry
// "Obersumme und Untersumme zusammen" (off at every start). While it is on, an upper or a
// lower sum shows both sums' bars (plot/PairedBars.h) and both values in their result
// lines, with O − U in small print just above the result panel. The slider of the
// window "Konvergenz" repeats the sum chosen last, so it drives this picture as well.

#include <QObject>
#include <QString>

class QLabel;
class TForm1;
class TPlotMenu;

class TPairedSumsView final : public QObject {
  Q_OBJECT
public:
  // Child of the form.
  explicit TPairedSumsView(TForm1& form);
  // Adds the entry that switches the view to the plot menu.
  void AddToMenu(TPlotMenu& plotMenu);

  bool IsOn() const;
  // On: shows both sums at once, with the lower sum when it was chosen last, else with the
  // upper sum. Off: the bars of the sum chosen last, as the window always drew them.
  void SetOn(bool on);
  // The line "O − U = …"; hidden unless it belongs to the values the two lines show.
  QLabel& DifferenceLine() { return *FDifferenceLine; }
  const QLabel& DifferenceLine() const { return *FDifferenceLine; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ShowDifference(const QString& text);
  void PlaceDifference();

  TForm1& Form;
  QLabel* FDifferenceLine;
  // The captions of the two result lines the difference was computed from.
  QString UpperCaption;
  QString LowerCaption;
  bool DifferencePending = false;  // a difference waits for the captions it belongs to
};
