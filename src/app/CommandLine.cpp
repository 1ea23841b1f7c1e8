#include "app/CommandLine.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QtGlobal>
#include <QTimer>

#include <iostream>

#include "app/ConsoleDialogs.h"
#include "app/PictureScale.h"
#include "approximation/TaskState.h"
#include "platform/Dialogs.h"
#include "window/extras/PictureFile.h"
#include "window/form/ButtonGlyphs.h"
#include "window/form/Unit1.h"
#include "window/scheduling/HandlerGuard.h"

#ifndef STREIFEN_VERSION
#error "STREIFEN_VERSION must be set by the build"
#endif

namespace {

enum class TOptionId { Help, Version, Term, IntervalA, IntervalB, PartCount, Sum, Size, Scale, Out, QuitAfterFirstPaint };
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
    {"--quit-after-first-paint", TOptionId::QuitAfterFirstPaint, TValueUse::Optional},
};

// The sums by their command-line names, in the order of the sum buttons.
const struct {
  const char* Name;
  std::int32_t Kind;
} SumNames[] = {{"upper", skUpper}, {"lower", skLower}, {"mid", skMidpoint}, {"random", skRandom}};

constexpr int MaxPlotSide = 8192;

std::string Quoted(const std::string& text) { return "„" + text + "“"; }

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
  case TOptionId::QuitAfterFirstPaint:
    line.FirstPaintPath = QString::fromUtf8(value);
    break;
  case TOptionId::Help:
  case TOptionId::Version:
    break;
  }
  return true;
}

// Quits the event loop once the watched window has been painted for the first time.
class TFirstPaintWatch final : public QObject {
public:
  TFirstPaintWatch(TForm1& form, QString path) : QObject(&form), Form(form), Path(std::move(path)) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &Form && event->type() == QEvent::Paint && !Seen) {
      Seen = true;
      // After the paint event has been handled, not inside it.
      QTimer::singleShot(0, this, [this] { QCoreApplication::exit(SavePicture()); });
    }
    return false;
  }

private:
  int SavePicture() const {
    if (Path.isEmpty()) return 0;
    QString error;
    if (WritePngAtomically(Form.SurfaceImage().copy(Form.SurfaceRect(Form.Shape1->geometry())), Path, error)) return 0;
    std::cerr << error.toStdString() << '\n';
    return 1;
  }

  TForm1& Form;
  QString Path;
  bool Seen = false;
};

// Lets queued events run: the repaint requests that follow showing the window or a pass.
void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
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
        if (i + 1 >= arguments.size()) {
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
    default:
      line.PictureOptionGiven = true;
      break;
    }
    if (!TakeValue(*option, value, line, error)) return false;
  }
  if (line.PictureOptionGiven && line.OutPath.isEmpty() && !line.Help && !line.Version) {
    error = "Die Option --out fehlt: sie nennt die PNG-Datei, in die das Bild geschrieben wird.";
    return false;
  }
  error = PictureScaleError(line.Scale, line.PlotSize.width(), line.PlotSize.height(), MaxPlotSide);
  return error.empty();
}

// The program's name as a German reader writes it; the window's title keeps "Streifenflaeche".
std::string VersionText() { return std::string("Streifenfläche ") + STREIFEN_VERSION; }

std::string HelpText() {
  return "Aufruf: streifenflaeche [OPTION …]\n"
         "\n"
         "Zeigt Näherungswerte für den Inhalt der Fläche zwischen dem Schaubild y=f(x)\n"
         "und der x-Achse über dem Intervall [a;b]: Obersumme, Untersumme,\n"
         "Intervallmitten und Zufallsstellen. Ohne Optionen öffnet sich das Programmfenster.\n"
         "\n"
         "Optionen:\n"
         "  -h, --help       zeigt diese Hilfe und beendet das Programm\n"
         "      --version    zeigt Programmname und Version und beendet das Programm\n"
         "\n"
         "Bild ohne Fenster, etwa für Arbeitsblätter:\n"
         "      --term TERM  Funktionsterm f(x) (ohne Angabe: 4-x^2)\n"
         "      --a ZAHL     linke Intervallgrenze a (ohne Angabe: 0)\n"
         "      --b ZAHL     rechte Intervallgrenze b (ohne Angabe: 2)\n"
         "      --n ANZAHL   Anzahl Zerlegungen n (ohne Angabe: 4)\n"
         "      --sum ART    die Summe, wie nach einem Klick auf ihren Knopf:\n"
         "                   upper (Obersumme), lower (Untersumme),\n"
         "                   mid (Intervallmitten), random (Zufallsstellen);\n"
         "                   ohne Angabe nur das Schaubild ohne Streifen\n"
         "      --size BxH   Größe der Zeichenfläche in Pixeln (ohne Angabe: 665x665)\n"
         "      --scale F    zeichnet das Bild F-mal so fein, F von 1 bis 8 (ohne Angabe: 1):\n"
         "                   --scale 2 gibt 1330x1330 Pixel mit dem Inhalt von 665x665,\n"
         "                   scharf genug für den Druck\n"
         "      --out DATEI  schreibt die Zeichenfläche als PNG-Bild in DATEI und gibt\n"
         "                   den Wert der Summe aus, wie ihn die Ergebniszeile zeigt\n"
         "\n"
         "Term und Zahlen werden wie in den Eingabefeldern geschrieben, mit Dezimalkomma;\n"
         "sie werden genauso geprüft, Fehlermeldungen erscheinen auf der Standardfehlerausgabe.\n"
         "Warnungen werden dort ebenfalls ausgegeben und mit „OK“ beantwortet.\n"
         "\n"
         "Beispiel:\n"
         "  streifenflaeche --term \"4-x^2\" --a 0 --b 2 --n 4 --sum upper --out bild.png\n"
         "\n"
         "Rückgabewert: 0 bei Erfolg, 1 wenn die Bilddatei nicht geschrieben werden konnte,\n"
         "2 bei einer falschen Option oder Eingabe (dann wird keine Datei geschrieben).\n";
}

int RunPicture(const TCommandLine& line, TConsoleDialogs& dialogs, std::ostream& out, std::ostream& err) {
  TForm1 form(dialogs);
  // The plot area is the client area without the right-hand column.
  const int columnWidth = form.width() - form.Shape1->width();
  form.resize(line.PlotSize.width() + columnWidth, line.PlotSize.height());
  form.show();
  Settle();

  // Typed into the fields, then the button pressed: the pass takes the fields over with
  // every check and message of the window.
  const struct {
    QLineEdit* Field;
    const std::string& Text;
  } fields[] = {{form.Edit1, line.Term}, {form.Edit2, line.IntervalA}, {form.Edit3, line.IntervalB}, {form.Edit4, line.PartCount}};
  for (const auto& field : fields) field.Field->setText(QString::fromUtf8(field.Text));

  TBitBtn* const sumButtons[] = {form.BitBtn10, form.BitBtn11, form.BitBtn12, form.BitBtn13};
  QLabel* const valueLines[] = {form.Label10, form.Label11, form.Label12, form.Label13};
  const bool withSum = line.SumKind >= skUpper && line.SumKind <= skRandom;
  // Without a sum, the reset button: the start-up view, drawn with the inputs taken over.
  (withSum ? sumButtons[line.SumKind - skUpper] : form.BitBtn6)->click();
  Settle();
  if (dialogs.Failed()) return 2;

  QString error;
  if (!WritePngAtomically(form.SurfaceImage().copy(form.SurfaceRect(form.Shape1->geometry())), line.OutPath, error)) {
    err << error.toStdString() << '\n';
    return 1;
  }
  if (withSum) {
    QString value = valueLines[line.SumKind - skUpper]->text();
    if (value.startsWith(QStringLiteral("= "))) value.remove(0, 2);
    if (!value.isEmpty()) out << value.toStdString() << '\n';
  }
  return 0;
}

std::optional<int> RunWithoutWindow(int argc, char** argv, TCommandLine& line) {
  std::string error;
  if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), line, error)) {
    std::cerr << error << '\n';
    return 2;
  }
  if (line.Help) {
    std::cout << HelpText();
    return 0;
  }
  if (line.Version) {
    std::cout << VersionText() << '\n';
    return 0;
  }
  if (line.OutPath.isEmpty()) return std::nullopt;

  // No window is ever shown: the offscreen platform needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  UsePictureScale(line.Scale);
  // Standard error carries the program's own messages; Qt's notes about the surroundings
  // (no runtime folder, limits of the offscreen platform) stay out of it.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toStdString() << '\n';
  });
  TConsoleDialogs dialogs(std::cerr);
  int applicationArgc = 1;
  TGuardedApplication application(applicationArgc, argv, dialogs);
  QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
  return RunPicture(line, dialogs, std::cout, std::cerr);
}

void QuitAfterFirstPaint(TForm1& form, const TCommandLine& line) {
  if (!line.QuitAfterFirstPaint) return;
  form.installEventFilter(new TFirstPaintWatch(form, line.FirstPaintPath));
}
