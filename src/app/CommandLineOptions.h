#pragma once
// The options of the program's command line and how they are read.

#include <QSize>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "sums/TaskState.h"
#include "sums/TaskTakeOver.h"
#include "window/files/FileWriting.h"
#include "window/form/FormGeometry.h"

// The plot area of the picture run without --size: the window's, as designed.
inline constexpr int DefaultPlotWidth = DesignClientWidth - RightColumnWidth;
inline constexpr int DefaultPlotHeight = DesignClientHeight;
// The largest side of the picture in pixels, at its scale.
inline constexpr int MaxPlotSide = 8192;

// What the command line asks for.
struct TCommandLine {
  bool Help = false;
  bool Version = false;
  // The task of the picture, integral and table runs: the four texts exactly as typed into the
  // fields, UTF-8; the start task's where the line gives none.
  TTaskTexts Texts = StartTaskTexts;
  bool PartCountGiven = false;
  std::int32_t SumKind = skNone;  // the picture without a sum
  QSize PlotSize{DefaultPlotWidth, DefaultPlotHeight};
  double Scale = 1;  // the picture at Scale times the resolution (PictureScale.h)
  // The files as the system names them, byte for byte (FileWriting.h).
  TFileName OutFile;  // empty: no picture run; "-": standard output
  bool Caption = false;  // --caption: the caption line under an SVG or PDF picture
  bool Worksheet = false;  // --worksheet: the one-page worksheet instead of the picture (PDF)
  // --integral: the integral of the task as one line.
  bool Integral = false;
  // --table [FILE]: the table of the window "Konvergenz" as CSV; no file or "-": standard output.
  bool Table = false;
  TFileName TableFile;
  // Hidden, for tests: quit once the window was painted; optionally save the plot area first.
  bool QuitAfterFirstPaint = false;
  QString FirstPaintPath;
};

// Reads the arguments after the program name. False for an unknown option, a missing or bad
// value, a task option without --out, --integral or --table, two of these three, or an option
// of the picture (--sum, --size, --scale) without --out, with the German message in error. An
// optional value (--table) is written with "=" or follows as the next argument unless that
// starts with "-" (but "-" alone).
bool ParseCommandLine(const std::vector<std::string>& arguments, TCommandLine& line, std::string& error);

// Whether the picture goes to standard output instead of a file.
inline bool PictureToStandardOutput(const TCommandLine& line) { return line.OutFile.Shown == QStringLiteral("-"); }

// Whether the table goes to standard output instead of a file.
inline bool TableToStandardOutput(const TCommandLine& line) {
  return line.TableFile.Native.isEmpty() || line.TableFile.Native == "-";
}

// Whether the line asks for a run without a window: the picture, the integral or the table.
inline bool RunsWithoutWindow(const TCommandLine& line) { return !line.OutFile.Native.isEmpty() || line.Integral || line.Table; }
