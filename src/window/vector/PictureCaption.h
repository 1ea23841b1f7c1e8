#pragma once
// The caption line under a picture in a file: the function, the interval, n, the kind of sum
// and its value, as the window shows them, e.g.
// "f(x) = 4-x^2;  [a; b] = [0; 2];  n = 4;  Obersumme = 6,25".

#include <QString>

#include <array>

#include "sums/TaskState.h"

class TForm1;

// What a caption names: the four texts as typed, the kind drawn, whether upper and lower sum
// share the picture, and the result lines' texts by KindIndex ("= 6,25").
struct TCaptionTask {
  QString Term;
  QString IntervalA;
  QString IntervalB;
  QString PartCount;
  TSumKind Kind = skNone;
  bool PairedSums = false;
  std::array<QString, SumKindCount> ResultLines;
};

QString PictureCaptionText(const TCaptionTask& task, const QString& pairedDifference = {});

// The caption of the window's picture: the four fields as typed, and the kind drawn with the
// value of its result line (both sums and O − U in the picture of upper and lower sum
// together, then pairedDifference, "O − U = 2", follows them); without a kind the task
// alone, and a kind whose line shows no value without one.
QString PictureCaptionOf(TForm1& form, const QString& pairedDifference = {});
