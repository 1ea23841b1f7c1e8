// A long compute pass in the window: its progress dialog, cancelled by the user, and repaint
// requests and changed floating-point control words while the dialog lets the event loop run.

#include <QPushButton>
#include <QTimer>

#include <bit>
#include <chrono>
#include <cstdint>
#include <functional>

#include "FormFixture.h"
#include "sums/ParallelHeights.h"
#include "platform/FloatEnvironment.h"
#include "support/ExpensiveTerm.h"

namespace {

class LongPassTest : public FormTest {
protected:
  // The progress dialog shows at once and updates at every report.
  void SetUp() override {
    FormTest::SetUp();
    Form->PassProgress().SetTiming(0, 0);
  }

  // Runs whileShown once, the first time the progress dialog is seen, from the event loop
  // that the dialog lets run.
  void OnceTheDialogShows(std::function<void(QProgressDialog&)> whileShown) {
    Seen = false;
    QObject::disconnect(&Poll, nullptr, nullptr, nullptr);
    QObject::connect(&Poll, &QTimer::timeout, [this, whileShown] {
      QProgressDialog* dialog = Form->PassProgress().Dialog();
      if (Seen || !dialog || !dialog->isVisible()) return;
      Seen = true;
      whileShown(*dialog);
    });
    Poll.start(0);
  }

  QTimer Poll;
  bool Seen = false;
};

TEST_F(LongPassTest, CancellingThePassLeavesNoBarsAndNoValue) {
  Click(Form->BitBtn10);
  Enter(Form->Edit4, "200000");
  ASSERT_EQ(Captions(), (std::vector<std::string>{"", "", "", ""}));
  OnceTheDialogShows([](QProgressDialog& dialog) {
    const auto buttons = dialog.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.front()->text().toStdString(), "Abbrechen");
    buttons.front()->click();
  });
  Click(Form->BitBtn11);
  Poll.stop();
  ASSERT_TRUE(Seen);
  EXPECT_TRUE(Fake.Shown.empty());
  EXPECT_EQ(Captions(), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(Form->PassProgress().Dialog(), nullptr);
  // Axes, curve and frame, but no bars.
  EXPECT_EQ(Pixel(345, 300), clWhite);
  EXPECT_EQ(Pixel(330, 300), clBlack);  // the y-axis
  EXPECT_EQ(Pixel(0, 300), clBlack);    // the frame
  // The kind stays: a repaint draws the bars (a redraw pass shows no progress).
  Uncover();
  EXPECT_EQ(Pixel(345, 300), clNavy);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"", "", "", ""}));
}

TEST_F(LongPassTest, ARepaintWhileTheProgressShowsLeavesTheValueAsWithout) {
  Enter(Form->Edit4, "40000");
  Form->PassProgress().SetTiming(1000000, 0);  // no dialog: the value undisturbed
  Click(Form->BitBtn11);
  const std::string quiet = Caption(Form->Label11);
  ASSERT_FALSE(quiet.empty());

  Form->PassProgress().SetTiming(0, 0);
  OnceTheDialogShows([this](QProgressDialog&) { Uncover(); });
  Click(Form->BitBtn11);
  Poll.stop();
  ASSERT_TRUE(Seen);
  EXPECT_EQ(Caption(Form->Label11), quiet);
  EXPECT_EQ(Pixel(345, 300), clNavy);
  EXPECT_TRUE(Fake.Shown.empty());
}

// The square-root check of a large n: before, it tested every point on the window's thread
// without a dialog, and the window froze for seconds.
TEST_F(LongPassTest, TheSquareRootCheckShowsProgressAndItsCancelEndsThePassAsAbbrechenDoes) {
  Click(Form->BitBtn10);
  Type(Form->Edit1, "sqrt(x)");
  Type(Form->Edit4, "1000000");
  Click(Form->BitBtn12);  // takes the inputs over and computes the midpoints
  ASSERT_EQ(Caption(Form->Label12).rfind("= ", 0), 0u);
  const std::vector<std::string> lines = Captions();
  const double total = Form->Task.SumTotal;
  const QImage picture = Form->SurfaceImage().copy();

  OnceTheDialogShows([](QProgressDialog& dialog) { dialog.cancel(); });
  Click(Form->BitBtn11);
  Poll.stop();
  ASSERT_TRUE(Seen);
  EXPECT_TRUE(Fake.Shown.empty());
  EXPECT_EQ(Form->PassProgress().Dialog(), nullptr);
  // Nothing drawn, the picture, the total and the lines as they were; the kind is chosen.
  EXPECT_EQ(Form->SurfaceImage(), picture);
  EXPECT_EQ(Form->Task.SumTotal, total);
  EXPECT_EQ(Captions(), lines);
  EXPECT_EQ(Form->Task.SumKind, skLower);
}

TEST_F(LongPassTest, TheCheckClosesItsProgressBeforeTheLargeNWarning) {
  Type(Form->Edit1, "sqrt(x)");
  Type(Form->Edit4, "1000001");
  bool progressOpen = true;
  Fake.WhileOpen = [&] { progressOpen = Form->PassProgress().Dialog() != nullptr; };
  Fake.WarningAnswers = {false};  // no million bars for this test
  OnceTheDialogShows([](QProgressDialog&) {});
  Click(Form->BitBtn10);
  Poll.stop();
  EXPECT_TRUE(Seen);  // the check's progress
  ASSERT_EQ(Fake.Texts(TDialogKind::Warning).size(), 1u);
  EXPECT_FALSE(progressOpen);
}

// Whatever runs in the dialog's event loop may change the control words, as some libraries
// do; the pass's own thread computes heights and sums after each report, so it puts them back.
TEST_F(LongPassTest, ControlWordsChangedWhileTheDialogRunsChangeNoBit) {
  // Each change with a term whose heights it would alter: the C library's sines at 53 bits,
  // divisions rounded toward zero, the larger of two subnormal values, which the SSE unit
  // would take for equal zeros.
  const struct {
    std::uint16_t X87;
    std::uint32_t Sse;
    const char* Term;
    const char* What;
  } Changes[] = {
      {0x027F, 0x1F80, "sin(x)/3+x/7", "53-bit precision"},
      {0x0F7F, 0x1F80, "x/3+x/7", "x87 rounding toward zero"},
      {0x037F, 0x9FC0, "x*1e-310", "SSE flush to zero, denormals are zero"},
  };
  Enter(Form->Edit4, "200000");
  for (const auto& change : Changes) {
    Enter(Form->Edit1, change.Term);
    for (const std::int32_t threads : {1, 2}) {
      const std::string where = std::string(change.What) + ", threads " + std::to_string(threads);
      Form->DrawingPass().HeightThreads = threads;
      Form->PassProgress().SetTiming(1000000, 0);  // no dialog: the value undisturbed
      // The total is read before a queued repaint's pass starts another one.
      QTest::mouseClick(Form->BitBtn10, Qt::LeftButton);
      const double quietTotal = Form->Task.SumTotal;
      const std::string quiet = Caption(Form->Label10);
      Settle();
      ASSERT_FALSE(quiet.empty()) << where;

      Form->PassProgress().SetTiming(0, 0);
      int changed = 0;
      QTimer library;
      QObject::connect(&library, &QTimer::timeout, [&] {
        QProgressDialog* dialog = Form->PassProgress().Dialog();
        if (!dialog || !dialog->isVisible()) return;
        asm volatile("fnclex\n\tfldcw %0" : : "m"(change.X87));
        asm volatile("ldmxcsr %0" : : "m"(change.Sse));
        ++changed;
      });
      library.start(0);
      QTest::mouseClick(Form->BitBtn10, Qt::LeftButton);
      library.stop();
      const double total = Form->Task.SumTotal;
      EnsureFloatEnvironment();
      Settle();
      EXPECT_GT(changed, 0) << where;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(total), std::bit_cast<std::uint64_t>(quietTotal))
          << where << ": " << total << " vs " << quietTotal;
      EXPECT_EQ(Caption(Form->Label10), quiet) << where;
    }
  }
  EXPECT_TRUE(Fake.Shown.empty());
}

// A term so expensive that one chunk of heights takes a second: the dialog still shows at
// once and "Abbrechen" ends the pass within 100 ms. The window is narrow, so that the curve
// drawn after the cancel takes the term at 150 columns (a few milliseconds): the time
// measured is the cancel's.
TEST_F(LongPassTest, AnExpensiveTermIsCancelledWithin100Ms) {
  using TClock = std::chrono::steady_clock;
  constexpr int PlotWidth = 150;
  Form->resize(PlotWidth + 169, 665);
  Settle();
  Form->Edit1->setText(QString::fromStdString(
      ExpensiveTerm(std::chrono::nanoseconds(std::chrono::seconds(1)) / (2 * TParallelHeights::ChunkSize))));
  Enter(Form->Edit4, "1000000");
  TClock::time_point cancelled{};
  int shownAt = -1;
  OnceTheDialogShows([&](QProgressDialog& dialog) {
    shownAt = dialog.value();
    const auto buttons = dialog.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    buttons.front()->click();
    cancelled = TClock::now();
  });
  QTest::mouseClick(Form->BitBtn10, Qt::LeftButton);
  const TClock::time_point ended = TClock::now();
  Poll.stop();
  ASSERT_TRUE(Seen);
  EXPECT_EQ(shownAt, 0);  // before the first chunk was done
  EXPECT_LE(ended - cancelled, std::chrono::milliseconds(100));
  EXPECT_EQ(Form->PassProgress().Dialog(), nullptr);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"", "", "", ""}));
  int barPixels = 0;
  for (int y = 0; y < 665; ++y)
    for (int x = 0; x < PlotWidth; ++x) barPixels += Pixel(x, y) == clMaroon;
  EXPECT_EQ(barPixels, 0);
  Settle();
  EXPECT_TRUE(Fake.Shown.empty());
}

} // namespace
