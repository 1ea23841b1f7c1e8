// The random bars after a random-points sum: redraws show the points the compute pass drew, so
// that a view changed and changed back shows the same bars beside the same value, while the
// generator moves on as it always did and later sums keep their values.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlotFixture.h"
#include "plot/ResultText.h"
#include "window/canvas/ImageCanvas.h"

namespace {

using TViewOp = void (*)(TViewState&);

struct TTask {
  const char* Term;
  double A, B;
  std::int64_t N;
};

// A pass on an image canvas of the design size, whose plot area a test may resize.
struct TStage {
  explicit TStage(const TTask& task) : Canvas(834, 665), Setup(Canvas) {
    Setup.Task4(task.Term, task.A, task.B, task.N);
  }
  QImage Picture() const { return Canvas.Image().copy(); }
  void Resize(int width, int height) {
    Setup.Target.Width = width;
    Setup.Target.Height = height;
  }

  TImageCanvas Canvas;
  TPlotSetup Setup;
};

// What the redraw draws without any compute pass before it: fresh random points, the way every
// redraw drew them before the compute pass's points were kept.
QImage FreshRedraw(const TStage& like, std::uint32_t seed) {
  const TTaskState& task = like.Setup.Task;
  TStage fresh({task.Term.c_str(), task.IntervalA, task.IntervalB, task.PartCount});
  fresh.Setup.View = like.Setup.View;
  fresh.Resize(like.Setup.Target.Width, like.Setup.Target.Height);
  fresh.Setup.Random.Seed = seed;
  fresh.Setup.Task.SumKind = skRandom;
  fresh.Setup.Redraw();
  return fresh.Picture();
}

// Tasks whose random points show: a point elsewhere in its subinterval moves the bar's top
// by more than the curve drawn over it covers.
const TTask Tasks[] = {
    {"4-x^2", 0, 2, 4},              // the start task: one bar per subinterval
    {"5*sin(200*x)", 0, 2, 2000},    // many subintervals per column: each bar is the last one's
    {"x^3-x", -2, 3, 50},            // bars on both sides of the axis
    {"x", 3, -1, 7},                 // a > b: the bars run leftwards
};

TEST(RandomReplayTest, AViewChangedAndChangedBackShowsTheComputePassesBars) {
  const struct {
    const char* Name;
    std::function<void(TStage&)> Change, Back;
  } Changes[] = {
      {"repaint", [](TStage&) {}, [](TStage&) {}},
      {"pan", [](TStage& s) { PanLeft(s.Setup.View); }, [](TStage& s) { PanRight(s.Setup.View); }},
      {"pan down", [](TStage& s) { PanDown(s.Setup.View); }, [](TStage& s) { PanUp(s.Setup.View); }},
      {"zoom in, then the reset button", [](TStage& s) { StretchX(s.Setup.View); StretchX(s.Setup.View); },
       [](TStage& s) { ResetView(s.Setup.View); }},
      {"zoom out and in", [](TStage& s) { SqueezeX(s.Setup.View); SqueezeY(s.Setup.View); },
       [](TStage& s) { StretchX(s.Setup.View); StretchY(s.Setup.View); }},
      {"resize", [](TStage& s) { s.Resize(480, 390); }, [](TStage& s) { s.Resize(665, 665); }},
  };
  for (const TTask& task : Tasks)
    for (const auto& change : Changes) {
      SCOPED_TRACE(std::string(task.Term) + ", n = " + std::to_string(task.N) + ", " + change.Name);
      TStage stage(task);
      stage.Setup.Sum(skRandom);
      const QImage computed = stage.Picture();
      change.Change(stage);
      const std::uint32_t seed = stage.Setup.Random.Seed;
      stage.Setup.Redraw();
      // The changed view shows bars at the compute pass's points, not at fresh ones.
      EXPECT_NE(stage.Picture(), FreshRedraw(stage, seed));
      change.Back(stage);
      stage.Setup.Redraw();
      EXPECT_EQ(stage.Picture(), computed);
    }
}

// The random sum written out: the generator's k-th value r puts the point of subinterval k at
// r * (x_k - x_(k-1)) + x_(k-1); the heights of 4 - x^2 there add up in 80 bits.
std::string LiteralStartTaskSum(std::uint32_t seed) {
  long double total = 0;
  double left = 0;
  for (int k = 1; k <= 4; ++k) {
    const double right = static_cast<double>(left + 2.0L / 4);
    seed = seed * 134775813u + 1u;
    const long double r = static_cast<long double>(seed) / 4294967296.0L;
    const long double x = static_cast<double>(r * (static_cast<long double>(right) - left) + left);
    total = static_cast<double>(total + static_cast<double>(4 - x * x));
    left = right;
  }
  return SumResultText(2.0L * static_cast<double>(total) / 4);
}

std::uint32_t SeedAfter(std::uint64_t draws) {
  std::uint32_t seed = 0;
  for (std::uint64_t i = 0; i < draws; ++i) seed = seed * 134775813u + 1u;
  return seed;
}

// Each redraw of the start task draws four bars and so four values, as before; the replayed
// bars take theirs from a copy. The second sum then stands where the literal sequence puts it.
TEST(RandomReplayTest, TheGeneratorMovesOnAsBeforeAndTheNextSumKeepsItsValue) {
  TStage stage(Tasks[0]);
  stage.Setup.Sum(skRandom);
  EXPECT_EQ(stage.Setup.Target.Lines[skRandom], "= 5,5617665313");
  EXPECT_EQ(stage.Setup.Target.Lines[skRandom], LiteralStartTaskSum(0));
  const TViewOp Redraws[] = {PanLeft, PanRight, StretchX, SqueezeX, StretchY, SqueezeY};
  std::uint64_t draws = 4;
  for (TViewOp op : Redraws) {
    op(stage.Setup.View);
    stage.Setup.Redraw();
    draws += 4;
    EXPECT_EQ(stage.Setup.Random.Seed, SeedAfter(draws));
  }
  stage.Setup.Sum(skRandom);
  EXPECT_EQ(stage.Setup.Target.Lines[skRandom], LiteralStartTaskSum(SeedAfter(draws)));
  EXPECT_EQ(stage.Setup.Random.Seed, SeedAfter(draws + 4));
  // Without redraws in between, the second sum is the next four values.
  TStage twice(Tasks[0]);
  twice.Setup.Sum(skRandom);
  twice.Setup.Sum(skRandom);
  EXPECT_EQ(twice.Setup.Target.Lines[skRandom], "= 5,719725714");
}

// Which redraws replay: only those of the task of the latest random compute pass, while no
// sum of another kind and no take-over of the inputs came after it.
TEST(RandomReplayTest, OnlyRedrawsAfterARandomSumOfTheSameTaskReplayIt) {
  const auto cancelledRandomSum = [](TStage& s) {
    s.Setup.Plotter.PreCheck = [] { return false; };  // "Abbrechen" in the square-root check
    s.Setup.Sum(skRandom);
    s.Setup.Plotter.PreCheck = nullptr;
  };
  const struct {
    const char* Name;
    std::function<void(TStage&)> After;
    bool Replays;
  } Cases[] = {
      {"a random sum cancelled by the check keeps the previous picture and its points", cancelledRandomSum, true},
      {"a sum of another kind, then a cancelled random sum",
       [&](TStage& s) {
         s.Setup.Sum(skUpper);
         cancelledRandomSum(s);
       },
       false},
      {"another n", [](TStage& s) { s.Setup.Task.PartCount = 5; }, false},
      {"another term", [](TStage& s) { s.Setup.Task.Term = "4-x^2+0"; }, false},
      {"edited inputs taken over by the pass",
       [](TStage& s) {
         s.Setup.Plotter.TakeOverInputs = [] {};  // the same values again: the result lines are emptied
         s.Setup.Task.InputsChanged = true;
       },
       false},
      {"an input taken over by Enter, then a cancelled random sum",
       [&](TStage& s) {
         s.Setup.Task.SumKind = skNone;
         s.Setup.Redraw();
         cancelledRandomSum(s);
       },
       false},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    TStage stage(Tasks[0]);
    stage.Setup.Sum(skRandom);
    const QImage computed = stage.Picture();
    c.After(stage);
    const std::uint32_t seed = stage.Setup.Random.Seed;
    stage.Setup.Redraw();
    if (c.Replays) {
      EXPECT_EQ(stage.Picture(), computed);
    } else {
      EXPECT_EQ(stage.Picture(), FreshRedraw(stage, seed));
      EXPECT_NE(stage.Picture(), computed);
    }
  }
}

} // namespace
