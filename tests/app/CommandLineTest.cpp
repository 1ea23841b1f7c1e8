// The program's command line, run as the user runs it: --version, --help, wrong options,
// and the picture run compared with the window's own picture after the same button press.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FormFixture.h"
#include "ProgramRun.h"

namespace {

TEST(CommandLineTest, VersionPrintsNameAndTheBuildsVersion) {
  const TProgramRun run = RunProgram({"--version"});
  ASSERT_TRUE(run.Finished);
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Out, "Streifenfläche " STREIFEN_TEST_VERSION "\n");
  EXPECT_EQ(run.Err, "");
}

TEST(CommandLineTest, HelpIsGermanAndNamesEveryOption) {
  const TProgramRun run = RunProgram({"--help"});
  ASSERT_TRUE(run.Finished);
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.Out.rfind("Aufruf: streifenflaeche [OPTION …]\n", 0), 0u) << run.Out;
  for (const char* option : {"-h, --help", "--version", "--term TERM", "--a ZAHL", "--b ZAHL", "--n ANZAHL",
                             "--sum ART", "upper (Obersumme)", "lower (Untersumme)", "mid (Intervallmitten)",
                             "random (Zufallsstellen)", "--size BxH", "--scale F", "--out DATEI", "--out -", "Rückgabewert:\n  0  Erfolg\n  1  ",
                             "\n  2  eine falsche Option oder Eingabe"})
    EXPECT_NE(run.Out.find(option), std::string::npos) << option;
  // The test option stays out of the user's help.
  EXPECT_EQ(run.Out.find("quit"), std::string::npos);
  EXPECT_EQ(RunProgram({"-h"}).Out, run.Out);
}

// Wrong command lines: a German message on standard error, exit code 2, nothing else.
TEST(CommandLineTest, WrongOptionsEndWithExitCode2AndAGermanMessage) {
  const struct {
    QStringList Arguments;
    const char* Message;
  } Cases[] = {
      {{"--bogus"}, "Unbekannte Option „--bogus“. Alle Optionen zeigt: streifenflaeche --help\n"},
      {{"--bogus=3", "--version"}, "Unbekannte Option „--bogus“. Alle Optionen zeigt: streifenflaeche --help\n"},
      {{"-platform", "offscreen"}, "Unbekannte Option „-platform“. Alle Optionen zeigt: streifenflaeche --help\n"},
      {{"bild.png"}, "Unerwartetes Argument „bild.png“. Alle Optionen zeigt: streifenflaeche --help\n"},
      {{"--version=2"}, "Die Option --version nimmt keinen Wert.\n"},
      {{"--out"}, "Die Option --out braucht einen Wert.\n"},
      // An option's name where its value belongs: the value is missing.
      {{"--term", "--sum", "upper", "--out", "x.png"}, "Die Option --term braucht einen Wert.\n"},
      {{"--a", "-h"}, "Die Option --a braucht einen Wert.\n"},
      {{"--term", "", "--out", "x.png"}, "Die Option --term braucht einen Wert.\n"},
      {{"--term", "x^2"}, "Die Option --out fehlt: sie nennt die PNG-Datei, in die das Bild geschrieben wird.\n"},
      {{"--sum", "oben", "--out", "x.png"},
       "Unbekannte Summe „oben“ für --sum: erlaubt sind upper, lower, mid und random.\n"},
      {{"--size", "665", "--out", "x.png"},
       "Ungültige Größe „665“ für --size: erwartet wird BREITExHÖHE in Pixeln (1 bis 8192), etwa 665x665.\n"},
      {{"--size", "0x10", "--out", "x.png"},
       "Ungültige Größe „0x10“ für --size: erwartet wird BREITExHÖHE in Pixeln (1 bis 8192), etwa 665x665.\n"},
      {{"--size", "9000x10", "--out", "x.png"},
       "Ungültige Größe „9000x10“ für --size: erwartet wird BREITExHÖHE in Pixeln (1 bis 8192), etwa 665x665.\n"},
      {{"--scale", "0,5", "--out", "x.png"},
       "Ungültiger Faktor „0,5“ für --scale: erwartet wird eine Zahl von 1 bis 8, etwa 2 oder 1,5.\n"},
      {{"--scale", "zwei", "--out", "x.png"},
       "Ungültiger Faktor „zwei“ für --scale: erwartet wird eine Zahl von 1 bis 8, etwa 2 oder 1,5.\n"},
      {{"--scale", "2x", "--out", "x.png"},
       "Ungültiger Faktor „2x“ für --scale: erwartet wird eine Zahl von 1 bis 8, etwa 2 oder 1,5.\n"},
      {{"--scale", "2", "--size", "5000x100", "--out", "x.png"},
       "Mit --scale wäre das Bild 10000x200 Pixel groß; erlaubt sind höchstens 8192 Pixel je Seite.\n"},
      {{"--scale", "2"}, "Die Option --out fehlt: sie nennt die PNG-Datei, in die das Bild geschrieben wird.\n"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Arguments.join(' ').toStdString());
    QTemporaryDir folder;
    QStringList arguments = c.Arguments;
    arguments.replaceInStrings("x.png", folder.filePath("x.png"));
    const TProgramRun run = RunProgram(arguments);
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, c.Message);
    EXPECT_EQ(FilesIn(folder), QStringList{});
  }
}

// Each wrong field: the field's own message on standard error, exit code 2, no file.
TEST(CommandLineTest, WrongFieldsGiveTheFieldsMessagesAndNoFile) {
  const struct {
    QStringList Arguments;
    const char* Message;
  } Cases[] = {
      {{"--a", "1.5"}, "Fehler bei der Eingabe: Als Kommazeichen wurde ein Punkt verwendet.\n"},
      {{"--term", "1.5*x"}, "Fehler bei der Eingabe: Als Kommazeichen wurde ein Punkt verwendet.\n"},
      // The pass hands a malformed term to the component twice; the run reports it once.
      {{"--term", "4-x^"}, "Fehler im Funktionsterm.\n"},
      {{"--a", "2,5,1"}, "Fehler bei der Eingabe der linken Intervallgrenze a.\n"},
      {{"--b", "zwei"}, "Fehler bei der Eingabe der rechten Intervallgrenze b.\n"},
      {{"--n", "2,5"}, "Fehler bei der Eingabe der Zerlegungsanzahl n.\n"},
      {{"--n", "2147483648"}, "Fehler bei der Eingabe der Zerlegungsanzahl n.\n"},
      {{"--n", "1"}, "Unlogische Eingabe für die Zerlegungsanzahl n.\n"},
      {{"--n", "-3"}, "Unlogische Eingabe für die Zerlegungsanzahl n.\n"},
      {{"--term", "sqrt (x)"},
       "Fehler bei der Eingabe des Funktionstermes:\nNach \"sqrt\" folgt nicht direkt das Zeichen \"(\"!\n"},
      // A pass that an error ends: the general error report, as the window shows it.
      {{"--term", "1e308", "--a", "-2", "--b", "3", "--n", "7"}, "Gleitkommaüberlauf.\n"},
      // Two fields with faults: both messages, in the order of the fields.
      {{"--a", "a", "--n", "0"},
       "Fehler bei der Eingabe der linken Intervallgrenze a.\nUnlogische Eingabe für die Zerlegungsanzahl n.\n"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Arguments.join(' ').toStdString());
    QTemporaryDir folder;
    const TProgramRun run = RunProgram(c.Arguments + QStringList{"--sum", "upper", "--out", folder.filePath("bild.png")});
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err, c.Message);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(FilesIn(folder), QStringList{});
  }
}

TEST(CommandLineTest, AnUnwritableFileEndsWithExitCode1AndLeavesNothing) {
  QTemporaryDir folder;
  const QString path = folder.filePath("fehlt/bild.png");
  const TProgramRun run = RunProgram({"--sum", "upper", "--out", path});
  ASSERT_TRUE(run.Finished);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err.rfind("Das Bild konnte nicht in die Datei „" + QDir::toNativeSeparators(path).toStdString() + "“ geschrieben werden.", 0), 0u)
      << run.Err;
  EXPECT_EQ(FilesIn(folder), QStringList{});
}

// Standard output that cannot take what is written (a full disk): a German message on standard
// error and exit code 1, never a success.
TEST(CommandLineTest, AFailedWriteToStandardOutputEndsWithExitCode1) {
  if (!QFile::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  QTemporaryDir folder;
  const struct {
    QStringList Arguments;
    const char* Message;
  } Cases[] = {
      {{"--version"}, "Die Ausgabe konnte nicht auf die Standardausgabe geschrieben werden.\n"},
      {{"--help"}, "Die Ausgabe konnte nicht auf die Standardausgabe geschrieben werden.\n"},
      {{"--sum", "upper", "--out", folder.filePath("bild.png")},
       "Die Ausgabe konnte nicht auf die Standardausgabe geschrieben werden.\n"},
      {{"--sum", "upper", "--out", "-"}, "Das Bild konnte nicht auf die Standardausgabe geschrieben werden.\n"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Arguments.join(' ').toStdString());
    const TProgramRun run = RunProgram(c.Arguments, "/dev/full");
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, c.Message);
  }
}

// A term longer than an input field holds (32,767 characters) is taken whole by every run:
// x+000...0001 is x+1, whose sums, integral and table the short term gives. Windows hands a
// program at most 32,767 characters of command line in all: there the term is as long as that
// leaves room for.
#ifdef _WIN32
constexpr int LongTermLength = 32000;
#else
constexpr int LongTermLength = 40000;
#endif
TEST(CommandLineTest, ATermOfFortyThousandCharactersIsTakenWhole) {
  const QString longTerm = QStringLiteral("x+") + QString(LongTermLength - 3, QLatin1Char('0')) + QStringLiteral("1");
  ASSERT_EQ(longTerm.size(), LongTermLength);
  QTemporaryDir folder;
  const struct {
    QStringList Arguments;
    const char* Out;  // the start of standard output
  } Cases[] = {
      {{"--n", "4", "--sum", "upper", "--out", "PICTURE"}, "1,625\n"},
      {{"--integral"}, "1,5\t"},
      {{"--n", "4", "--table"}, "n;Obersumme;Untersumme;Intervallmitten;Zufallsstellen;Obersumme - Untersumme;"
                                "Sehnentrapezregel;Keplersche Fassregel\n"
                                "2;1,75;1,25;1,5;"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Arguments.join(' ').toStdString());
    const auto run = [&](const QString& term, const QString& picture) {
      QStringList arguments = QStringList{"--term", term, "--a", "0", "--b", "1"} + c.Arguments;
      arguments.replaceInStrings("PICTURE", folder.filePath(picture));
      return RunProgram(arguments);
    };
    const TProgramRun whole = run(longTerm, "lang.png");
    const TProgramRun shortTerm = run("x+1", "kurz.png");
    ASSERT_TRUE(whole.Finished && shortTerm.Finished);
    EXPECT_EQ(whole.ExitCode, 0) << whole.Err;
    EXPECT_EQ(whole.Err, "");
    EXPECT_EQ(whole.Out.rfind(c.Out, 0), 0u) << whole.Out;
    EXPECT_EQ(whole.Out, shortTerm.Out);
  }
  QFile whole(folder.filePath("lang.png")), shortTerm(folder.filePath("kurz.png"));
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly) && shortTerm.open(QIODevice::ReadOnly));
  EXPECT_TRUE(whole.readAll() == shortTerm.readAll()) << "the pictures differ";
}

// "--out -": the same PNG on standard output, the value on standard error.
TEST(CommandLineTest, OutDashWritesThePictureToStandardOutput) {
  QTemporaryDir folder;
  const QString path = folder.filePath("bild.png");
  const QStringList task{"--term", "4-x^2", "--n", "4", "--sum", "upper"};
  const TProgramRun toFile = RunProgram(task + QStringList{"--out", path});
  const TProgramRun toOutput = RunProgram(task + QStringList{"--out", "-"});
  ASSERT_TRUE(toFile.Finished && toOutput.Finished);
  EXPECT_EQ(toOutput.ExitCode, 0) << toOutput.Err;
  EXPECT_EQ(toOutput.Err, "6,25\n");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll() == QByteArray::fromStdString(toOutput.Out)) << "the PNG on standard output differs";
  EXPECT_EQ(FilesIn(folder), QStringList{"bild.png"});
}

// Names as the system passes them, whatever its code page: on Windows an ANSI argv would turn
// the Ω (outside code page 1252) into "?".
TEST(CommandLineTest, FileNamesKeepEveryLetter) {
  QTemporaryDir folder;
  ASSERT_TRUE(QDir(folder.path()).mkdir(QString::fromUtf8("Jürgen")));
  const QString path = folder.filePath(QString::fromUtf8("Jürgen/Fläche-Ω.png"));
  const TProgramRun run = RunProgram({"--sum", "upper", "--out", path});
  ASSERT_TRUE(run.Finished);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, "6,25\n");
  EXPECT_EQ(QDir(folder.filePath(QString::fromUtf8("Jürgen"))).entryList(QDir::Files),
            QStringList{QString::fromUtf8("Fläche-Ω.png")});
  EXPECT_EQ(QImage(path, "PNG").size(), QSize(665, 665));
}

TEST(CommandLineTest, SizeSetsThePlotArea) {
  QTemporaryDir folder;
  const QString path = folder.filePath("klein.png");
  const TProgramRun run = RunProgram({"--size", "300x200", "--sum", "lower", "--out", path});
  ASSERT_TRUE(run.Finished);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(QImage(path).size(), QSize(300, 200));
  EXPECT_EQ(run.Out, "4,25\n");
}

// --scale: the same view at a finer resolution. Every pixel of the 100 % picture is a block of
// its colour at the bars' edges, the axes and the bars' tops; text and the graph are drawn
// finer; printed, the picture keeps the size of the 100 % one.
TEST(CommandLineTest, ScaleDrawsTheSameViewAtAFinerResolution) {
  QTemporaryDir folder;
  const QStringList task{"--term", "4-x^2", "--a", "0", "--b", "2", "--n", "4", "--sum", "upper"};
  const auto picture = [&](const QStringList& scale, const QString& name) {
    const TProgramRun run = RunProgram(task + scale + QStringList{"--out", folder.filePath(name)});
    EXPECT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, "6,25\n");
    return QImage(folder.filePath(name)).convertToFormat(QImage::Format_RGB32);
  };
  const QImage classic = picture({}, "1.png");
  ASSERT_EQ(classic.size(), QSize(665, 665));
  // At whole factors every pixel becomes a block; at 1,5 a one-pixel line is two device
  // pixels wide and reaches into its neighbour's block, so only bar interiors are compared.
  const struct {
    const char* Scale;
    int Side;
    bool Whole;
  } Cases[] = {{"2", 1330, true}, {"3", 1995, true}, {"1,5", 998, false}, {"1.5", 998, false}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Scale);
    const double scale = QString::fromLatin1(c.Scale).replace(',', '.').toDouble();
    const QImage fine = picture({"--scale", c.Scale}, "fein.png");
    ASSERT_EQ(fine.size(), QSize(c.Side, c.Side));
    EXPECT_EQ(fine.dotsPerMeterX(), static_cast<int>(std::lround(96 / 0.0254 * scale)));
    const auto edge = [&](int v) { return static_cast<int>(std::floor(v * scale + 0.5)); };
    std::vector<QPoint> probes{{345, 300}, {376, 300}, {407, 200}, {438, 300}, {100, 100}, {600, 500}};
    if (c.Whole) {
      for (int column : {329, 330, 331, 360, 361, 362, 453, 454, 455}) probes.push_back({column, 300});
      for (int column : {30, 150, 300, 600}) probes.push_back({column, 330});
      for (int row : {30, 300, 600}) probes.push_back({330, row});
      const int tops[] = {82, 98, 144, 222};
      for (int bar = 0; bar < 4; ++bar) {
        probes.push_back({330 + 31 * bar + 28, tops[bar]});
        probes.push_back({330 + 31 * bar + 28, tops[bar] - 1});
      }
    }
    for (const QPoint& p : probes)
      for (int y = edge(p.y()); y < edge(p.y() + 1); ++y)
        for (int x = edge(p.x()); x < edge(p.x() + 1); ++x)
          EXPECT_EQ(fine.pixel(x, y), classic.pixel(p)) << p.x() << "," << p.y();
  }
}

// The picture run against the real window after the same inputs and the same button press.
class CommandLinePictureTest : public FormTest {
protected:
  struct TCase {
    const char* Name;
    QStringList Arguments;  // besides --out
    QString Term, A, B, N;  // typed into the window's fields
    int Sum;                // 0 Obersumme, 1 Untersumme, 2 Intervallmitten, 3 Zufallsstellen
    const char* Value;      // expected on standard output; nullptr: whatever the window shows
    const char* Err;        // expected on standard error
  };

  void Check(const TCase& c) {
    SCOPED_TRACE(c.Name);
    Start();
    for (const auto& [field, text] : {std::pair{Form->Edit1, c.Term}, std::pair{Form->Edit2, c.A},
                                      std::pair{Form->Edit3, c.B}, std::pair{Form->Edit4, c.N}})
      Type(field, text);
    Click(std::vector<TBitBtn*>{Form->BitBtn10, Form->BitBtn11, Form->BitBtn12, Form->BitBtn13}[c.Sum]);
    const QImage window = Form->SurfaceImage().copy(Form->Shape1->geometry()).convertToFormat(QImage::Format_RGB32);
    const std::string windowLine = Captions()[c.Sum];
    ASSERT_EQ(windowLine.rfind("= ", 0), 0u) << windowLine;

    QTemporaryDir folder;
    const QString path = folder.filePath("bild.png");
    const TProgramRun run = RunProgram(c.Arguments + QStringList{"--out", path});
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, c.Err);
    EXPECT_EQ(run.Out, windowLine.substr(2) + "\n");
    if (c.Value) {
      EXPECT_EQ(run.Out, std::string(c.Value) + "\n");
    }
    const QImage picture(path, "PNG");
    ASSERT_EQ(picture.size(), QSize(665, 665));
    EXPECT_TRUE(picture.convertToFormat(QImage::Format_RGB32) == window) << "the pictures differ";
    EXPECT_EQ(FilesIn(folder), QStringList{"bild.png"});
  }
};

TEST_F(CommandLinePictureTest, TheWorkedExampleIsTheWindowsPictureAfterObersumme) {
  Check({"worked example", {"--term", "4-x^2", "--a", "0", "--b", "2", "--n", "4", "--sum", "upper"},
         "4-x^2", "0", "2", "4", 0, "6,25", ""});
  // The same picture as a user sees it: the axes, the first bar maroon.
  QTemporaryDir folder;
  ASSERT_TRUE(RunProgram({"--term", "4-x^2", "--a", "0", "--b", "2", "--n", "4", "--sum", "upper", "--out",
                          folder.filePath("b.png")}).Finished);
  const QImage picture(folder.filePath("b.png"));
  EXPECT_EQ(picture.pixel(100, 330) & 0xFFFFFFu, 0x000000u);  // x-axis
  EXPECT_EQ(picture.pixel(330, 500) & 0xFFFFFFu, 0x000000u);  // y-axis
  EXPECT_EQ(picture.pixel(345, 300) & 0xFFFFFFu, 0x800000u);  // first bar
}

TEST_F(CommandLinePictureTest, EverySumAndInputAsTheWindowShowsThem) {
  const TCase Cases[] = {
      {"lower sum", {"--sum", "lower"}, "4-x^2", "0", "2", "4", 1, "4,25", ""},
      {"midpoints", {"--sum", "mid"}, "4-x^2", "0", "2", "4", 2, "5,375", ""},
      // The first press after start: the generator starts from its seed in both.
      {"random points", {"--sum", "random", "--n", "7"}, "4-x^2", "0", "2", "7", 3, nullptr, ""},
      {"decimal comma", {"--term", "0,5*x", "--a", "0", "--b", "1,0", "--n", "2", "--sum", "lower"},
       "0,5*x", "0", "1,0", "2", 1, "0,125", ""},
      // A value that starts with a minus sign is still the option's value.
      {"square-root warning answered OK",
       {"--term", "sqrt(x)", "--a", "-1", "--b", "1", "--n", "2", "--sum", "upper"}, "sqrt(x)", "-1", "1", "2", 0,
       nullptr, "Unlogische Wahl der Intervallgrenzen:\nWurzel wird aus einer negativen Zahl gezogen!\n-1\n"},
      // Refused outright while the check cut the argument at its first ")".
      {"a root whose argument holds brackets", {"--term", "sqrt(abs(x))", "--sum", "upper"}, "sqrt(abs(x))", "0",
       "2", "4", 0, "2,1730326075", ""},
      {"large-n question answered OK", {"--term", "x", "--n", "1000001", "--sum", "upper"}, "x", "0", "2",
       "1000001", 0, "2,000002",
       "Bitte beachten Sie, dass eine Berechnung der Zerlegungssumme für mehr als\n"
       "eine Million Teilintervalle unter Umständen sehr lange dauern kann!\n"},
  };
  for (const TCase& c : Cases) Check(c);
}

} // namespace
