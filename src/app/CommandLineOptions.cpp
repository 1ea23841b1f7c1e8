#include "app/CommandLineOptions.h"

#include <QFile>

#include <algorithm>

#include "app/CommandLineTexts.h"
#include "app/PictureScale.h"

namespace {

// Which runs an option belongs to. A task option serves the picture, the integral and the
// table; a picture option only the picture (--out); a run option chooses its run.
enum class TScope { Program, Task, Picture, Run, Window };
// Optional differs from Required in that a missing value is no error: it reaches TakeValue as an
// empty string.
enum class TValueUse { None, Required, Optional };

// Stores an option's value in the line; false with the German message in error.
using TReader = bool (*)(const std::string& value, TCommandLine& line, std::string& error);

struct TOption {
  const char* Name;
  TValueUse Value;
  TScope Scope;
  TReader Read;
  // The message when the option is given without the run it belongs to (picture options).
  const char* OutOfScopeText = nullptr;
};

// The sums by their command-line names, in the order of the sum buttons.
const struct {
  const char* Name;
  TSumKind Kind;
} SumNames[] = {{"upper", skUpper}, {"lower", skLower}, {"mid", skMidpoint}, {"random", skRandom}};

// A whole number of 1 to MaxPlotSide; false for anything else.
bool ReadSide(const std::string& text, int& side) {
  // Four digits keep side at 9999 or less, so the sum below cannot overflow before the range is
  // checked. Leading zeros count: "0665" gives 665, "00665" is refused.
  if (text.empty() || text.size() > 4) return false;
  side = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    side = side * 10 + (c - '0');
  }
  return side >= 1 && side <= MaxPlotSide;
}

// "WIDTHxHEIGHT" in pixels.
bool ReadSize(const std::string& text, QSize& size) {
  // Splits at the first x. A second one stays in the height and is refused there as a non-digit,
  // as in "6x6x6"; "665x" fails because its height is empty. The size is assigned only once both
  // sides are good.
  const std::size_t cross = text.find_first_of("xX");
  if (cross == std::string::npos) return false;
  int width = 0;
  int height = 0;
  if (!ReadSide(text.substr(0, cross), width) || !ReadSide(text.substr(cross + 1), height)) return false;
  size = QSize(width, height);
  return true;
}

bool ReadHelp(const std::string&, TCommandLine& line, std::string&) { return line.Help = true; }
bool ReadVersion(const std::string&, TCommandLine& line, std::string&) { return line.Version = true; }
bool ReadTerm(const std::string& value, TCommandLine& line, std::string&) {
  line.Texts.Term = value;
  return true;
}
bool ReadIntervalA(const std::string& value, TCommandLine& line, std::string&) {
  line.Texts.IntervalA = value;
  return true;
}
bool ReadIntervalB(const std::string& value, TCommandLine& line, std::string&) {
  line.Texts.IntervalB = value;
  return true;
}
bool ReadPartCount(const std::string& value, TCommandLine& line, std::string&) {
  line.Texts.PartCount = value;
  return line.PartCountGiven = true;
}
bool ReadSum(const std::string& value, TCommandLine& line, std::string& error) {
  for (const auto& sum : SumNames)
    if (value == sum.Name) {
      line.SumKind = sum.Kind;
      return true;
    }
  error = UnknownSumText(value);
  return false;
}
bool ReadPlotSize(const std::string& value, TCommandLine& line, std::string& error) {
  if (ReadSize(value, line.PlotSize)) return true;
  error = BadSizeText(value);
  return false;
}
bool ReadScale(const std::string& value, TCommandLine& line, std::string& error) {
  if (ReadPictureScale(value, line.Scale)) return true;
  error = BadScaleText(value);
  return false;
}
// A file name as the system gave it, byte for byte: the file written is the one named.
bool ReadOut(const std::string& value, TCommandLine& line, std::string&) {
  line.OutFile = FileNameOfBytes(QByteArray::fromStdString(value));
  return true;
}
bool ReadCaption(const std::string&, TCommandLine& line, std::string&) { return line.Caption = true; }
bool ReadWorksheet(const std::string&, TCommandLine& line, std::string&) { return line.Worksheet = true; }
bool ReadIntegral(const std::string&, TCommandLine& line, std::string&) { return line.Integral = true; }
bool ReadTable(const std::string& value, TCommandLine& line, std::string&) {
  line.Table = true;
  line.TableFile = FileNameOfBytes(QByteArray::fromStdString(value));
  return true;
}
bool ReadQuitAfterFirstPaint(const std::string& value, TCommandLine& line, std::string&) {
  line.QuitAfterFirstPaint = true;
  line.FirstPaintPath = FileNameOfBytes(QByteArray::fromStdString(value)).Shown;
  return true;
}

constexpr TOption Options[] = {
    {"--help", TValueUse::None, TScope::Program, ReadHelp},
    {"-h", TValueUse::None, TScope::Program, ReadHelp},
    {"--version", TValueUse::None, TScope::Program, ReadVersion},
    {"--term", TValueUse::Required, TScope::Task, ReadTerm},
    {"--a", TValueUse::Required, TScope::Task, ReadIntervalA},
    {"--b", TValueUse::Required, TScope::Task, ReadIntervalB},
    {"--n", TValueUse::Required, TScope::Task, ReadPartCount},
    {"--sum", TValueUse::Required, TScope::Picture, ReadSum, PictureOptionsOnlyText},
    {"--size", TValueUse::Required, TScope::Picture, ReadPlotSize, PictureOptionsOnlyText},
    {"--scale", TValueUse::Required, TScope::Picture, ReadScale, ScaleOnlyText},
    {"--caption", TValueUse::None, TScope::Picture, ReadCaption, PictureOptionsOnlyText},
    {"--worksheet", TValueUse::None, TScope::Picture, ReadWorksheet, PictureOptionsOnlyText},
    {"--out", TValueUse::Required, TScope::Run, ReadOut},
    {"--integral", TValueUse::None, TScope::Run, ReadIntegral},
    {"--table", TValueUse::Optional, TScope::Run, ReadTable},
    {"--quit-after-first-paint", TValueUse::Optional, TScope::Window, ReadQuitAfterFirstPaint},
};

// An argument in the place of a value that names an option: the value was left out. A value
// that starts with a single minus sign (-1, -x^2) is a value.
bool NamesAnOption(const std::string& argument) { return argument.rfind("--", 0) == 0 || argument == "-h"; }

// An argument that may follow an option as its optional value: no option, no other argument
// with a minus sign in front; "-" alone stands for standard output.
bool OptionalValue(const std::string& argument) { return argument == "-" || (!argument.empty() && argument.front() != '-'); }

const TOption* FindOption(const std::string& name) {
  for (const TOption& option : Options)
    if (name == option.Name) return &option;
  return nullptr;
}

// The options of the runs given, their scopes against the run chosen; the message or empty.
std::string ScopeError(const TCommandLine& line, const std::vector<const TOption*>& given) {
  const int runs = !line.OutFile.Native.isEmpty() + line.Integral + line.Table;
  if (runs > 1) return RunsExcludeEachOtherText;
  // In the order of the table, whatever the order given: --sum and --size before --scale.
  for (const TOption& option : Options)
    if (option.Scope == TScope::Picture && line.OutFile.Native.isEmpty() && runs == 1 &&
        std::find(given.begin(), given.end(), &option) != given.end())
      return option.OutOfScopeText;
  for (const TOption* option : given)
    if ((option->Scope == TScope::Task || option->Scope == TScope::Picture) && runs == 0) return OutMissingText;
  if (line.Worksheet && !line.OutFile.Shown.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) return WorksheetNeedsPdfText;
  return {};
}

} // namespace

bool ParseCommandLine(const std::vector<std::string>& arguments, TCommandLine& line, std::string& error) {
  std::vector<const TOption*> given;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const std::size_t equals = argument.rfind("--", 0) == 0 ? argument.find('=') : std::string::npos;
    const std::string name = argument.substr(0, equals);
    const TOption* option = FindOption(name);
    if (!option) {
      error = argument.empty() || argument.front() != '-' ? UnexpectedArgumentText(argument) : UnknownOptionText(name);
      return false;
    }
    std::string value;
    const bool hasValue = equals != std::string::npos;
    if (hasValue) value = argument.substr(equals + 1);
    switch (option->Value) {
    case TValueUse::None:
      if (hasValue) {
        error = TakesNoValueText(option->Name);
        return false;
      }
      break;
    case TValueUse::Required:
      if (!hasValue) {
        if (i + 1 >= arguments.size() || NamesAnOption(arguments[i + 1])) {
          error = NeedsValueText(option->Name);
          return false;
        }
        value = arguments[++i];
      }
      if (value.empty()) {
        error = NeedsValueText(option->Name);
        return false;
      }
      break;
    case TValueUse::Optional:
      if (!hasValue && i + 1 < arguments.size() && OptionalValue(arguments[i + 1])) value = arguments[++i];
      break;
    }
    if (!option->Read(value, line, error)) return false;
    given.push_back(option);
  }
  if (line.Help || line.Version) return true;
  error = ScopeError(line, given);
  if (!error.empty()) return false;
  error = PictureScaleError(line.Scale, line.PlotSize.width(), line.PlotSize.height(), MaxPlotSide);
  return error.empty();
}
