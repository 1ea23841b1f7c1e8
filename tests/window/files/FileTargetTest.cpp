// Where a file is written: a pipe or a descriptor named as the target is written in place and
// stays what it was; a regular file is still replaced as a whole; a file name that is no UTF-8
// is refused instead of being written under another name. Every path lies in a folder of the
// test's own.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "FakeSaveDialogs.h"
#include "ProgramRun.h"
#include "window/files/FileWriting.h"

namespace {

// The reading end of a FIFO made in folder, opened before anyone writes so that a writer
// neither blocks nor loses what it writes.
class TFifoReader {
public:
  explicit TFifoReader(const QString& path) : Path(path) {
    if (mkfifo(QFile::encodeName(path).constData(), 0600) == 0)
      Descriptor = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
  }
  ~TFifoReader() {
    if (Descriptor >= 0) close(Descriptor);
  }
  bool Ready() const { return Descriptor >= 0; }
  // What has been written so far (the writers have closed their end).
  std::string ReadAll() const {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(Descriptor, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
    return text;
  }
  bool StillAFifo() const {
    struct stat status {};
    return lstat(QFile::encodeName(Path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
  }

private:
  QString Path;
  int Descriptor = -1;
};

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FileTargetTest, AFifoIsWrittenThroughAndStaysAFifo) {
  QTemporaryDir folder;
  TFifoReader fifo(folder.filePath("rohr"));
  ASSERT_TRUE(fifo.Ready());
  QString error;
  EXPECT_TRUE(WriteFileAtomically("n;Obersumme\n2;7\n", folder.filePath("rohr"), "Die Tabelle", error))
      << error.toStdString();
  EXPECT_EQ(fifo.ReadAll(), "n;Obersumme\n2;7\n");
  EXPECT_TRUE(fifo.StillAFifo());
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"rohr"});
}

// /dev/stdout of a shell's "cmd >> log" is such a name: the file behind the descriptor keeps
// its identity and what it held, and what is written comes after it.
TEST(FileTargetTest, AnOpenDescriptorKeepsItsFileAndItsContents) {
  QTemporaryDir folder;
  const QString log = folder.filePath("protokoll.txt");
  const int descriptor = open(QFile::encodeName(log).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  ASSERT_GE(descriptor, 0);
  ASSERT_EQ(write(descriptor, "alt\n", 4), 4);
  struct stat before {};
  ASSERT_EQ(fstat(descriptor, &before), 0);
  const QString name = QStringLiteral("/proc/self/fd/%1").arg(descriptor);
  if (!QFileInfo(name).isSymLink()) {
    close(descriptor);
    GTEST_SKIP() << "no /proc/self/fd";
  }
  QString error;
  EXPECT_TRUE(WriteFileAtomically("neu\n", name, "Die Tabelle", error)) << error.toStdString();
  struct stat after {};
  ASSERT_EQ(stat(QFile::encodeName(log).constData(), &after), 0);
  close(descriptor);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadFile(log), "alt\nneu\n");
  EXPECT_EQ(FilesIn(folder), QStringList{"protokoll.txt"});
}

// A regular file is still replaced as a whole: a new file in its place, the old contents gone.
TEST(FileTargetTest, ARegularFileIsReplacedAsAWhole) {
  QTemporaryDir folder;
  const QString path = folder.filePath("t.csv");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("eine sehr lange alte Tabelle\n");
  }
  QString error;
  EXPECT_TRUE(WriteFileAtomically("n\n", path, "Die Tabelle", error));
  EXPECT_EQ(ReadFile(path), "n\n");
  EXPECT_EQ(FilesIn(folder), QStringList{"t.csv"});
}

// The route of every save dialog of both windows: the FIFO chosen is written, without a suffix
// added to its name, after the question whether to replace it.
TEST(FileTargetTest, AFifoChosenInTheSaveDialogIsWrittenThere) {
  QTemporaryDir folder;
  TFifoReader fifo(folder.filePath("rohr"));
  ASSERT_TRUE(fifo.Ready());
  TFakeSaveDialogs dialogs;
  dialogs.Paths = {folder.filePath("rohr")};
  dialogs.OverwriteAnswers = {true};
  QString last = folder.filePath("Konvergenz.csv");
  const TSaveFileType type{"Tabelle speichern unter", "CSV-Dateien (*.csv)", "csv"};
  EXPECT_TRUE(SaveThroughDialogs(dialogs, nullptr, type, last, [](const QString& path, QString& error) {
    return WriteFileAtomically("n;Obersumme\n", path, "Die Tabelle", error);
  }));
  EXPECT_EQ(dialogs.Questions, QStringList{folder.filePath("rohr")});
  EXPECT_EQ(dialogs.Errors, QStringList{});
  EXPECT_EQ(fifo.ReadAll(), "n;Obersumme\n");
  EXPECT_TRUE(fifo.StillAFifo());
}

TEST(FileTargetTest, TheCommandLineWritesItsTableIntoAFifo) {
  QTemporaryDir folder;
  TFifoReader fifo(folder.filePath("rohr"));
  ASSERT_TRUE(fifo.Ready());
  const TProgramRun run = RunProgram({"--n", "4", "--table", folder.filePath("rohr")});
  ASSERT_TRUE(run.Finished);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  const std::string table = fifo.ReadAll();
  EXPECT_NE(table.find("n;Obersumme;Untersumme;Intervallmitten;Zufallsstellen"), std::string::npos) << table;
  EXPECT_NE(table.find("\n4;6,25;"), std::string::npos) << table;
  EXPECT_TRUE(fifo.StillAFifo());
}

// The name reaches the program as bytes; the test's own shell makes the byte 0xff, which no
// QString argument can carry.
TEST(FileTargetTest, ANameThatIsNoUtf8IsRefusedAndNothingIsWritten) {
  QTemporaryDir folder;
  for (const char* option : {"--table", "--out"}) {
    SCOPED_TRACE(option);
    QProcess shell;
    shell.setWorkingDirectory(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    shell.setProcessEnvironment(environment);
    shell.start("/bin/sh", {"-c", QStringLiteral("exec \"$0\" --sum upper %1 \"$(printf 't\\377.dat')\"").arg(option),
                            QString::fromUtf8(PROJECT1_PATH)});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 2);
    EXPECT_EQ(shell.readAllStandardError().toStdString(),
              std::string("Der Dateiname für ") + option +
                  " enthält Zeichen, die sich nicht als Dateiname schreiben lassen (kein UTF-8): bitte einen anderen "
                  "Namen wählen.\n");
    EXPECT_EQ(FilesIn(folder), QStringList{});
  }
}

} // namespace
