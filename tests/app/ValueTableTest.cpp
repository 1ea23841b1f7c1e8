// The values the user reads, the same on every system the program is built for: each case of
// data/values.txt (made by the Linux build, data/make-values.sh) run through the built program,
// its output compared byte for byte: value lines, integrals with 20 digits and their bounds,
// the cells of the table of the window "Konvergenz".

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

struct TValueCase {
  QString Line;      // the arguments as cases.txt writes them, @OUT@ for the picture file
  std::string Printed;
};

std::vector<TValueCase> ReadValueCases() {
  QFile file(QStringLiteral(VALUE_TABLE_PATH));
  if (!file.open(QIODevice::ReadOnly)) return {};
  std::vector<TValueCase> cases;
  for (const QByteArray& block : file.readAll().split('$')) {
    if (block.trimmed().isEmpty()) continue;
    const qsizetype end = block.indexOf('\n');
    TValueCase c;
    c.Line = QString::fromUtf8(block.mid(1, end - 1));
    c.Printed = block.mid(end + 1).chopped(1).toStdString();  // up to the empty line
    cases.push_back(c);
  }
  return cases;
}

TEST(ValueTableTest, EveryValueIsPrintedAsOnLinux) {
  const std::vector<TValueCase> cases = ReadValueCases();
  ASSERT_FALSE(cases.empty()) << VALUE_TABLE_PATH;
  for (const TValueCase& c : cases) {
    SCOPED_TRACE(c.Line.toStdString());
    QTemporaryDir folder;
    QStringList arguments = c.Line.split(' ');
    arguments.replaceInStrings("@OUT@", folder.filePath("bild.png"));
    const TProgramRun run = RunProgram(arguments);
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out + run.Err, c.Printed);
  }
}

} // namespace
