#pragma once
// The one-page worksheet "Arbeitsblatt" as PDF (A4 upright): the picture of the window with
// its caption, the task, the four sums for the task's n and the first rows of the table of
// the window "Konvergenz" (n = 2, 4, ..., 32), in the numbers the window shows.

#include <QByteArray>
#include <QString>

#include <cstdint>

#include "window/vector/VectorPicture.h"

class TExprEngine;
class TForm1;

// What the worksheet states besides the picture.
struct TWorksheetTask {
  QString TermText;       // the fields as typed: "4-x^2", "0", "2", "4"
  QString IntervalAText;
  QString IntervalBText;
  QString PartCountText;
  std::string Term;       // decimal-point form, as TTaskState::Term
  double A = 0;
  double B = 0;
  std::int64_t PartCount = 0;
};

// The task of the window: its fields as typed and its task state.
TWorksheetTask WorksheetTaskOf(const TForm1& form);

// The largest n of the worksheet's table rows.
inline constexpr std::int64_t WorksheetLargestPartCount = 32;

// The task, the values and the rows as the worksheet writes them, line by line (tested
// apart from the PDF).
QStringList WorksheetTextLines(const TWorksheetTask& task);

// The PDF of one page: picture (the request, with its caption) and the lines of the task.
QByteArray WorksheetPdfBytes(TExprEngine& engine, const TPictureRequest& picture, const TWorksheetTask& task);
