#include "app/CommandLineOptions.h"

#include "app/PictureScale.h"
#include "sums/TaskState.h"

namespace {

enum class TOptionId { Help, Version, Term, IntervalA, IntervalB, PartCount, Sum, Size, Scale, Out, Integral, Table, QuitAfterFirstPaint };
enum class TValueUse { None, Required, Optional };

struct TOption {
  const char* Name;
  TOptionId Id;
  TValueUse Value;
};

constexpr TOption Options[] = {
    {"--help", TOptionId::Help, TValueUse::None},
    {"-h", TOptionId::Help, TValueUse::None},
    {"--version", TOptionId::Version, TValueUse::None},
    {"--term", TOptionId::Term, TValueUse::Required},
    {"--a", TOptionId::IntervalA, TValueUse::Required},
    {"--b", TOptionId::IntervalB, TValueUse::Required},
    {"--n", TOptionId::PartCount, TValueUse::Required},
    {"--sum", TOptionId::Sum, TValueUse::Required},
    {"--size", TOptionId::Size, TValueUse::Required},
    {"--scale", TOptionId::Scale, TValueUse::Required},
    {"--out", TOptionId::Out, TValueUse::Required},
    {"--integral", TOptionId::Integral, TValueUse::None},
    {"--table", TOptionId::Table, TValueUse::Optional},
    {"--quit-after-first-paint", TOptionId::QuitAfterFirstPaint, TValueUse::Optional},
};

// The sums by their command-line names, in the order of the sum buttons.
const struct {
  const char* Name;
  std::int32_t Kind;
} SumNames[] = {{"upper", skUpper}, {"lower", skLower}, {"mid", skMidpoint}, {"random", skRandom}};

constexpr int MaxPlotSide = 8192;

std::string Quoted(const std::string& text) { return "„" + text + "“"; }

// An argument in the place of a value that names an option: the value was left out. A value
// that starts with a single minus sign (-1, -x^2) is a value.
bool NamesAnOption(const std::string& argument) { return argument.rfind("--", 0) == 0 || argument == "-h"; }

// An argument that may follow an option as its optional value: no option, no other argument
// with a minus sign in front; "-" alone stands for standard output.
bool OptionalValue(const std::string& argument) { return argument == "-" || (!argument.empty() && argument.front() != '-'); }

// A whole number of 1 to MaxPlotSide decimal digits' worth; false for anything else.
bool ReadSide(const std::string& text, int& side) {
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
  const std::size_t cross = text.find_first_of("xX");
  if (cross == std::string::npos) return false;
  int width = 0;
  int height = 0;
  if (!ReadSide(text.substr(0, cross), width) || !ReadSide(text.substr(cross + 1), height)) return false;
  size = QSize(width, height);
  return true;
}

bool TakeValue(const TOption& option, const std::string& value, TCommandLine& line, std::string& error) {
  switch (option.Id) {
  case TOptionId::Term:
    line.Term = value;
    break;
  case TOptionId::IntervalA:
    line.IntervalA = value;
    break;
  case TOptionId::IntervalB:
    line.IntervalB = value;
    break;
  case TOptionId::PartCount:
    line.PartCount = value;
    break;
  case TOptionId::Sum: {
    bool known = false;
    for (const auto& sum : SumNames)
      if (value == sum.Name) {
        line.SumKind = sum.Kind;
        known = true;
      }
    if (!known) {
      error = "Unbekannte Summe " + Quoted(value) + " für --sum: erlaubt sind upper, lower, mid und random.";
      return false;
    }
    break;
  }
  case TOptionId::Size:
    if (!ReadSize(value, line.PlotSize)) {
      error = "Ungültige Größe " + Quoted(value) +
              " für --size: erwartet wird BREITExHÖHE in Pixeln (1 bis 8192), etwa 665x665.";
      return false;
    }
    break;
  case TOptionId::Scale:
    if (!ReadPictureScale(value, line.Scale)) {
      error = "Ungültiger Faktor " + Quoted(value) + " für --scale: erwartet wird eine Zahl von 1 bis 8, etwa 2 oder 1,5.";
      return false;
    }
    break;
  case TOptionId::Out:
    line.OutPath = QString::fromUtf8(value);
    break;
  case TOptionId::Table:
    line.TablePath = QString::fromUtf8(value);
    break;
  case TOptionId::QuitAfterFirstPaint:
    line.FirstPaintPath = QString::fromUtf8(value);
    break;
  case TOptionId::Help:
  case TOptionId::Version:
  case TOptionId::Integral:
    break;
  }
  return true;
}

} // namespace

bool ParseCommandLine(const std::vector<std::string>& arguments, TCommandLine& line, std::string& error) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const std::size_t equals = argument.rfind("--", 0) == 0 ? argument.find('=') : std::string::npos;
    const std::string name = argument.substr(0, equals);
    const TOption* option = nullptr;
    for (const TOption& candidate : Options)
      if (name == candidate.Name) option = &candidate;
    if (!option) {
      if (argument.empty() || argument.front() != '-')
        error = "Unerwartetes Argument " + Quoted(argument) + ". Alle Optionen zeigt: streifenflaeche --help";
      else
        error = "Unbekannte Option " + Quoted(name) + ". Alle Optionen zeigt: streifenflaeche --help";
      return false;
    }
    std::string value;
    const bool hasValue = equals != std::string::npos;
    if (hasValue) value = argument.substr(equals + 1);
    switch (option->Value) {
    case TValueUse::None:
      if (hasValue) {
        error = "Die Option " + std::string(option->Name) + " nimmt keinen Wert.";
        return false;
      }
      break;
    case TValueUse::Required:
      if (!hasValue) {
        if (i + 1 >= arguments.size() || NamesAnOption(arguments[i + 1])) {
          error = "Die Option " + std::string(option->Name) + " braucht einen Wert.";
          return false;
        }
        value = arguments[++i];
      }
      if (value.empty()) {
        error = "Die Option " + std::string(option->Name) + " braucht einen Wert.";
        return false;
      }
      break;
    case TValueUse::Optional:
      if (!hasValue && i + 1 < arguments.size() && OptionalValue(arguments[i + 1])) value = arguments[++i];
      break;
    }
    switch (option->Id) {
    case TOptionId::Help:
      line.Help = true;
      break;
    case TOptionId::Version:
      line.Version = true;
      break;
    case TOptionId::QuitAfterFirstPaint:
      line.QuitAfterFirstPaint = true;
      break;
    case TOptionId::Out:
      break;
    case TOptionId::Integral:
      line.Integral = true;
      break;
    case TOptionId::Table:
      line.Table = true;
      break;
    case TOptionId::Sum:
    case TOptionId::Size:
      line.PictureOptionGiven = true;
      line.PictureOnlyOptionGiven = true;
      break;
    default:
      line.PictureOptionGiven = true;
      line.PartCountGiven = line.PartCountGiven || option->Id == TOptionId::PartCount;
      break;
    }
    if (!TakeValue(*option, value, line, error)) return false;
  }
  if (line.Help || line.Version) return true;
  const int runs = !line.OutPath.isEmpty() + line.Integral + line.Table;
  if (runs > 1) {
    error = "Die Optionen --out, --integral und --table schließen einander aus: bitte nur eine davon.";
    return false;
  }
  if (line.PictureOnlyOptionGiven && line.OutPath.isEmpty() && runs == 1) {
    error = "Die Optionen --sum und --size gehören zum Bild: sie gelten nur mit --out.";
    return false;
  }
  if (line.PictureOptionGiven && runs == 0) {
    error = "Die Option --out fehlt: sie nennt die PNG-Datei, in die das Bild geschrieben wird.";
    return false;
  }
  error = PictureScaleError(line.Scale, line.PlotSize.width(), line.PlotSize.height(), MaxPlotSide);
  return error.empty();
}

