// The presentation size "Größe": chosen in the plot menu, remembered in the tests' own
// settings folder, and applied by the next start, which then draws its plot finer.

#include <QContextMenuEvent>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

#include "FormFixture.h"
#include "MenuAnswer.h"
#include "window/extras/PresentationSize.h"
#include "window/extras/ProgramSettings.h"

namespace {

// Keeps QT_SCALE_FACTOR as it was around a test that changes it.
class TScaleFactorKept {
public:
  TScaleFactorKept() : Had(qEnvironmentVariableIsSet("QT_SCALE_FACTOR")), Value(qgetenv("QT_SCALE_FACTOR")) {}
  ~TScaleFactorKept() {
    if (Had)
      qputenv("QT_SCALE_FACTOR", Value);
    else
      qunsetenv("QT_SCALE_FACTOR");
  }

private:
  bool Had;
  QByteArray Value;
};

class PresentationSizeTest : public FormTest {
protected:
  void SetUp() override {
    SavePresentationPercent(100);
    FormTest::SetUp();
  }
  void TearDown() override {
    FormTest::TearDown();
    SavePresentationPercent(100);
  }

  // Opens the plot menu and follows the path of entries; gives the entries of each menu passed.
  QList<QStringList> ChooseInPlotMenu(const QStringList& path) {
    QList<QStringList> offered;
    ChooseInNextMenuPath(path, offered);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(200, 200), Form->mapToGlobal(QPoint(200, 200)));
    QCoreApplication::sendEvent(Form.get(), &event);
    Settle();
    return offered;
  }
};

#ifdef _WIN32
// Without streifenflaeche.ini beside it a program keeps its settings in the registry; the
// tests' registry is that of the Wine prefix scripts/windows.sh makes for them.
TEST_F(PresentationSizeTest, WithoutThePortableFileTheSettingsAreInTheRegistry) {
  EXPECT_EQ(OpenProgramSettings()->fileName(), "\\HKEY_CURRENT_USER\\Software\\lindqvar\\streifenflaeche");
}
#else
TEST_F(PresentationSizeTest, TheTestsKeepTheirSettingsInAFolderOfTheirOwn) {
  const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
  ASSERT_FALSE(folder.isEmpty());
  EXPECT_NE(QDir(folder), QDir(QDir::home().filePath(".config")));
  EXPECT_TRUE(OpenProgramSettings()->fileName().startsWith(folder)) << OpenProgramSettings()->fileName().toStdString();
  EXPECT_TRUE(OpenProgramSettings()->fileName().endsWith("lindqvar/streifenflaeche.conf"));
}
#endif

TEST_F(PresentationSizeTest, TheMenuOffersFourSizesAndRemembersTheChoice) {
  const QImage before = Form->SurfaceImage().copy();
  const QList<QStringList> offered = ChooseInPlotMenu({"Größe", "150 %"});
  ASSERT_EQ(offered.size(), 2);
  EXPECT_TRUE(offered[0].contains("Größe"));
  EXPECT_EQ(offered[1], (QStringList{"100 %", "125 %", "150 %", "200 %", "",
                                     "Eine neue Größe gilt ab dem nächsten Programmstart"}));
  EXPECT_EQ(SavedPresentationPercent(), 150);
  // This run keeps its size; the menu says when the new one applies.
  EXPECT_EQ(Form->SurfaceImage(), before);
  const QList<QStringList> again = ChooseInPlotMenu({"Größe", "nichts"});
  ASSERT_EQ(again.size(), 2);
  EXPECT_EQ(again[1].last().toStdString(), "150 % gilt ab dem nächsten Programmstart (jetzt 100 %)");
  EXPECT_EQ(SavedPresentationPercent(), 150);
  EXPECT_TRUE(Fake.Shown.empty());
}

// Which sizes fit: the window's frame grows with the size against the screen's free area, as
// measured in a run that may itself have been started larger.
TEST(PresentationSizeFit, TheSizesAtWhichTheWindowFitsItsScreen) {
  const struct {
    QSize Frame, Available;
    int Started;
    std::vector<int> Fitting;
  } Cases[] = {
      {{834, 665}, {1920, 1440}, 100, {100, 125, 150, 200}},
      {{834, 665}, {1600, 900}, 100, {100, 125}},         // 150 %: 998 pixels high
      {{834, 665}, {1920, 1080}, 100, {100, 125, 150}},   // 200 %: 1330 pixels high
      {{834, 665}, {960, 540}, 200, {100, 125, 150}},     // started at 200 % on 1920 x 1080
      {{834, 665}, {800, 600}, 100, {100}},               // 100 % always, fitting or not
      {{834, 665}, {1668, 1330}, 100, {100, 125, 150, 200}},  // exactly the screen
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(testing::Message() << c.Available.width() << "x" << c.Available.height() << " at " << c.Started);
    EXPECT_EQ(FittingPresentationPercents(c.Frame, c.Available, c.Started), c.Fitting);
  }
}

TEST_F(PresentationSizeTest, TheSavedSizeScalesTheNextStartOnTopOfTheEnvironment) {
  const struct {
    int Saved;
    std::optional<QByteArray> Before, After;
  } Cases[] = {
      {100, std::nullopt, std::nullopt},  // 100 % leaves the environment alone
      {100, "2", "2"},
      {150, std::nullopt, "1.5"},
      {125, "2", "2.5"},
      {200, "1.5", "3"},
      {150, "kaputt", "1.5"},             // a factor that is no number counts as 1
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Saved);
    TScaleFactorKept kept;
    SavePresentationPercent(c.Saved);
    if (c.Before)
      qputenv("QT_SCALE_FACTOR", *c.Before);
    else
      qunsetenv("QT_SCALE_FACTOR");
    EXPECT_EQ(ApplySavedPresentationSize(), c.Saved);
    EXPECT_EQ(StartedPresentationPercent(), c.Saved);
    if (c.After)
      EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), *c.After);
    else
      EXPECT_FALSE(qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
  }
  // A size the menu does not offer counts as 100 %.
  OpenProgramSettings()->setValue("Ansicht/Groesse", 175);
  EXPECT_EQ(SavedPresentationPercent(), 100);
}

// The program started with 200 % saved: its first picture has twice the pixels each way and
// shows the start view where the 100 % picture shows it.
TEST_F(PresentationSizeTest, AStartAfterChoosing200PercentDrawsThePlotTwiceAsFine) {
  QTemporaryDir folder;
  const auto firstPicture = [&](int percent) {
    SavePresentationPercent(percent);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.remove("QT_SCALE_FACTOR");
    process.setProcessEnvironment(environment);
    const QString path = folder.filePath(QStringLiteral("erstes%1.png").arg(percent));
    process.start(QString::fromUtf8(PROJECT1_PATH), {"--quit-after-first-paint=" + path});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QImage(path).convertToFormat(QImage::Format_RGB32);
  };
  const QImage classic = firstPicture(100);
  const QImage fine = firstPicture(200);
  ASSERT_EQ(classic.size(), QSize(665, 665));
  ASSERT_EQ(fine.size(), QSize(1330, 1330));
  // The axes, the frame and the graph's vertex at (330, 82).
  for (const QPoint point : {QPoint(100, 330), QPoint(330, 500), QPoint(0, 300), QPoint(330, 82), QPoint(345, 300)})
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx)
        EXPECT_EQ(fine.pixel(2 * point.x() + dx, 2 * point.y() + dy), classic.pixel(point)) << point.x() << "," << point.y();
}

} // namespace
