// Where a file is written: a pipe or a descriptor named as the target is written in place and
// stays what it was; a regular file is still replaced as a whole; a file name that is no UTF-8
// names the file written, byte for byte. Every path lies in a folder of the test's own.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// Runs the program in folder with arguments in which the shell's printf makes the name's bytes
// (the byte 0xff, which no QString argument can carry, as "\377").
struct TShellRun {
  int ExitCode = -1;
  std::string Err;
};
TShellRun RunWithNameBytes(const QTemporaryDir& folder, const QString& options, const QString& printfName) {
  QProcess shell;
  shell.setWorkingDirectory(folder.path());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("DISPLAY");
  environment.insert("QT_QPA_PLATFORM", "xcb");
  shell.setProcessEnvironment(environment);
  shell.start("/bin/sh", {"-c", QStringLiteral("exec \"$0\" %1 \"$(printf '%2')\"").arg(options, printfName),
                          QString::fromUtf8(PROJECT1_PATH)});
  if (!shell.waitForFinished(60000)) return {};
  return {shell.exitCode(), shell.readAllStandardError().toStdString()};
}

// The folder's entries by their bytes, sorted.
std::vector<std::string> EntryBytes(const QTemporaryDir& folder) {
  std::vector<std::string> names;
  if (DIR* directory = opendir(QFile::encodeName(folder.path()).constData())) {
    while (const dirent* entry = readdir(directory))
      if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.push_back(entry->d_name);
    closedir(directory);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadBytes(const std::string& path) {
  std::string text;
  const int descriptor = open(path.c_str(), O_RDONLY);
  if (descriptor < 0) return text;
  char buffer[4096];
  for (ssize_t got; (got = read(descriptor, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
  close(descriptor);
  return text;
}

ino_t Inode(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// A name that is no UTF-8 names the file written, byte for byte: a new file, a regular file
// replaced as a whole (a new file in its place, nothing else left in the folder), a FIFO written
// through, a link followed to its file; for the table and for the picture.
TEST(FileTargetTest, ANameThatIsNoUtf8IsTheNameOfTheFileWritten) {
  const struct {
    const char* Options;
    const char* Suffix;
    const char* Begins;  // the first bytes of what is written
  } Runs[] = {{"--n 4 --table", ".csv", "n;Obersumme;Untersumme;"}, {"--sum upper --out", ".png", "\x89PNG\r\n"}};
  for (const auto& run : Runs) {
    SCOPED_TRACE(run.Options);
    const std::string name = std::string("t\xff") + run.Suffix;
    const QString printfName = QStringLiteral("t\\377") + run.Suffix;
    {
      QTemporaryDir folder;
      const TShellRun written = RunWithNameBytes(folder, run.Options, printfName);
      EXPECT_EQ(written.ExitCode, 0) << written.Err;
      EXPECT_EQ(EntryBytes(folder), std::vector<std::string>{name});
      EXPECT_EQ(ReadBytes(QFile::encodeName(folder.path()).toStdString() + "/" + name).rfind(run.Begins, 0), 0u);
    }
    {
      QTemporaryDir folder;
      const std::string path = QFile::encodeName(folder.path()).toStdString() + "/" + name;
      const int old = open(path.c_str(), O_WRONLY | O_CREAT, 0640);
      ASSERT_GE(old, 0);
      ASSERT_EQ(write(old, "alt\n", 4), 4);
      close(old);
      const ino_t before = Inode(path);
      const TShellRun replaced = RunWithNameBytes(folder, run.Options, printfName);
      EXPECT_EQ(replaced.ExitCode, 0) << replaced.Err;
      EXPECT_EQ(EntryBytes(folder), std::vector<std::string>{name});
      EXPECT_EQ(ReadBytes(path).rfind(run.Begins, 0), 0u);
      EXPECT_NE(Inode(path), before);
      struct stat status {};
      ASSERT_EQ(stat(path.c_str(), &status), 0);
      EXPECT_EQ(status.st_mode & 0777, 0640u);
    }
  }
  {
    // A link of such a name: the file it leads to is replaced, the link stays.
    QTemporaryDir folder;
    const std::string base = QFile::encodeName(folder.path()).toStdString() + "/";
    ASSERT_EQ(symlink("ziel.csv", (base + "l\xff.csv").c_str()), 0);
    const TShellRun linked = RunWithNameBytes(folder, "--n 4 --table", "l\\377.csv");
    EXPECT_EQ(linked.ExitCode, 0) << linked.Err;
    EXPECT_EQ(ReadBytes(base + "ziel.csv").rfind("n;Obersumme;Untersumme;", 0), 0u);
    struct stat status {};
    EXPECT_TRUE(lstat((base + "l\xff.csv").c_str(), &status) == 0 && S_ISLNK(status.st_mode));
    EXPECT_EQ(EntryBytes(folder), (std::vector<std::string>{"l\xff.csv", "ziel.csv"}));
  }
  QTemporaryDir folder;
  const std::string fifo = QFile::encodeName(folder.path()).toStdString() + "/rohr\xff";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const TShellRun piped = RunWithNameBytes(folder, "--n 4 --table", "rohr\\377");
  EXPECT_EQ(piped.ExitCode, 0) << piped.Err;
  std::string table;
  char buffer[4096];
  for (ssize_t got; (got = read(reader, buffer, sizeof buffer)) > 0;) table.append(buffer, static_cast<std::size_t>(got));
  close(reader);
  EXPECT_EQ(table.rfind("n;Obersumme;Untersumme;", 0), 0u) << table;
  EXPECT_NE(table.find("\n4;6,25;"), std::string::npos) << table;
  struct stat status {};
  EXPECT_TRUE(lstat(fifo.c_str(), &status) == 0 && S_ISFIFO(status.st_mode));
  EXPECT_EQ(EntryBytes(folder), std::vector<std::string>{"rohr\xff"});
}

// Where such a name cannot be written, the message shows it with U+FFFD for the byte, and
// nothing is left behind.
TEST(FileTargetTest, AMessageShowsANameThatIsNoUtf8WithTheReplacementCharacter) {
  QTemporaryDir folder;
  const TShellRun missing = RunWithNameBytes(folder, "--table", "fehlt/t\\377.csv");
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_EQ(missing.Err, "Die Tabelle konnte nicht in die Datei „fehlt/t\xef\xbf\xbd.csv“ geschrieben werden. "
                         "(Die Datei lässt sich nicht anlegen.)\n");
  EXPECT_EQ(EntryBytes(folder), std::vector<std::string>{});
  ASSERT_EQ(mkdir((QFile::encodeName(folder.path()).toStdString() + "/t\xff.png").c_str(), 0700), 0);
  const TShellRun onFolder = RunWithNameBytes(folder, "--out", "t\\377.png");
  EXPECT_EQ(onFolder.ExitCode, 1);
  EXPECT_EQ(onFolder.Err, "Das Bild konnte nicht in die Datei „t\xef\xbf\xbd.png“ geschrieben werden. (Das ist ein Ordner.)\n");
  EXPECT_EQ(EntryBytes(folder), std::vector<std::string>{"t\xff.png"});
}

} // namespace
