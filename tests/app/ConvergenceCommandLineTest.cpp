// The integral and the table from the command line, run as the user runs them: the line and the
// CSV, to standard output and to a file, the field checks and exit codes of the picture run.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "ProgramRun.h"
#include "convergence/ConvergenceTable.h"
#include "convergence/ConvergenceCells.h"

namespace {

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value with the digits its bound justifies, a tab and the bound with two; or the verdict.
TEST(ConvergenceCommandLineTest, IntegralPrintsOneLine) {
  const std::regex valueAndBound("-?[0-9]+(,[0-9]+)?(E-?[0-9]+)?\t[0-9](,[0-9])?(E-[0-9]+)?\n");
  const struct {
    QStringList Arguments;
    const char* Out;  // the line, or its value and the tab
  } Cases[] = {
      {{"--term", "4-x^2", "--a", "0", "--b", "2"}, "5,333333333333333333\t"},
      {{}, "5,333333333333333333\t"},  // the fields' start values
      {{"--term", "exp(x)", "--b", "1"}, "1,718281828459045235\t"},
      // Fault pinned: the bound covered the doubles 0 and 0,1000000000000000055511 only, and
      // the value 0,00033333333333333338885 missed the typed task by 175 times the bound.
      {{"--term", "x^2", "--a", "0", "--b", "0,1"}, "0,0003333333333333333333\t"},
      // Fault pinned: 20 digits, the last ones below the bound; a value within its bound of 0
      // is 0.
      {{"--term", "x^3-2*x", "--a", "-2", "--b", "2"}, "0\t"},
      {{"--term", "0,5*x", "--a", "2", "--b", "2"}, "0\t0\n"},  // a = b
      {{"--term", "1/x", "--a", "-1", "--b", "1"}, "existiert nicht\n"},
      {{"--term", "ln(x)", "--a", "-2", "--b", "-1"}, "existiert nicht\n"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Arguments.join(' ').toStdString());
    const TProgramRun run = RunProgram(c.Arguments + QStringList{"--integral"});
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out.rfind(c.Out, 0), 0u) << run.Out;
    if (std::string(c.Out).back() == '\t')
      EXPECT_TRUE(std::regex_match(run.Out, valueAndBound)) << run.Out;
    else
      EXPECT_EQ(run.Out, c.Out);
  }
}

// --table writes what the window's table shows, as CSV: to standard output without a file or
// with "-", to a file through a temporary one; --n is the largest n.
TEST(ConvergenceCommandLineTest, TableWritesTheCsvToStandardOutputOrAFile) {
  const QStringList task{"--term", "4-x^2", "--a", "0", "--b", "2", "--n", "8"};
  const TProgramRun toOutput = RunProgram(task + QStringList{"--table"});
  ASSERT_TRUE(toOutput.Finished);
  EXPECT_EQ(toOutput.ExitCode, 0) << toOutput.Err;
  EXPECT_EQ(toOutput.Err, "");
  const std::string random2 =
      ConvergenceCellText(ComputeConvergenceTable({.Term = "4-x^2", .A = 0, .B = 2, .Largest = 2, .Integral = std::nullopt}).Rows[0], ccRandom);
  const std::string expected = ConvergenceCsv(ComputeConvergenceTable({.Term = "4-x^2", .A = 0, .B = 2, .Largest = 8, .Integral = std::nullopt}).Rows);
  EXPECT_EQ(toOutput.Out, expected);
  // n = 2, 4, 8: the heights of the upper and the lower sum at their five sample points.
  EXPECT_EQ(toOutput.Out.substr(0, toOutput.Out.find('\n', toOutput.Out.find('\n') + 1) + 1),
            "n;Obersumme;Untersumme;Intervallmitten;Zufallsstellen;Obersumme - Untersumme;Sehnentrapezregel;"
            "Keplersche Fassregel\n2;7;3;5,5;" + random2 + ";4;5;5,3333333333\n");
  EXPECT_NE(toOutput.Out.find("\n4;6,25;4,25;5,375;"), std::string::npos);
  EXPECT_NE(toOutput.Out.find("\n8;5,8125;4,8125;5,34375;"), std::string::npos);
  EXPECT_EQ(toOutput.Out.find("\n16;"), std::string::npos);

  EXPECT_EQ(RunProgram(task + QStringList{"--table", "-"}).Out, toOutput.Out);
  EXPECT_EQ(RunProgram(task + QStringList{"--table=-"}).Out, toOutput.Out);

  QTemporaryDir folder;
  for (const QStringList& arguments : {QStringList{"--table", folder.filePath("t.csv")},
                                       QStringList{"--table=" + folder.filePath("t.csv")}}) {
    SCOPED_TRACE(arguments.join(' ').toStdString());
    const TProgramRun toFile = RunProgram(task + arguments);
    ASSERT_TRUE(toFile.Finished);
    EXPECT_EQ(toFile.ExitCode, 0) << toFile.Err;
    EXPECT_EQ(toFile.Out, "");
    EXPECT_EQ(ReadFile(folder.filePath("t.csv")).toStdString(), toOutput.Out);
    EXPECT_EQ(FilesIn(folder), QStringList{"t.csv"});
  }

  // Without --n the table of the window: up to 2^20.
  const TProgramRun full = RunProgram({"--table"});
  ASSERT_TRUE(full.Finished);
  EXPECT_EQ(full.ExitCode, 0);
  EXPECT_EQ(full.Out.rfind(toOutput.Out, 0), 0u);
  EXPECT_NE(full.Out.find("\n1048576;"), std::string::npos);
  EXPECT_EQ(full.Out.find("\n2097152;"), std::string::npos);
}

// The fields are checked as for --out: the field's message, exit code 2, nothing written.
TEST(ConvergenceCommandLineTest, WrongFieldsAndOptionsEndWithExitCode2) {
  QTemporaryDir folder;
  const QString file = folder.filePath("t.csv");
  const struct {
    QStringList Arguments;
    const char* Err;
  } Cases[] = {
      {{"--a", "2,5,1", "--integral"}, "Fehler bei der Eingabe der linken Intervallgrenze a.\n"},
      {{"--term", "4-x^", "--integral"}, "Fehler im Funktionsterm.\n"},
      {{"--n", "1", "--integral"}, "Unlogische Eingabe für die Zerlegungsanzahl n.\n"},
      {{"--b", "1.5", "--table", file}, "Fehler bei der Eingabe: Als Kommazeichen wurde ein Punkt verwendet.\n"},
      {{"--n", "2,5", "--table", file}, "Fehler bei der Eingabe der Zerlegungsanzahl n.\n"},
      {{"--table", file, "--integral"},
       "Die Optionen --out, --integral und --table schließen einander aus: bitte nur eine davon.\n"},
      {{"--integral", "--out", folder.filePath("b.png")},
       "Die Optionen --out, --integral und --table schließen einander aus: bitte nur eine davon.\n"},
      {{"--sum", "upper", "--table", file}, "Die Optionen --sum und --size gehören zum Bild: sie gelten nur mit --out.\n"},
      {{"--integral=ja"}, "Die Option --integral nimmt keinen Wert.\n"},
      // Every option of the picture is refused by the other runs, in either order.
      {{"--integral", "--scale", "2"}, "Die Option --scale gehört zum Bild: sie gilt nur mit --out.\n"},
      {{"--scale", "1,5", "--table", file}, "Die Option --scale gehört zum Bild: sie gilt nur mit --out.\n"},
      {{"--integral", "--size", "10x10"}, "Die Optionen --sum und --size gehören zum Bild: sie gelten nur mit --out.\n"},
      {{"--table", file, "--sum", "mid"}, "Die Optionen --sum und --size gehören zum Bild: sie gelten nur mit --out.\n"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Arguments.join(' ').toStdString());
    const TProgramRun run = RunProgram(c.Arguments);
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err, c.Err);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(FilesIn(folder), QStringList{});
  }
}

TEST(ConvergenceCommandLineTest, FailedWritesEndWithExitCode1) {
  QTemporaryDir folder;
  const QString missing = folder.filePath("fehlt/t.csv");
  const TProgramRun unwritable = RunProgram({"--n", "4", "--table", missing});
  ASSERT_TRUE(unwritable.Finished);
  EXPECT_EQ(unwritable.ExitCode, 1);
  EXPECT_EQ(unwritable.Err, "Die Tabelle konnte nicht in die Datei „" + QDir::toNativeSeparators(missing).toStdString() +
                                "“ geschrieben werden. (Die Datei lässt sich nicht anlegen.)\n");
  EXPECT_EQ(FilesIn(folder), QStringList{});

  if (!QFile::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const QStringList& arguments : {QStringList{"--integral"}, QStringList{"--n", "4", "--table"}}) {
    SCOPED_TRACE(arguments.join(' ').toStdString());
    const TProgramRun run = RunProgram(arguments, "/dev/full");
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "Die Ausgabe konnte nicht auf die Standardausgabe geschrieben werden.\n");
  }
}

TEST(ConvergenceCommandLineTest, HelpNamesTheNewOptions) {
  const TProgramRun run = RunProgram({"--help"});
  ASSERT_TRUE(run.Finished);
  for (const char* part : {"--integral", "--table [DATEI]", "Konvergenz", "1048576", "--table tabelle.csv"})
    EXPECT_NE(run.Out.find(part), std::string::npos) << part;
}

} // namespace
