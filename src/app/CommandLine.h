#pragma once
// The program's command line: --version, --help, the picture run without a window, and a
// hidden option for tests. Started without options the program opens its window as always.

#include <QSize>
#include <QString>

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class TConsoleDialogs;
class TForm1;

// What the command line asks for.
struct TCommandLine {
  bool Help = false;
  bool Version = false;
  // The picture run: the inputs exactly as typed into the fields, UTF-8.
  std::string Term = "4-x^2";
  std::string IntervalA = "0";
  std::string IntervalB = "2";
  std::string PartCount = "4";
  std::int32_t SumKind = 0;  // skNone: the picture without a sum
  QSize PlotSize{665, 665};
  double Scale = 1;  // the picture at Scale times the resolution (PictureScale.h)
  QString OutPath;  // empty: no picture run
  bool PictureOptionGiven = false;
  // Hidden, for tests: quit once the window was painted; optionally save the plot area first.
  bool QuitAfterFirstPaint = false;
  QString FirstPaintPath;
};

// Reads the arguments after the program name. False for an unknown option, a missing or bad
// value or a picture option without --out, with the German message in error.
bool ParseCommandLine(const std::vector<std::string>& arguments, TCommandLine& line, std::string& error);

// "Streifenflaeche <version>".
std::string VersionText();
// The German usage text; names every option but the hidden one.
std::string HelpText();

// The picture run on the running application: drives a window offscreen like a user (fields,
// sum button), writes its plot area to the PNG file and the sum's value to out. The window's
// messages go through dialogs, a failed write to err. Gives the exit code: 0, 1 when the file
// cannot be written, 2 when an input is wrong.
int RunPicture(const TCommandLine& line, TConsoleDialogs& dialogs, std::ostream& out, std::ostream& err);

// Everything the command line asks for that opens no window: --help, --version, an error
// and the picture run. Gives their exit code; nothing when the window is to be started.
std::optional<int> RunWithoutWindow(int argc, char** argv, TCommandLine& line);

// The hidden test option: quits the started window's event loop after its first paint.
void QuitAfterFirstPaint(TForm1& form, const TCommandLine& line);
