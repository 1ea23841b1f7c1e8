// The program as it is installed: the files cmake --install puts under a prefix, what the
// desktop's validators say about them, and the Debian package unpacked and started.

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "window/form/ButtonGlyphs.h"

namespace {

// Finished is true only if the tool started, ended within the time limit and did not crash.
// ExitCode says something about the tool only in that case, so check Finished first.
struct TToolRun {
  bool Finished = false;
  int ExitCode = -1;
  std::string Out;  // standard output and standard error together
};

// Runs a tool to its end and collects its output. With the channels merged, one search in Out
// covers messages on either stream, and a comparison with an exact text also proves that nothing
// was written to standard error.
TToolRun RunTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment =
                                                                            QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  TToolRun run;
  // The limit is 150 seconds. waitForFinished also returns false when the program cannot be
  // started, so a missing tool shows up as Finished == false and not as an exception.
  run.Finished = process.waitForFinished(150000) && process.exitStatus() == QProcess::NormalExit;
  run.ExitCode = process.exitCode();
  run.Out = process.readAll().toStdString();
  return run;
}

// 22 and 24 are not multiples of 16, the side of the source icon: these two sizes get a border,
// the others are filled completely.
const int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// One arg() call replaces both %1, so 48 gives the folder 48x48.
QString IconPath(int size) {
  return QStringLiteral("share/icons/hicolor/%1x%1/apps/" APP_ID ".png").arg(size);
}

// Every file the program installs, relative to the prefix.
std::set<QString> ExpectedFiles() {
  std::set<QString> files = {
      "bin/streifenflaeche",
      "share/applications/" APP_ID ".desktop",
      "share/metainfo/" APP_ID ".metainfo.xml",
      "share/man/man1/streifenflaeche.1.gz",
      "share/doc/streifenflaeche/copyright",
      "share/doc/streifenflaeche/changelog.gz",
  };
  // The icon paths come from the same list that the pixel test walks, so a new size has to be
  // added only to IconSizes.
  for (const int size : IconSizes) files.insert(IconPath(size));
  return files;
}

// Lists files only, hidden ones included, as paths relative to root, so that the result can be
// compared directly with ExpectedFiles(). Empty folders do not appear in it.
std::set<QString> FilesUnder(const QString& root) {
  std::set<QString> files;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files.insert(QDir(root).relativeFilePath(it.next()));
  return files;
}

// One install tree for all tests of the suite.
class InstallTreeTest : public ::testing::Test {
protected:
  // Runs once before the first test of the suite and installs from the finished build tree;
  // --prefix replaces the configured prefix, so nothing outside the temporary folder is the
  // target. The outcome is only stored here, and SetUp reports it for each test.
  static void SetUpTestSuite() {
    Prefix = new QTemporaryDir;
    const TToolRun run = RunTool(CMAKE_COMMAND_PATH, {"--install", BUILD_DIR, "--prefix", Prefix->path()});
    InstallOk = run.Finished && run.ExitCode == 0;
    InstallLog = run.Out;
  }
  static void TearDownTestSuite() {
    // Deleting the QTemporaryDir also removes the installed tree from the disk.
    delete Prefix;
    Prefix = nullptr;
  }
  // A fatal failure in SetUp keeps the test body from running, so no test examines a
  // half-installed tree, and the log of the install step appears as the reason.
  void SetUp() override { ASSERT_TRUE(InstallOk) << InstallLog; }

  static QString Installed(const QString& relative) { return Prefix->filePath(relative); }

  static inline QTemporaryDir* Prefix = nullptr;
  static inline bool InstallOk = false;
  static inline std::string InstallLog;
};

TEST_F(InstallTreeTest, HoldsExactlyTheProgramsFiles) {
  // The table names single paths so that a failure says which one is wrong. It also covers
  // folders: an empty lib would pass the comparison of file sets below, but not the row for lib.
  const struct {
    QString Path;
    bool Present;
  } Table[] = {
      {"bin/streifenflaeche", true},
      {"bin/Project1", false},  // the build's name stays in the build
      {"bin/render_icons", false},
      {"share/applications/" APP_ID ".desktop", true},
      {"share/metainfo/" APP_ID ".metainfo.xml", true},
      {"share/man/man1/streifenflaeche.1.gz", true},
      {"share/man/man1/streifenflaeche.1", false},
      {"share/doc/streifenflaeche/copyright", true},
      {"share/doc/streifenflaeche/changelog.gz", true},
      {IconPath(16), true},
      {IconPath(22), true},
      {IconPath(24), true},
      {IconPath(32), true},
      {IconPath(48), true},
      {IconPath(64), true},
      {IconPath(128), true},
      {IconPath(256), true},
      {"lib", false},  // no library, no header
      {"include", false},
  };
  for (const auto& row : Table) EXPECT_EQ(QFileInfo::exists(Installed(row.Path)), row.Present) << row.Path.toStdString();
  // The comparison of whole sets catches a stray file that no row of the table mentions.
  EXPECT_EQ(FilesUnder(Prefix->path()), ExpectedFiles());
  EXPECT_TRUE(QFileInfo(Installed("bin/streifenflaeche")).isExecutable());
}

// The icons are the window's icon, enlarged by whole factors without smoothing.
TEST_F(InstallTreeTest, IconsAreTheProgramsOwnIconAtEverySize) {
  // Both images are brought to the same format so that pixel() returns comparable values, alpha
  // included.
  const QImage icon = ProgramIconImage().convertToFormat(QImage::Format_ARGB32);
  for (const int size : IconSizes) {
    SCOPED_TRACE(size);
    const QImage image = QImage(Installed(IconPath(size))).convertToFormat(QImage::Format_ARGB32);
    // An icon that is missing or unreadable loads as a null image of size 0x0 and stops here,
    // before any pixel is read.
    ASSERT_EQ(image.size(), QSize(size, size));
    // Integer division gives the whole factor, and the rest is split evenly into a border: 48
    // gives factor 3 and offset 0, 22 gives factor 1 and offset 3, 24 gives factor 1 and offset 4.
    const int factor = size / 16;
    const int offset = (size - 16 * factor) / 2;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // Each source pixel becomes a block of factor x factor pixels, of which the first and the
        // last corner are compared. At size 48 the source pixel (5,2) covers (15,6) to (17,8).
        // Smoothing would blend colours at such block edges.
        ASSERT_EQ(image.pixel(offset + x * factor, offset + y * factor), icon.pixel(x, y)) << x << "," << y;
        ASSERT_EQ(image.pixel(offset + x * factor + factor - 1, offset + y * factor + factor - 1), icon.pixel(x, y));
      }
    if (offset > 0) {
      // The border around a centred icon has to be transparent.
      EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }
  }
}

TEST_F(InstallTreeTest, ValidatorsFindNothingToReport) {
  const TToolRun desktop = RunTool("desktop-file-validate", {Installed("share/applications/" APP_ID ".desktop")});
  ASSERT_TRUE(desktop.Finished);
  EXPECT_EQ(desktop.ExitCode, 0) << desktop.Out;
  EXPECT_EQ(desktop.Out, "");  // neither error nor warning nor hint

  // --no-net keeps the result independent of a network connection, and --pedantic adds the lowest
  // level of remarks, the P: lines searched for below.
  const TToolRun appstream =
      RunTool("appstreamcli", {"validate", "--no-net", "--pedantic", Installed("share/metainfo/" APP_ID ".metainfo.xml")});
  ASSERT_TRUE(appstream.Finished);
  EXPECT_EQ(appstream.ExitCode, 0) << appstream.Out;
  EXPECT_NE(appstream.Out.find("Validation was successful"), std::string::npos) << appstream.Out;
  for (const char* level : {"E:", "W:", "I:", "P:"}) EXPECT_EQ(appstream.Out.find(level), std::string::npos) << appstream.Out;

  // The manual page formats without a complaint from man's own checks.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Only this copy of the environment is changed. The fixed width makes the formatting independent
  // of the terminal, and the C locale keeps messages in English, so that the search for "warning"
  // can find them.
  environment.insert("MANWIDTH", "80");
  environment.insert("LC_ALL", "C.UTF-8");
  const TToolRun man = RunTool("man", {"--warnings", "-E", "UTF-8", "-l", Installed("share/man/man1/streifenflaeche.1.gz")},
                               environment);
  ASSERT_TRUE(man.Finished);
  EXPECT_EQ(man.ExitCode, 0) << man.Out;
  EXPECT_EQ(man.Out.find("warning"), std::string::npos) << man.Out;
  // A heading from the page proves that it was really formatted; empty output would contain no
  // warning either.
  EXPECT_NE(man.Out.find("BEISPIELE"), std::string::npos);
}

// The one version of the build reaches --version, the metainfo release and the manual page.
TEST_F(InstallTreeTest, TheVersionIsTheSameEverywhere) {
  const TToolRun version = RunTool(Installed("bin/streifenflaeche"), {"--version"});
  // The whole output is compared, so any additional line, for example a message on standard error,
  // fails the test.
  EXPECT_EQ(version.Out, "Streifenfläche " STREIFEN_TEST_VERSION "\n");

  QFile metainfo(Installed("share/metainfo/" APP_ID ".metainfo.xml"));
  ASSERT_TRUE(metainfo.open(QIODevice::ReadOnly));
  // The text ends at the opening quote of the date: a date attribute must follow the version, but
  // its value is left open.
  EXPECT_TRUE(metainfo.readAll().contains("<release version=\"" STREIFEN_TEST_VERSION "\" date=\""));

  const TToolRun page = RunTool("gzip", {"-dc", Installed("share/man/man1/streifenflaeche.1.gz")});
  EXPECT_NE(page.Out.find("\"Streifenflaeche " STREIFEN_TEST_VERSION "\""), std::string::npos) << page.Out;
}

// The package from scripts/package.sh, when it is newer than the program built here.
class DebianPackageTest : public ::testing::Test {
protected:
  void SetUp() override {
    const QFileInfoList found = QDir(DIST_DIR).entryInfoList({"streifenflaeche_" STREIFEN_TEST_VERSION "_*.deb"}, QDir::Files);
    const bool required = qEnvironmentVariableIsSet("STREIFEN_REQUIRE_PACKAGE");
    // Exactly one match is required, since with several it would be unclear which one to test. The
    // size is checked first because front() must not be called on an empty list. A package older
    // than the program comes from an earlier build.
    if (found.size() != 1 || found.front().lastModified() < QFileInfo(PROGRAM_PATH).lastModified()) {
      // With the variable set, whatever its value, a missing package is a failure instead of a
      // skipped test. Both macros return from SetUp, so Package is assigned only when a suitable
      // file was found.
      if (required) FAIL() << "no package of this build in " DIST_DIR;
      GTEST_SKIP() << "no package of this build in " DIST_DIR << ": run scripts/package.sh";
    }
    Package = found.front().filePath();
  }
  QString Package;
};

TEST_F(DebianPackageTest, FieldsAndLintian) {
  const TToolRun architecture = RunTool("dpkg", {"--print-architecture"});
  // dpkg ends its answer with a newline, which is cut off before the name is put together:
  // "amd64\n" contributes "amd64".
  EXPECT_EQ(QFileInfo(Package).fileName().toStdString(), "streifenflaeche_" STREIFEN_TEST_VERSION "_" + architecture.Out.substr(0, architecture.Out.find('\n')) + ".deb");
  const struct {
    const char* Field;
    const char* Expected;  // the whole value, or a part of it
    bool Whole;
  } Fields[] = {
      {"Package", "streifenflaeche", true},
      {"Version", STREIFEN_TEST_VERSION, true},
      {"Section", "education", true},
      {"Maintainer", "Streifenflaeche-Projekt <", false},
      {"Depends", "libqt6widgets6 (>= ", false},  // from the shared libraries
      {"Depends", "libc6 (>= ", false},
      {"Depends", "qt6-qpa-plugins", false},
      {"Depends", "qt6-translations-l10n", false},  // Qt's German texts
      {"Description", "Deutsch: Streifenflaeche zeigt im Mathematikunterricht", false},
      {"Description", "Streifenflaeche shows how the area", false},
  };
  for (const auto& row : Fields) {
    // Asked for a single field, dpkg-deb prints the value without the field's name, followed by a
    // newline; hence the "\n" in the comparison of whole values.
    const TToolRun field = RunTool("dpkg-deb", {"--field", Package, row.Field});
    ASSERT_EQ(field.ExitCode, 0) << field.Out;
    if (row.Whole)
      EXPECT_EQ(field.Out, std::string(row.Expected) + "\n") << row.Field;
    else
      EXPECT_NE(field.Out.find(row.Expected), std::string::npos) << row.Field << ": " << field.Out;
  }

  // The SVG pictures are written by the program itself: Qt's SVG module is no dependency, so
  // a system without it (and the Windows build) runs the same program.
  const TToolRun depends = RunTool("dpkg-deb", {"--field", Package, "Depends"});
  EXPECT_EQ(depends.Out.find("svg"), std::string::npos) << depends.Out;

  const TToolRun lintian = RunTool("lintian", {Package});
  ASSERT_TRUE(lintian.Finished);
  EXPECT_EQ(lintian.ExitCode, 0) << lintian.Out;
  EXPECT_EQ(lintian.Out.find("E: "), std::string::npos) << lintian.Out;
  EXPECT_EQ(lintian.Out.find("W: "), std::string::npos) << lintian.Out;
}

TEST_F(DebianPackageTest, UnpackedProgramStartsAndDrawsTheFirstPicture) {
  QTemporaryDir root;
  // dpkg -x only extracts the files: nothing is installed or registered on the system, and no
  // script of the package runs.
  const TToolRun unpack = RunTool("dpkg", {"-x", Package, root.path()});
  ASSERT_EQ(unpack.ExitCode, 0) << unpack.Out;
  std::set<QString> expected;
  for (const QString& file : ExpectedFiles()) expected.insert("usr/" + file);
  // This comparison has to come before the program's start below, which puts the picture, and
  // possibly settings, under the same root.
  EXPECT_EQ(FilesUnder(root.path()), expected);

  const QString program = root.filePath("usr/bin/streifenflaeche");
  const TToolRun version = RunTool(program, {"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out, "Streifenfläche " STREIFEN_TEST_VERSION "\n");

  // The ordinary start, offscreen, quitting after its first paint with that picture saved.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The offscreen platform needs no display, so the test also runs on a machine without a desktop
  // session.
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  // No presentation size the user may have saved.
  environment.insert("XDG_CONFIG_HOME", root.filePath("config"));
  const QString picturePath = root.filePath("first.png");
  const TToolRun start = RunTool(program, {"--quit-after-first-paint=" + picturePath}, environment);
  ASSERT_TRUE(start.Finished) << start.Out;
  EXPECT_EQ(start.ExitCode, 0) << start.Out;
  const QImage picture(picturePath);
  // The positions below hold only for this size, so another size ends the test here.
  ASSERT_EQ(picture.size(), QSize(665, 665));
  // The mask drops the alpha byte, leaving the colour as 0xRRGGBB.
  const auto pixel = [&](int x, int y) { return picture.pixel(x, y) & 0xFFFFFFu; };
  EXPECT_EQ(pixel(100, 330), 0x000000u);  // x-axis
  EXPECT_EQ(pixel(330, 500), 0x000000u);  // y-axis
  EXPECT_EQ(pixel(330, 82), 0x000000u);   // vertex of 4 - x^2
  EXPECT_EQ(pixel(345, 300), 0xFFFFFFu);  // no bar yet
  EXPECT_EQ(pixel(0, 300), 0x000000u);    // frame
}

} // namespace
