// The built program in a real X server: start it, press "Obersumme" with a real pointer
// click, take a screenshot and find the bars of the upper sum where they belong.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr QRgb Maroon = qRgb(128, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);

// Runs a short helper program and gives its standard output, or nothing when it failed.
std::optional<QByteArray> RunTool(const QString& program, const QStringList& arguments, const QString& display) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DISPLAY", display);
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return std::nullopt;
  return process.readAllStandardOutput();
}

class EndToEndTest : public ::testing::Test {
protected:
  void SetUp() override {
    Xvfb = QStandardPaths::findExecutable("Xvfb");
    if (Xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    XDoTool = QStandardPaths::findExecutable("xdotool");
    Import = QStandardPaths::findExecutable("import");
    ASSERT_FALSE(XDoTool.isEmpty()) << "xdotool is missing";
    ASSERT_FALSE(Import.isEmpty()) << "ImageMagick's import is missing";

    // Xvfb picks a free display itself and writes its number to standard output. Without
    // -noreset the server resets whenever its last client leaves: a program connecting while
    // one of the xdotool polls below disconnects would find no display.
    Server.start(Xvfb, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"});
    ASSERT_TRUE(Server.waitForStarted(5000));
    QByteArray number;
    QDeadlineTimer deadline(10000);
    while (!number.contains('\n') && !deadline.hasExpired()) {
      Server.waitForReadyRead(200);
      number += Server.readAllStandardOutput();
    }
    ASSERT_TRUE(number.contains('\n')) << "Xvfb did not start";
    Display = ":" + QString::fromLatin1(number.trimmed());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", Display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.remove("WAYLAND_DISPLAY");
    // No presentation size the user may have saved.
    environment.insert("XDG_CONFIG_HOME", Settings.path());
    // Under the sanitizers: the X keyboard library strndup()s a length-delimited string,
    // which strict string checks take for an overflow. Our own code keeps every other check.
    if (environment.contains("ASAN_OPTIONS"))
      environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":strict_string_checks=0");
    Program.setProcessEnvironment(environment);
    Program.setStandardErrorFile(ProgramLog);
    Program.start(QString::fromUtf8(PROJECT1_PATH), {});
    ASSERT_TRUE(Program.waitForStarted(5000));
  }

  void TearDown() override {
    for (QProcess* process : {&Program, &Server}) {
      if (process->state() == QProcess::NotRunning) continue;
      process->terminate();
      if (!process->waitForFinished(3000)) {
        process->kill();
        process->waitForFinished(3000);
      }
    }
  }

  // The client origin of the program's window on the screen, once it is mapped.
  std::optional<QPoint> FindWindow() {
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
      if (auto ids = RunTool(XDoTool, {"search", "--onlyvisible", "--name", "Lindqvar"}, Display)) {
        for (const QByteArray& id : ids->split('\n')) {
          if (id.trimmed().isEmpty()) continue;
          auto geometry = RunTool(XDoTool, {"getwindowgeometry", QString::fromLatin1(id.trimmed())}, Display);
          if (!geometry) continue;
          const auto match = QRegularExpression(R"(Position: (-?\d+),(-?\d+).*Geometry: (\d+)x(\d+))",
                                                QRegularExpression::DotMatchesEverythingOption)
                                 .match(QString::fromLatin1(*geometry));
          if (match.hasMatch() && match.captured(3) == "834" && match.captured(4) == "665")
            return QPoint(match.captured(1).toInt(), match.captured(2).toInt());
        }
      }
      QThread::msleep(100);
    }
    return std::nullopt;
  }

  std::string ProgramOutput() const {
    QFile log(ProgramLog);
    return log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : std::string();
  }

  QImage Screenshot() {
    auto png = RunTool(Import, {"-window", "root", "png:-"}, Display);
    return png ? QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_RGB32) : QImage();
  }

  // Takes screenshots until the pixel at the client point has the colour, for a while.
  QImage WaitForPixel(QPoint origin, QPoint point, QRgb colour) {
    QDeadlineTimer deadline(10000);
    QImage shot;
    while (!deadline.hasExpired()) {
      shot = Screenshot();
      if (!shot.isNull() && (shot.pixel(origin + point) & 0xFFFFFFu) == (colour & 0xFFFFFFu)) return shot;
      QThread::msleep(100);
    }
    return shot;
  }

  // Clicks with a real pointer event at a point of the client area.
  void ClickAt(QPoint origin, QPoint point) {
    const QPoint screen = origin + point;
    ASSERT_TRUE(RunTool(XDoTool, {"mousemove", QString::number(screen.x()), QString::number(screen.y())}, Display));
    ASSERT_TRUE(RunTool(XDoTool, {"click", "1"}, Display));
  }

  void Keys(const QStringList& keys) {
    QStringList arguments{"key"};
    arguments << keys;
    ASSERT_TRUE(RunTool(XDoTool, arguments, Display));
  }

  // Whether a visible window with exactly this caption is on the screen.
  bool WindowShown(const QString& caption) {
    const auto ids = RunTool(XDoTool, {"search", "--onlyvisible", "--name", "^" + caption + "$"}, Display);
    return ids && !ids->trimmed().isEmpty();
  }

  bool WaitForWindow(const QString& caption, bool shown) {
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
      if (WindowShown(caption) == shown) return true;
      QThread::msleep(100);
    }
    return false;
  }

  QString Xvfb, XDoTool, Import, Display;
  QTemporaryDir Settings;
  const QString ProgramLog = QString::fromUtf8(PROGRAM_LOG_PATH);
  QProcess Server, Program;
};

TEST_F(EndToEndTest, ObersummeDrawsTheUpperSumBars) {
  const std::optional<QPoint> origin = FindWindow();
  ASSERT_TRUE(origin.has_value()) << "the window did not appear; the program wrote:\n" << ProgramOutput();
  EXPECT_EQ(*origin, QPoint(179, 39));  // no window manager: the program's own position

  // The first pass has drawn the x-axis.
  QImage shot = WaitForPixel(*origin, {100, 330}, qRgb(0, 0, 0));
  ASSERT_EQ(shot.pixel(*origin + QPoint(100, 330)) & 0xFFFFFFu, 0u);
  EXPECT_EQ(shot.pixel(*origin + QPoint(345, 300)), White);

  // "Obersumme": panel at 668, button at (6, 168) in it, 153 x 33.
  const QPoint button = *origin + QPoint(668 + 6 + 76, 168 + 16);
  ASSERT_TRUE(RunTool(XDoTool, {"mousemove", QString::number(button.x()), QString::number(button.y())}, Display));
  ASSERT_TRUE(RunTool(XDoTool, {"click", "1"}, Display));

  shot = WaitForPixel(*origin, {345, 300}, Maroon);
  const QImage client = shot.copy(QRect(*origin, QSize(834, 665)));
  ASSERT_EQ(client.size(), QSize(834, 665));
  client.save(QString::fromUtf8(SCREENSHOT_PATH));

  // Bars between columns 330 and 453, from their tops 82, 98, 144 and 222 down to row 329.
  const struct {
    int Left, Right, Top;
  } Bars[] = {{330, 361, 82}, {361, 392, 98}, {392, 423, 144}, {423, 454, 222}};
  for (const auto& bar : Bars) {
    const int middle = (bar.Left + bar.Right) / 2;
    EXPECT_EQ(client.pixel(middle, bar.Top), Maroon) << bar.Left;
    EXPECT_EQ(client.pixel(middle, 329), Maroon) << bar.Left;
    EXPECT_EQ(client.pixel(middle, bar.Top - 1), White) << bar.Left;
    EXPECT_EQ(client.pixel(bar.Right - 1, 300), Maroon) << bar.Left;
  }
  int maroonOutside = 0;
  for (int y = 0; y < 665; ++y)
    for (int x = 0; x < 665; ++x)
      if ((x < 330 || x > 453 || y > 329) && client.pixel(x, y) == Maroon) ++maroonOutside;
  EXPECT_EQ(maroonOutside, 0);
}

TEST_F(EndToEndTest, RefusedCountIsReportedOnceAndClosingItKeepsThePicture) {
  const std::optional<QPoint> origin = FindWindow();
  ASSERT_TRUE(origin.has_value()) << "the window did not appear; the program wrote:\n" << ProgramOutput();
  ClickAt(*origin, {668 + 6 + 76, 168 + 16});  // "Obersumme"
  WaitForPixel(*origin, {345, 300}, Maroon);

  // n = 1 in the field at panel (30, 134), then Enter: one message.
  ClickAt(*origin, {668 + 30 + 41, 134 + 12});
  Keys({"ctrl+a", "1", "Return"});
  ASSERT_TRUE(WaitForWindow("Fehler", true)) << "no message for n = 1";
  Keys({"Return"});
  ASSERT_TRUE(WaitForWindow("Fehler", false));
  // The area the message uncovered is shown again without a pass that would report n again.
  QThread::msleep(1000);
  EXPECT_FALSE(WindowShown("Fehler")) << "the message came a second time";
  const QImage client = Screenshot().copy(QRect(*origin, QSize(834, 665)));
  EXPECT_EQ(client.pixel(345, 300), Maroon);
  EXPECT_EQ(client.pixel(345, 320), Maroon);
}

// A real Ctrl+C: the plot picture is offered on the X clipboard as PNG.
TEST_F(EndToEndTest, CtrlCOffersThePictureAsPng) {
  const QString xclip = QStandardPaths::findExecutable("xclip");
  ASSERT_FALSE(xclip.isEmpty()) << "xclip is missing";
  const std::optional<QPoint> origin = FindWindow();
  ASSERT_TRUE(origin.has_value()) << "the window did not appear; the program wrote:\n" << ProgramOutput();
  ClickAt(*origin, {668 + 6 + 76, 168 + 16});  // "Obersumme", so the picture has bars
  WaitForPixel(*origin, {345, 300}, Maroon);
  Keys({"ctrl+c"});
  QByteArray targets;
  QDeadlineTimer deadline(10000);
  while (!deadline.hasExpired()) {
    if (auto offered = RunTool(xclip, {"-selection", "clipboard", "-t", "TARGETS", "-o"}, Display)) {
      targets = *offered;
      if (targets.contains("image/png")) break;
    }
    QThread::msleep(100);
  }
  EXPECT_TRUE(targets.contains("image/png")) << targets.toStdString();
  const auto png = RunTool(xclip, {"-selection", "clipboard", "-t", "image/png", "-o"}, Display);
  ASSERT_TRUE(png.has_value());
  const QImage picture = QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(picture.size(), QSize(665, 665));
  EXPECT_EQ(picture.pixel(345, 300), Maroon);
}

// A real F1 opens the help window.
TEST_F(EndToEndTest, F1OpensTheHelp) {
  const std::optional<QPoint> origin = FindWindow();
  ASSERT_TRUE(origin.has_value()) << "the window did not appear; the program wrote:\n" << ProgramOutput();
  WaitForPixel(*origin, {100, 330}, qRgb(0, 0, 0));
  ClickAt(*origin, {668 + 6 + 76, 25 + 12});  // the term field
  Keys({"F1"});
  EXPECT_TRUE(WaitForWindow("Hilfe.*Streifenflaeche", true)) << "no help window";
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// The desktop entry's StartupWMClass is the class the running window carries, so that the
// desktop puts the window under the menu entry's icon.
TEST_F(EndToEndTest, WindowClassMatchesTheDesktopEntry) {
  ASSERT_TRUE(FindWindow().has_value()) << "the window did not appear; the program wrote:\n" << ProgramOutput();
  QFile entry(QString::fromUtf8(DESKTOP_FILE_PATH));
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
  QString windowClass;
  for (const QByteArray& line : entry.readAll().split('\n'))
    if (line.startsWith("StartupWMClass=")) windowClass = QString::fromUtf8(line.mid(15));
  ASSERT_FALSE(windowClass.isEmpty());
  const auto ids = RunTool(XDoTool, {"search", "--onlyvisible", "--class", "^" + windowClass + "$"}, Display);
  ASSERT_TRUE(ids.has_value());
  EXPECT_FALSE(ids->trimmed().isEmpty()) << "no window of class " << windowClass.toStdString();
}
