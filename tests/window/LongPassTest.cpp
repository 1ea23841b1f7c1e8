// A long compute pass in the window: its progress dialog, cancelled by the user, and repaint
// requests that arrive while the dialog lets the event loop run.

#include <QPushButton>
#include <QTimer>

#include <functional>

#include "FormFixture.h"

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

} // namespace
