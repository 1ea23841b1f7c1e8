// "Abspielen" beside the slider of "Konvergenz": n runs through the slider's steps with the
// main window drawing each, at a pace that depends on n alone, and stops at the end, on a
// click and on Esc.

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "FormFixture.h"
#include "window/convergence/PartCountSlider.h"
#include "window/convergence/ConvergenceEntry.h"
#include "window/convergence/ConvergenceWindow.h"
#include "window/convergence/PartCountPlayer.h"

namespace {

class PartCountPlayerTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    Form->RunHandler([this] { Extras.Convergence->Show(); });
    Settle();
    Window = Extras.Convergence->Window();
    ASSERT_NE(Window, nullptr);
    Player = Extras.Convergence->Player();
    ASSERT_NE(Player, nullptr);
  }

  // Waits until the play has ended by itself, or the time is up.
  void WaitWhilePlaying(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (Player->Playing() && timer.elapsed() < milliseconds) QTest::qWait(2);
    Settle();
  }

  TConvergenceWindow* Window = nullptr;
  TPartCountPlayer* Player = nullptr;
};

TEST_F(PartCountPlayerTest, ThePaceIsSlowForTheFirstNAndQuickerLater) {
  const struct {
    std::int64_t N;
    int Milliseconds;
  } Cases[] = {{2, 700}, {9, 700}, {10, 250}, {99, 250}, {100, 80}, {5000, 80}};
  for (const auto& step : Cases) EXPECT_EQ(PlayStepMilliseconds(step.N), step.Milliseconds) << step.N;
}

// The button sits beside the slider; played from n = 95, the main window draws every n up to
// the slider's end, where the play stops by itself.
TEST_F(PartCountPlayerTest, PlayingRunsTheMainWindowThroughEveryStepToTheEnd) {
  EXPECT_EQ(Player->Button().text(), "Abspielen");
  EXPECT_EQ(Player->Button().parentWidget(), Window);
  EXPECT_LT(std::abs(Player->Button().geometry().center().y() - Window->PartCountSlider->geometry().center().y()), 12);
  EXPECT_GT(Player->Button().x(), Window->SliderValue->x());

  Click(Form->BitBtn11);  // the lower sum, which the slider repeats
  Window->PartCountSlider->setValue(SliderPosition(95));
  Settle();
  std::vector<std::string> seen;
  std::vector<std::int64_t> paced;
  Player->Pace = [&](std::int64_t n) {
    paced.push_back(n);
    seen.push_back(Form->Edit4->text().toStdString());
    return 1;
  };
  QTest::mouseClick(&Player->Button(), Qt::LeftButton);
  EXPECT_TRUE(Player->Playing());
  EXPECT_EQ(Player->Button().text(), "Anhalten");
  WaitWhilePlaying(20000);
  EXPECT_FALSE(Player->Playing());
  EXPECT_EQ(Player->Button().text(), "Abspielen");
  EXPECT_EQ(Window->PartCountSlider->value(), SliderLastPosition);
  EXPECT_EQ(Form->Edit4->text(), "10000");
  EXPECT_EQ(Form->Task.SumKind, skLower);
  EXPECT_EQ(Caption(Form->Label11).rfind("= 5,33", 0), 0u) << Caption(Form->Label11);
  // Every step from 95 on, each asked its pace with the main window already showing its n.
  ASSERT_GE(paced.size(), 3u);
  EXPECT_EQ(paced[0], 95);
  EXPECT_EQ(paced[1], 96);
  for (std::size_t i = 1; i < paced.size(); ++i) {
    EXPECT_EQ(SliderPosition(paced[i]), SliderPosition(paced[i - 1]) + 1) << i;
    EXPECT_EQ(seen[i], std::to_string(paced[i]));
  }
  EXPECT_EQ(paced.size(), static_cast<std::size_t>(SliderLastPosition - SliderPosition(95)));
  EXPECT_TRUE(Fake.Shown.empty());

  // From the end, a new play starts at the smallest n.
  Player->Pace = [](std::int64_t) { return 100000; };
  Player->Play();
  Settle();
  EXPECT_EQ(Form->Edit4->text(), "2");
  Player->Stop();
}

// Esc, and a click anywhere into the two windows, stop the play where it is; the click does
// nothing else.
TEST_F(PartCountPlayerTest, EscAndAClickStopThePlay) {
  Player->Pace = [](std::int64_t) { return 5; };
  Player->Play();
  // A few steps, however slowly a loaded machine (or a sanitizer) runs them.
  QElapsedTimer timer;
  timer.start();
  while (Form->Edit4->text().toInt() <= 4 && timer.elapsed() < 20000) QTest::qWait(5);
  ASSERT_TRUE(Player->Playing());
  QTest::keyClick(Window->PartCountSlider, Qt::Key_Escape);
  EXPECT_FALSE(Player->Playing());
  const QString stoppedAt = Form->Edit4->text();
  QTest::qWait(60);
  EXPECT_EQ(Form->Edit4->text(), stoppedAt);
  EXPECT_GT(stoppedAt.toInt(), 4);

  Player->Play();
  QTest::qWait(60);
  ASSERT_TRUE(Player->Playing());
  const std::int32_t kind = Form->Task.SumKind;
  QTest::mouseClick(Form->BitBtn13, Qt::LeftButton);  // "Zufallsstellen" in the main window
  EXPECT_FALSE(Player->Playing());
  EXPECT_EQ(Form->Task.SumKind, kind);  // the click did not press the button
  const QString clickedAt = Form->Edit4->text();
  QTest::qWait(60);
  EXPECT_EQ(Form->Edit4->text(), clickedAt);

  // A click on the button while playing stops it too, and does not start it again.
  Player->Play();
  QTest::qWait(30);
  QTest::mouseClick(&Player->Button(), Qt::LeftButton);
  Settle();
  EXPECT_FALSE(Player->Playing());
  EXPECT_EQ(Player->Button().text(), "Abspielen");
}

} // namespace
