// The four input fields: Enter, pending edits taken over by the next pass, the messages.

#include "FormFixture.h"
#include "sums/DecimalComma.h"

namespace {

using InputFieldTest = FormTest;

const TRecordedDialog PointMessage{TDialogKind::Error, "Fehler", PointAsCommaText};
const TRecordedDialog TermMessage{TDialogKind::Message, "Streifenflaeche", "Fehler im Funktionsterm."};
const TRecordedDialog LeftMessage{TDialogKind::Error, "Fehler", "Fehler bei der Eingabe der linken Intervallgrenze a."};
const TRecordedDialog RightMessage{TDialogKind::Error, "Fehler", "Fehler bei der Eingabe der rechten Intervallgrenze b."};
const TRecordedDialog CountMessage{TDialogKind::Error, "Fehler", "Fehler bei der Eingabe der Zerlegungsanzahl n."};
const TRecordedDialog IllogicalMessage{TDialogKind::Error, "Fehler", "Unlogische Eingabe für die Zerlegungsanzahl n."};

enum TField { fTerm, fA, fB, fN };

// One Enter in one field. Each case starts from a fresh window after "Obersumme": a
// taken-over field empties the lines and resets the sum kind; a refused one leaves lines,
// kind and values as they were.
struct TEnterCase {
  TField Field;
  const char* Text;
  std::vector<TRecordedDialog> Dialogs;
  bool TakenOver;
  std::string Term;
  double A, B;
  std::int64_t N;
};

class EnterTest : public FormTest {
protected:
  void Check(const std::vector<TEnterCase>& cases) {
    for (const auto& row : cases) {
      SCOPED_TRACE(row.Text);
      Start();
      Click(Form->BitBtn10);
      ASSERT_EQ(Caption(Form->Label10), "= 6,25");
      QLineEdit* fields[] = {Form->Edit1, Form->Edit2, Form->Edit3, Form->Edit4};
      QLineEdit* field = fields[row.Field];
      Enter(field, QString::fromUtf8(row.Text));

      EXPECT_EQ(Fake.Shown, row.Dialogs);
      EXPECT_EQ(field->text().toStdString(), row.Text);  // the program never writes into a field
      EXPECT_EQ(Form->Task.Term, row.Term);
      EXPECT_EQ(Form->Task.IntervalA, row.A);
      EXPECT_EQ(Form->Task.IntervalB, row.B);
      EXPECT_EQ(Form->Task.PartCount, row.N);
      if (row.TakenOver) {
        EXPECT_EQ(Captions(), (std::vector<std::string>{"", "", "", ""}));
        EXPECT_EQ(Form->Task.SumKind, skNone);
        EXPECT_EQ(Pixel(345, 320), clWhite);  // no bars
        EXPECT_FALSE(Form->Task.InputsChanged);
      } else {
        EXPECT_EQ(Captions(), (std::vector<std::string>{"= 6,25", "", "", ""}));
        EXPECT_EQ(Form->Task.SumKind, skUpper);
      }
    }
  }
};

TEST_F(EnterTest, TermField) {
  Check({
      {fTerm, "x^2", {}, true, "x^2", 0, 2, 4},
      {fTerm, "0,5*x^2", {}, true, "0.5*x^2", 0, 2, 4},
      {fTerm, "4-x^2", {}, false, "4-x^2", 0, 2, 4},  // unchanged term: nothing happens
      {fTerm, "4-x^", {TermMessage}, true, "4-x^", 0, 2, 4},  // refused by the parser, kept all the same
      // The handler reports the point once; the pass it starts does not take the field over
      // a second time (it used to report the point twice for one key press).
      {fTerm, "1.5*x", {PointMessage}, true, "0", 0, 2, 4},
  });
}

TEST_F(EnterTest, BoundFields) {
  Check({
      {fA, "1,5", {}, true, "4-x^2", 1.5, 2, 4},
      {fA, "1.5", {PointMessage}, true, "4-x^2", 0, 2, 4},  // one message for one key press
      {fA, ",", {}, true, "4-x^2", 0, 2, 4},
      {fA, " , ", {}, true, "4-x^2", 0, 2, 4},
      {fA, "1e2", {}, true, "4-x^2", 100, 2, 4},
      {fA, " 2 ", {}, true, "4-x^2", 2, 2, 4},
      {fA, "3", {}, true, "4-x^2", 3, 2, 4},  // a > b is accepted
      {fA, "0", {}, true, "4-x^2", 0, 2, 4},  // the current value still redraws
      {fA, "2,5,1", {LeftMessage}, false, "4-x^2", 0, 2, 4},
      {fA, "1e999", {LeftMessage}, false, "4-x^2", 0, 2, 4},
      {fB, "-1,25", {}, true, "4-x^2", 0, -1.25, 4},
      {fB, "zwei", {RightMessage}, false, "4-x^2", 0, 2, 4},
  });
}

TEST_F(EnterTest, CountField) {
  Check({
      {fN, "2", {}, true, "4-x^2", 0, 2, 2},
      {fN, " 7", {}, true, "4-x^2", 0, 2, 7},
      {fN, "$10", {}, true, "4-x^2", 0, 2, 16},
      {fN, "0x1F", {}, true, "4-x^2", 0, 2, 31},
      {fN, "1", {IllogicalMessage}, false, "4-x^2", 0, 2, 4},
      {fN, "0", {IllogicalMessage}, false, "4-x^2", 0, 2, 4},
      {fN, "-3", {IllogicalMessage}, false, "4-x^2", 0, 2, 4},
      {fN, "4 ", {CountMessage}, false, "4-x^2", 0, 2, 4},
      {fN, "2,5", {CountMessage}, false, "4-x^2", 0, 2, 4},
      {fN, "2.5", {CountMessage}, false, "4-x^2", 0, 2, 4},
      {fN, "vier", {CountMessage}, false, "4-x^2", 0, 2, 4},
      {fN, "2147483648", {CountMessage}, false, "4-x^2", 0, 2, 4},
  });
}

TEST_F(InputFieldTest, IndexLabelsShowTheCountAsTyped) {
  Enter(Form->Edit4, " 7");
  for (const QLabel* index : {Form->Label14, Form->Label15, Form->Label16, Form->Label17})
    EXPECT_EQ(index->text(), " 7");
  Enter(Form->Edit4, "1000");
  EXPECT_EQ(Form->Label17->text(), "1000");
  const int left = Form->Label14->width() + 22;
  for (const QLabel* value : {Form->Label10, Form->Label11, Form->Label12, Form->Label13}) EXPECT_EQ(value->x(), left);
  Click(Form->BitBtn12);
  EXPECT_EQ(Form->Label12->x(), left);
  EXPECT_FALSE(Caption(Form->Label12).empty());
}

TEST_F(InputFieldTest, EnterInAnEmptyFieldDoesNothing) {
  Click(Form->BitBtn10);
  Type(Form->Edit2, "");
  PressEnter(Form->Edit2);
  EXPECT_TRUE(Fake.Shown.empty());
  EXPECT_EQ(Caption(Form->Label10), "= 6,25");
  EXPECT_TRUE(Form->Task.InputsChanged);  // still pending
  // A sum button then computes with the old a, without a message.
  Click(Form->BitBtn11);
  EXPECT_TRUE(Fake.Shown.empty());
  EXPECT_EQ(Form->Task.IntervalA, 0.0);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"", "= 4,25", "", ""}));
}

TEST_F(InputFieldTest, SumButtonTakesAllFieldsOverInOrder) {
  Type(Form->Edit1, "x");
  Type(Form->Edit2, "1");
  Type(Form->Edit3, "3");
  Type(Form->Edit4, "2");
  Click(Form->BitBtn10);
  EXPECT_TRUE(Fake.Shown.empty());
  EXPECT_EQ(Form->Task.Term, "x");
  EXPECT_EQ(Form->Task.IntervalA, 1.0);
  EXPECT_EQ(Form->Task.IntervalB, 3.0);
  EXPECT_EQ(Form->Task.PartCount, 2);
  EXPECT_EQ(Form->Label16->text(), "2");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"= 5", "", "", ""}));
  EXPECT_FALSE(Form->Task.InputsChanged);
  EXPECT_TRUE(Form->Task.RedrawOnEnter);
}

TEST_F(InputFieldTest, WrongFieldsAreReportedInFieldOrderAndKeepTheirOldValues) {
  Type(Form->Edit4, "1");
  Type(Form->Edit3, "b");
  Type(Form->Edit2, "1.5");
  Type(Form->Edit1, "x^");
  Click(Form->BitBtn10);
  // Term, a, b, n; then the compute pass hands the refused term to the parser again.
  EXPECT_EQ(Fake.Shown, (std::vector<TRecordedDialog>{TermMessage, PointMessage, RightMessage, IllogicalMessage,
                                                      TermMessage}));
  EXPECT_EQ(Form->Task.Term, "x^");
  EXPECT_EQ(Form->Task.IntervalA, 0.0);
  EXPECT_EQ(Form->Task.IntervalB, 2.0);
  EXPECT_EQ(Form->Task.PartCount, 4);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"= 0", "", "", ""}));
}

TEST_F(InputFieldTest, WrongFieldIsReportedOnceUntilItChanges) {
  Type(Form->Edit2, "abc");
  Click(Form->BitBtn11);
  EXPECT_EQ(Fake.Shown, std::vector<TRecordedDialog>{LeftMessage});
  EXPECT_EQ(Caption(Form->Label11), "= 4,25");
  Uncover();
  Click(Form->BitBtn10);
  Click(Form->BitBtn1);
  Form->resize(900, 700);
  Settle();
  EXPECT_EQ(Fake.Shown.size(), 1u);
  Type(Form->Edit2, "abcd");
  Click(Form->BitBtn10);
  EXPECT_EQ(Fake.Shown, (std::vector<TRecordedDialog>{LeftMessage, LeftMessage}));
}

TEST_F(InputFieldTest, RepaintTakesPendingTextOverAndEmptiesTheLines) {
  Click(Form->BitBtn10);
  Type(Form->Edit3, "1");
  EXPECT_EQ(Form->Task.IntervalB, 2.0);
  Uncover();
  EXPECT_EQ(Form->Task.IntervalB, 1.0);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(Form->Task.SumKind, skUpper);  // the bars of the new interval are drawn
  EXPECT_EQ(Pixel(345, 300), clMaroon);
  EXPECT_EQ(Pixel(400, 300), clWhite);  // b = 1 ends at column 392
}

TEST_F(InputFieldTest, RestoringTheWindowTakesPendingTextOver) {
  Click(Form->BitBtn10);
  Type(Form->Edit3, "1");
  Form->showMinimized();
  Settle();
  Form->showNormal();
  Settle();
  EXPECT_EQ(Form->Task.IntervalB, 1.0);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(Pixel(345, 300), clMaroon);
}

TEST_F(InputFieldTest, OneEnterShowsTheFieldsMessageOnceAndThePendingFieldsInOrder) {
  Type(Form->Edit4, "1");
  Type(Form->Edit3, "b");
  Enter(Form->Edit2, "1.5");
  // The a field's point by its handler; then the pass takes the other fields over.
  EXPECT_EQ(Fake.Shown, (std::vector<TRecordedDialog>{PointMessage, RightMessage, IllogicalMessage}));
  EXPECT_EQ(Form->Task.IntervalA, 0.0);
  EXPECT_EQ(Form->Task.IntervalB, 2.0);
  EXPECT_EQ(Form->Task.PartCount, 4);
  EXPECT_FALSE(Form->Task.InputsChanged);
  EXPECT_TRUE(Form->Task.RedrawOnEnter);
}

TEST_F(InputFieldTest, EnterInTheTermFieldTakesPendingFieldsOverToo) {
  Type(Form->Edit2, "1");
  Enter(Form->Edit1, "x");
  EXPECT_EQ(Form->Task.Term, "x");
  EXPECT_EQ(Form->Task.IntervalA, 1.0);
  EXPECT_FALSE(Form->Task.InputsChanged);
}

TEST_F(InputFieldTest, RefusedTermIsReportedWhenTakenOverAndInComputePassesOnly) {
  Enter(Form->Edit1, "4-x^");
  EXPECT_EQ(Fake.Shown, std::vector<TRecordedDialog>{TermMessage});
  Uncover();
  Click(Form->BitBtn1);
  Form->resize(850, 665);
  Settle();
  EXPECT_EQ(Fake.Shown.size(), 1u);
  Click(Form->BitBtn10);
  EXPECT_EQ(Fake.Shown, (std::vector<TRecordedDialog>{TermMessage, TermMessage}));
  EXPECT_EQ(Caption(Form->Label10), "= 0");
}

TEST_F(InputFieldTest, ClosingTheTermMessageDoesNotOpenItAgain) {
  // Closing a dialog uncovers the window: the repaint that follows must stay quiet.
  Fake.WhileOpen = [this] { Uncover(); };
  Enter(Form->Edit1, "sin(");
  Uncover();
  EXPECT_EQ(Fake.Shown, std::vector<TRecordedDialog>{TermMessage});
}

} // namespace
