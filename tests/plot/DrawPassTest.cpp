// The drawing pass as a whole: the order of its stages, its hooks, the term handed to the
// component, and errors. When a pass may run is the window's scheduler's concern.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PlotFixture.h"
#include "RecordingCanvas.h"
#include "platform/FloatFault.h"

namespace {

constexpr const char* TermErrorText = "Fehler im Funktionsterm.";

class DrawPassTest : public ::testing::Test {
protected:
  long Count(const std::string& call) const { return std::count(Canvas.Calls.begin(), Canvas.Calls.end(), call); }
  long Passes() const { return Count("FrameRect(0,0,665,665)"); }

  TRecordingCanvas Canvas;
  TPlotSetup Setup{Canvas};
};

TEST_F(DrawPassTest, UpperSumOfTheStartTaskDrawsItsStagesInOrder) {
  Setup.Sum(skUpper);
  const std::vector<std::string> Opening = {
      // stage 4: clear and pen width
      "BrushColor(ffffff)", "FillRect(0,0,665,665)", "PenWidth(1)",
      // stage 5: four maroon bars with gray separators up to their tops
      "BrushColor(800000)", "PenColor(808080)",
      "FillRect(330,330,361,82)", "MoveTo(330,330)", "LineTo(330,81)", "MoveTo(361,330)", "LineTo(361,81)",
      "FillRect(361,330,392,98)", "MoveTo(361,330)", "LineTo(361,97)", "MoveTo(392,330)", "LineTo(392,97)",
      "FillRect(392,330,423,144)", "MoveTo(392,330)", "LineTo(392,143)", "MoveTo(423,330)", "LineTo(423,143)",
      "FillRect(423,330,454,222)", "MoveTo(423,330)", "LineTo(423,221)", "MoveTo(454,330)", "LineTo(454,221)",
      // stage 6 begins
      "BrushColor(ffffff)", "PenColor(000000)", "MoveTo(2,330)", "LineTo(663,330)",
  };
  ASSERT_GE(Canvas.Calls.size(), Opening.size());
  EXPECT_EQ(std::vector<std::string>(Canvas.Calls.begin(), Canvas.Calls.begin() + Opening.size()), Opening);

  const std::vector<std::string> Closing = {"BrushColor(000000)", "FrameRect(0,0,665,665)", "BrushColor(f0f0f0)",
                                            "FillRect(665,0,834,665)"};
  EXPECT_EQ(std::vector<std::string>(Canvas.Calls.end() - Closing.size(), Canvas.Calls.end()), Closing);
  // The curve (stage 7) lies between the axes and the frame, in a pen 3 pixels wide.
  const auto curve = Canvas.Between("PenWidth(3)", "BrushColor(000000)");
  ASSERT_FALSE(curve.empty());
  EXPECT_EQ(curve.front(), "MoveTo(2,1817)");  // x = -6 + 44/62 lies far below the plot
  EXPECT_EQ(Count("PenWidth(3)"), 1);

  // What the pass leaves behind.
  EXPECT_EQ(Canvas.PenWidth, 3);
  EXPECT_EQ(Canvas.PenColor, clBlack);
  EXPECT_EQ(Canvas.BrushColor, ButtonFace);
  EXPECT_EQ(Canvas.FontSize, 8);
  EXPECT_FALSE(Canvas.FontBold);
  EXPECT_EQ(Setup.Task.SumTotal, 12.5);
  EXPECT_EQ(Setup.Task.SamplesPerPart, 5);
  EXPECT_EQ(Setup.View.XPixPerUnit, 62);
  EXPECT_EQ(Setup.View.YPixPerUnit, 62);
  EXPECT_EQ(Setup.Engine.Formula(), "4-x^2");
  EXPECT_EQ(Setup.Target.Writes, std::vector<std::string>{"= 6,25"});
  EXPECT_TRUE(Setup.Dialogs.Shown.empty());
}

TEST_F(DrawPassTest, HooksRunBeforeAnythingIsDrawnAndThePreCheckOnlyInComputePasses) {
  int takeOvers = 0;
  std::vector<int> samplesSeenByPreCheck;
  Setup.Plotter.TakeOverInputs = [&] {
    ++takeOvers;
    Canvas.Note("TakeOver");
    Setup.Task.PartCount = 50;  // the n field held 50
  };
  Setup.Plotter.PreCheck = [&] {
    Canvas.Note("PreCheck");
    samplesSeenByPreCheck.push_back(Setup.Task.SamplesPerPart);
    Setup.Engine.SetFormula("x+1");  // the check leaves the argument it tested in the component
    return true;
  };
  Setup.Task.InputsChanged = true;
  Setup.Task.RedrawOnEnter = false;
  Setup.Sum(skLower);
  ASSERT_GE(Canvas.Calls.size(), 3u);
  EXPECT_EQ(Canvas.Calls[0], "#TakeOver");
  EXPECT_EQ(Canvas.Calls[1], "#PreCheck");
  EXPECT_EQ(Canvas.Calls[2], "BrushColor(ffffff)");
  EXPECT_EQ(samplesSeenByPreCheck, std::vector<int>{3});  // stage 2 follows the new n
  EXPECT_FALSE(Setup.Task.InputsChanged);
  EXPECT_TRUE(Setup.Task.RedrawOnEnter);
  EXPECT_EQ(Setup.Engine.Formula(), "4-x^2");
  EXPECT_EQ(Canvas.Starting("FillRect(").size(), 1u + 50u + 1u);  // clear, 50 bars, margin

  // Nothing pending: no take-over; a redraw pass runs no pre-check.
  Canvas.Calls.clear();
  Setup.Redraw();
  EXPECT_EQ(takeOvers, 1);
  EXPECT_EQ(samplesSeenByPreCheck.size(), 1u);
  EXPECT_EQ(Canvas.Calls.front(), "BrushColor(ffffff)");
}

TEST_F(DrawPassTest, AFailedPreCheckKeepsThePictureTheTotalAndTheResultLines) {
  Setup.Sum(skUpper);
  Canvas.Calls.clear();
  Setup.Plotter.PreCheck = [] { return false; };
  Setup.Task.PartCount = 50;
  Setup.Sum(skLower);
  EXPECT_TRUE(Canvas.Calls.empty());
  EXPECT_EQ(Setup.Task.SumTotal, 12.5);
  EXPECT_EQ(Setup.Target.Writes, std::vector<std::string>{"= 6,25"});
  EXPECT_EQ(Setup.Task.SamplesPerPart, 3);  // stage 2 ran before the check
}

TEST_F(DrawPassTest, AnErrorOfThePreCheckReachesTheCaller) {
  Setup.Plotter.PreCheck = []() -> bool { RaiseFault(TFaultKind::InvalidOp); };
  Setup.Task.SumKind = skUpper;
  try {
    Setup.Plotter.DrawPlot(true);
    ADD_FAILURE() << "the error was swallowed";
  } catch (const EEvalError& error) {
    EXPECT_STREQ(error.what(), "Ungültige Gleitkommaoperation");
  }
  EXPECT_TRUE(Canvas.Calls.empty());
  Setup.Redraw();
  EXPECT_EQ(Passes(), 1);
}

TEST_F(DrawPassTest, ARefusedTermIsReportedByComputePassesOnly) {
  Setup.Task.Term = "4-x^";
  Setup.Redraw();
  EXPECT_TRUE(Setup.Dialogs.Shown.empty());
  Setup.Sum(skUpper);
  ASSERT_EQ(Setup.Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Setup.Dialogs.Shown[0], (TRecordedDialog{TDialogKind::Message, ApplicationTitle, TermErrorText}));
  // No curve; the bars of an undefined term have height 0.
  EXPECT_TRUE(Canvas.Between("PenWidth(3)", "BrushColor(000000)").empty());
  EXPECT_EQ(Canvas.Starting("FillRect(330,330,361,330)").size(), 1u);
  EXPECT_EQ(Setup.Target.Lines[skUpper], "= 0");
}

TEST_F(DrawPassTest, AnEditWithoutEnterIsTakenOverAndDrawnInTheKindShownBefore) {
  Setup.Sum(skUpper);
  Setup.Plotter.TakeOverInputs = [&] { Setup.Task.PartCount = 8; };
  Setup.Task.InputsChanged = true;
  Canvas.Calls.clear();
  Setup.Redraw();
  EXPECT_EQ(Canvas.Between("BrushColor(800000)", "BrushColor(ffffff)").size(), 1u + 8u * 5u);
  EXPECT_EQ(Setup.Target.Writes, std::vector<std::string>{"= 6,25"});  // no new value
}

// A library that leaves the x87 unit at double precision (or anything else) must not change
// a pass: the pass puts the control word right before it evaluates anything. The term keeps
// x * 10^-17 next to 1 only at the 64-bit significand; at 53 bits every height would be 0.
TEST(DrawPassFloatEnvironment, APassAfterAChangedControlWordGivesTodaysValue) {
  auto upperSum = [](std::uint16_t controlWord) {
    TRecordingCanvas canvas;
    TPlotSetup setup{canvas};
    setup.Task4("((1+x*1e-17)-1)*1e17", 0, 2, 4);
    asm volatile("fnclex\n\tfldcw %0" : : "m"(controlWord));
    setup.Sum(skUpper);
    std::uint16_t after = 0;
    asm volatile("fnstcw %0" : "=m"(after));
    EXPECT_EQ(after, 0x037F);
    return std::make_pair(setup.Task.SumTotal, setup.Target.Lines[skUpper]);
  };
  const auto today = upperSum(0x037F);
  EXPECT_GT(today.first, 4.9);  // about 0.5 + 1 + 1.5 + 2
  for (std::uint16_t corrupted : {0x027F, 0x007F, 0x0F7F, 0x0372}) {
    const auto value = upperSum(corrupted);
    EXPECT_EQ(value.first, today.first) << std::hex << corrupted;
    EXPECT_EQ(value.second, today.second) << std::hex << corrupted;
  }
}

}  // namespace
