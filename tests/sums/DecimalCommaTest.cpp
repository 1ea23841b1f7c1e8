#include "sums/DecimalComma.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/NumberText.h"
#include "support/FakeDialogs.h"

namespace {

const char* const PointMessage = "Fehler bei der Eingabe: Als Kommazeichen wurde ein Punkt verwendet.";

TEST(CommaToPointTest, EveryCommaBecomesAPointAndNothingElseChanges) {
  const struct {
    const char* Text;
    const char* Expected;
  } Cases[] = {
      {"2,5", "2.5"},
      {"0,5*x^2", "0.5*x^2"},
      {"", ""},
      {"1,2,3", "1.2.3"},          // no check that a number results
      {" , ", " . "},              // blanks stay
      {"sqrt(x*x-x+0,24)", "sqrt(x*x-x+0.24)"},
      {"4-x^2", "4-x^2"},
  };
  TFakeDialogs dialogs;
  for (const auto& c : Cases) EXPECT_EQ(CommaToPoint(c.Text, dialogs), c.Expected) << c.Text;
  // One recorder serves all the texts, so a dialog from any of them fails here.
  EXPECT_TRUE(dialogs.Shown.empty());
}

TEST(CommaToPointTest, APointIsReportedOnceAndGivesZero) {
  for (const char* text : {"1.5", "1,5.2", ".", "x.", "1..2"}) {
    // A fresh recorder per text, so that "1..2" with its two points must still give exactly one
    // dialog.
    TFakeDialogs dialogs;
    EXPECT_EQ(CommaToPoint(text, dialogs), "0") << text;
    const std::vector<TRecordedDialog> expected = {{TDialogKind::Error, "Fehler", PointMessage}};
    EXPECT_EQ(dialogs.Shown, expected) << text;
  }
}

// There is no default for the dialogs: a report where a test expects none fails that test
// instead of being answered silently.
TEST(CommaToPointTest, AReportThatNoTestAwaitsFailsTheTest) {
  TUnexpectedDialogs none;
  std::string converted;
  // The macro absorbs the expected failure; the assignment inside it still runs, so the result can
  // be checked afterwards.
  EXPECT_NONFATAL_FAILURE(converted = CommaToPoint("1.5", none), "unexpected error dialog: Fehler bei der Eingabe");
  EXPECT_EQ(converted, "0");
}

TEST(CommaToPointTest, BoundTextsAsTheUserTypesThem) {
  // A lone comma, with or without blanks, is the bound 0.
  const struct {
    const char* Text;
    double Expected;
  } Cases[] = {
      {",", 0}, {" , ", 0}, {"1,5", 1.5}, {"-,5", -0.5}, {" 2 ", 2}, {"1e2", 100}, {"2,5e-1", 0.25},
  };
  TUnexpectedDialogs none;
  for (const auto& c : Cases) EXPECT_EQ(StrToFloat(CommaToPoint(c.Text, none)), c.Expected) << c.Text;
  double value = 9;
  // "2,5,1" becomes "2.5.1" without a report; only the number parser refuses it.
  EXPECT_FALSE(TryStrToFloat(CommaToPoint("2,5,1", none), value));
}

TEST(PointToCommaTest, EveryPointBecomesAComma) {
  const struct {
    const char* Text;
    const char* Expected;
  } Cases[] = {
      {"3.25", "3,25"},
      {"-1.3333333333", "-1,3333333333"},
      {"5", "5"},
      {"1.5E20", "1,5E20"},
      {"", ""},
  };
  for (const auto& c : Cases) EXPECT_EQ(PointToComma(c.Text), c.Expected) << c.Text;
}

} // namespace
