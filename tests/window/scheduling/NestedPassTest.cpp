// Repaints and resizes that arrive while a pass waits in a dialog, in the real window: the
// waiting pass keeps its own values, and one redraw follows once it has finished. The rows
// are the regression cases of the state table in PassScheduler.h.

#include <functional>

#include "FormFixture.h"
#include "sums/DecimalComma.h"

namespace {

const TRecordedDialog TermMessage{TDialogKind::Message, "Streifenflaeche", "Fehler im Funktionsterm."};
const TRecordedDialog LeftMessage{TDialogKind::Error, "Fehler", "Fehler bei der Eingabe der linken Intervallgrenze a."};

class NestedPassTest : public FormTest {
protected:
  struct TCase {
    const char* Name;
    std::function<void()> Prepare;   // before: dialogs then are not checked
    std::function<void()> WhileOpen;  // what the platform asks for meanwhile
    std::function<void()> Act;        // the user's action that opens a dialog
    std::function<void()> Check;      // what the user sees afterwards
  };

  void Run(const TCase& row) {
    SCOPED_TRACE(row.Name);
    Start();
    if (row.Prepare) row.Prepare();
    Fake.Clear();
    Fake.WhileOpen = row.WhileOpen;
    row.Act();
    Fake.WhileOpen = nullptr;
    row.Check();
  }
};

TEST_F(NestedPassTest, RequestsWhileAPassWaitsInADialog) {
  std::string undisturbed;  // the lower sum of the sqrt term without any request in between
  const TCase Cases[] = {
      {"a repaint during the square-root warning keeps the waiting pass's value",
       [&] {
         Enter(Form->Edit1, "sqrt(x*x-x+0,24)");
         Fake.WarningAnswers = {true};
         Click(Form->BitBtn11);
         undisturbed = Caption(Form->Label11);
         ASSERT_FALSE(undisturbed.empty());
         Fake.WarningAnswers = {true};
       },
       [this] { Uncover(); },
       [this] { Click(Form->BitBtn11); },
       [&] {
         EXPECT_EQ(Fake.Shown.size(), 1u);
         EXPECT_EQ(Caption(Form->Label11), undisturbed);
       }},

      {"a repaint and a resize during the large-n warning keep the sum and redraw after it",
       [this] {
         Enter(Form->Edit4, "1000001");
         Fake.WarningAnswers = {true};
       },
       [this] {
         Uncover();
         Form->resize(900, 665);
       },
       [this] { Click(Form->BitBtn12); },
       [this] {
         ASSERT_EQ(Fake.Shown.size(), 1u);
         EXPECT_EQ(Fake.Shown[0].Kind, TDialogKind::Warning);
         // The midpoint sum of 4 - x^2 over [0; 2] comes close to 16/3.
         EXPECT_EQ(Caption(Form->Label12), "= 5,3333333333");
         // The redraw that was asked for ran afterwards, at the new size.
         EXPECT_EQ(Form->Shape1->width(), 731);
         EXPECT_EQ(Form->SurfaceImage().width(), 900);
       }},

      {"a take-over message cannot start the take-over again",
       [this] {
         Type(Form->Edit2, "1.5");
         Type(Form->Edit3, "3");
       },
       [this] { Uncover(); },
       [this] { Click(Form->BitBtn10); },
       [this] {
         EXPECT_EQ(Fake.Shown, (std::vector<TRecordedDialog>{{TDialogKind::Error, "Fehler", PointAsCommaText}}));
         EXPECT_EQ(Form->Task.IntervalA, 0.0);
         EXPECT_EQ(Form->Task.IntervalB, 3.0);
         EXPECT_FALSE(Form->Task.InputsChanged);
         EXPECT_TRUE(Form->Task.RedrawOnEnter);
         EXPECT_FALSE(Caption(Form->Label10).empty());
       }},

      {"a repaint during an Enter message runs after it",
       [this] { Type(Form->Edit3, "5"); },
       [this] { Uncover(); },
       [this] { Enter(Form->Edit2, "x"); },
       [this] {
         // The deferred repaint took the pending fields over once, after the message was closed.
         EXPECT_EQ(Fake.Shown, (std::vector<TRecordedDialog>{LeftMessage, LeftMessage}));
         EXPECT_EQ(Form->Task.IntervalB, 5.0);
         EXPECT_FALSE(Form->Task.InputsChanged);
       }},

      {"a repaint while the term message of a compute pass is open does not show it again",
       [this] { Enter(Form->Edit1, "sin("); },
       // Stops after a few rounds, so that a message shown by every repaint fails instead of
       // repeating without end.
       [this] {
         if (Fake.Shown.size() < 5) Uncover();
       },
       [this] { Click(Form->BitBtn12); },
       [this] {
         EXPECT_EQ(Fake.Shown, std::vector<TRecordedDialog>{TermMessage});
         EXPECT_EQ(Caption(Form->Label12), "= 0");
         Uncover();
         Uncover();
         EXPECT_EQ(Fake.Shown.size(), 1u);
       }},

      // Regression: a redraw asked for while a pass waited in a dialog was dropped when the
      // pass then ended by an error.
      {"a resize during a pass that then fails is drawn after the error report",
       [this] {
         // The first root warns at x = 0; the second then divides by zero there.
         Enter(Form->Edit1, "sqrt(x-1)+sqrt(1/x)");
         Fake.WarningAnswers = {true};
       },
       [this] {
         if (Fake.Shown.size() == 1) Form->resize(900, 665);
       },
       [this] { Click(Form->BitBtn10); },
       [this] {
         ASSERT_EQ(Fake.Shown.size(), 2u);
         EXPECT_EQ(Fake.Shown[0].Kind, TDialogKind::Warning);
         EXPECT_EQ(Fake.Shown[1],
                   (TRecordedDialog{TDialogKind::GeneralError, "Streifenflaeche", "Gleitkommadivision durch Null."}));
         EXPECT_EQ(Caption(Form->Label10), "");
         EXPECT_EQ(Form->SurfaceImage().width(), 900);
         // The redraw drew the plot at the new size: the frame's right column moved along.
         EXPECT_EQ(Pixel(730, 300), clBlack);
         EXPECT_EQ(Pixel(731, 300), FormColorOf());
       }},
  };
  for (const auto& row : Cases) Run(row);
}

} // namespace
