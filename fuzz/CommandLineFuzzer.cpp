// Fuzz target: the command line's options.
//
// Input: the arguments after the program name, one per line (a NUL byte ends an argument as
// well: no argument of a real command line holds one). Checked: no crash, no sanitizer
// report, no exception out of the parser; a refused line ends the program with exit code 2
// and its one German message, exactly, on standard error; an accepted line asks for at most
// one run, has no task or picture option without a run, no picture option without --out, and
// a picture that fits the largest side.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzLines.h"
#include "app/CommandLine.h"
#include "app/CommandLineOptions.h"
#include "app/CommandLineTexts.h"
#include "app/ExitCodes.h"

namespace {

// The beginnings of every message of the parser, German as CommandLineTexts writes them.
bool IsParserMessage(const std::string& text) {
  for (const std::string& start : {UnknownOptionText(""), UnexpectedArgumentText(""), std::string("Die Option "),
                                  UnknownSumText(""), BadSizeText(""), BadScaleText(""), std::string("Mit --scale wäre das Bild "),
                                  std::string(RunsExcludeEachOtherText), std::string(PictureOptionsOnlyText),
                                  std::string(WorksheetNeedsPdfText), std::string("Der Dateiname für ")}) {
    const std::string head = start.substr(0, start.find("„"));
    if (text.rfind(head, 0) == 0) return true;
  }
  return false;
}

// The exit code and standard error of the program for a line it refuses.
int RunRefused(const std::vector<std::string>& arguments, std::string& err) {
  static char programName[] = "streifenflaeche";
  std::ostringstream captured;
  std::streambuf* const previous = std::cerr.rdbuf(captured.rdbuf());
  TCommandLine line;
  const std::optional<int> exitCode = RunWithoutWindow(arguments, programName, line);
  std::cerr.rdbuf(previous);
  err = captured.str();
  return exitCode.value_or(-1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments;
  if (size > 0) {
    std::string joined(reinterpret_cast<const char*>(data), size);
    for (char& c : joined)
      if (c == '\0') c = '\n';
    arguments = SplitLines(reinterpret_cast<const std::uint8_t*>(joined.data()), joined.size());
  }
  const std::string where = "arguments " + Escaped(std::string(reinterpret_cast<const char*>(data), size));
  TCommandLine line;
  std::string error;
  bool accepted = false;
  try {
    accepted = ParseCommandLine(arguments, line, error);
  } catch (...) {
    FUZZ_CHECK(false, "the parser threw, " + where);
  }
  if (!accepted) {
    FUZZ_CHECK(IsParserMessage(error), "message " + Escaped(error) + ", " + where);
    std::string err;
    const int exitCode = RunRefused(arguments, err);
    FUZZ_CHECK(exitCode == ecBadInput, "exit code " + std::to_string(exitCode) + ", " + where);
    FUZZ_CHECK(err == error + "\n", "standard error " + Escaped(err) + ", " + where);
    return 0;
  }
  if (line.Help || line.Version) return 0;
  const int runs = !line.OutFile.Native.isEmpty() + line.Integral + line.Table;
  FUZZ_CHECK(runs <= 1, "two runs accepted, " + where);
  const bool pictureOptions = line.SumKind != skNone || line.PlotSize != QSize(DefaultPlotWidth, DefaultPlotHeight) ||
                              line.Scale != 1;
  FUZZ_CHECK(!pictureOptions || !line.OutFile.Native.isEmpty(), "a picture option without --out accepted, " + where);
  const bool taskOptions = line.PartCountGiven || line.Texts.Term != StartTermText || line.Texts.IntervalA != StartIntervalAText ||
                           line.Texts.IntervalB != StartIntervalBText;
  FUZZ_CHECK(!taskOptions || runs == 1, "a task option without a run accepted, " + where);
  FUZZ_CHECK(std::floor(line.PlotSize.width() * line.Scale + 0.5) <= MaxPlotSide &&
                 std::floor(line.PlotSize.height() * line.Scale + 0.5) <= MaxPlotSide,
             "a picture beyond the largest side accepted, " + where);
  return 0;
}
