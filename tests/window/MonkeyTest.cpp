// A seeded monkey: 20,000 random user events on the real window (clicks on every control,
// typed and pasted text in the fields from a table of hostile inputs, Enter, Tab, resizes,
// uncovering, every button), every dialog answered by a random choice of its buttons. The
// window must survive it, keep every value line empty or "= " and a well-formed number, and
// still compute afterwards. The seed is printed with every failure; STREIFEN_MONKEY_SEED
// repeats a run.

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "FormFixture.h"
#include "plot/PlotTexts.h"

namespace {

constexpr int EventCount = 20000;
constexpr int LargePartCountEvent = EventCount / 2;

std::uint64_t MonkeySeed() {
  const char* text = std::getenv("STREIFEN_MONKEY_SEED");
  return text && *text ? std::strtoull(text, nullptr, 10) : 20261216u;
}

// Empty, or "= " and a number with a decimal comma: the fixed form with at most ten
// decimals and no trailing zero, or the scientific form of the largest values.
bool IsValueLine(const std::string& text) {
  static const std::regex Shape(R"(= -?(0|[1-9][0-9]*)(,[0-9]{0,9}[1-9])?|= -?[1-9](,[0-9]{0,13}[1-9])?E-?[1-9][0-9]*)");
  return text.empty() || (std::regex_match(text, Shape) && text != "= -0");
}

// Inputs a user could type or paste, the hostile ones included.
QStringList TermTexts() {
  return {"4-x^2", "x", "sin(x)", "x^2", "1/x", "ln(x)", "sqrt(x)", "sqrt(1-x^2)", "sqrt(x", "tg(x)", "exp(x)",
          "h(x)-sgn(x)", "0,5*x^2", "1.5*x", "x+", "", "2exp(x)", "1e300", "-1e300*x", "x^2147483647", "cth(x)",
          "arcsin(x)", "sqrt(-1)"};
}

QStringList BoundTexts() {
  return {"0", "2", "-3", "1,5", "-0,25", ",", " 2 ", "1e2", "1.5", "2,5,1", "abc", "", "1e300", "-1e300", "1e-300", "10"};
}

QStringList PartCountTexts() {
  return {"2", "4", "7", " 7", "10", "36", "100", "1000", "99999", "100000", "$10", "0x1F", "0", "1", "-3", "4 ", "2,5", "abc", ""};
}

// Built once: the long ones take megabytes.
const QStringList& HostileTexts() {
  static const QStringList Texts{QString(100000, QLatin1Char('(')),
          QString(1000000, QLatin1Char('9')),
          QStringLiteral("1") + QString(999999, QLatin1Char('0')) + QStringLiteral(",5"),
          QString(QChar(0)),
          QStringLiteral("x") + QChar(0) + QStringLiteral("+1"),
          QStringLiteral("\t"),
          QStringLiteral("x\t+1"),
          QStringLiteral("äöüß"),
          QStringLiteral("x*ä"),
          QStringLiteral("1e400"),
          QStringLiteral("2147483648"),
          QStringLiteral("-1")};
  return Texts;
}

// Texts QTest can type key by key; others (NUL, tab, umlauts) are pasted.
bool IsPrintableAscii(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 32 && c.unicode() < 127; });
}

class Monkey : public FormTest {
protected:
  // A short random text: term tokens in the term field, number characters in the others.
  QString Junk(int field) {
    static const char* const TermPieces[] = {"x", "+", "-", "*", "/", "^", "(", ")", "2", "0,5", "sin(", "ln(", "sqrt(",
                                             "h(", "abs(", "e", ",", ".", " ", "9", "y"};
    static const char NumberChars[] = "0123456789$xX-+ ,.e";
    QString text;
    const int length = Pick(6);
    for (int i = 0; i < length; ++i) {
      if (field == 0)
        text += QString::fromLatin1(TermPieces[Pick(static_cast<int>(std::size(TermPieces)))]);
      else
        text += QLatin1Char(NumberChars[Pick(static_cast<int>(sizeof NumberChars) - 1)]);
    }
    return field == 3 ? text.left(5) : text;  // five characters keep n below 10^5
  }

  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(Random); }
  bool Chance(int percent) { return Pick(100) < percent; }

  QLineEdit* Field(int index) const { return std::array{Form->Edit1, Form->Edit2, Form->Edit3, Form->Edit4}[index]; }

  std::vector<QWidget*> Controls() const {
    const TForm1& f = *Form;
    return {f.BitBtn1, f.BitBtn2, f.BitBtn3, f.BitBtn4, f.BitBtn5, f.BitBtn6, f.BitBtn7, f.BitBtn8, f.BitBtn9,
            f.BitBtn10, f.BitBtn11, f.BitBtn12, f.BitBtn13, f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Panel1, f.Panel2,
            f.Panel3, f.Bevel1, f.Label1, f.Label2, f.Label3, f.Label4, f.Label5, f.Label6, f.Label7, f.Label8,
            f.Label9, f.Label10, f.Label11, f.Label12, f.Label13, f.Label14, f.Label15, f.Label16, f.Label17,
            f.Label18, f.Label19, f.Label20, Form.get()};
  }

  void ClickAt(QWidget* widget) {
    const QPoint inside(Pick(std::max(1, widget->width())), Pick(std::max(1, widget->height())));
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, inside);
  }

  // Replaces a field's text: short texts key by key, long ones pasted at once, as a user would.
  void Put(int field, const QString& text) {
    QLineEdit* edit = Field(field);
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
      QTest::keyClick(edit, Qt::Key_Backspace);
    else if (text.size() <= 12 && IsPrintableAscii(text))
      QTest::keyClicks(edit, text);
    else
      edit->insert(text);
  }

  QString TableText(int field) {
    const QStringList table = field == 0 ? TermTexts() : field == 3 ? PartCountTexts() : BoundTexts();
    const QStringList& hostile = HostileTexts();
    if (Chance(10)) return hostile[Pick(static_cast<int>(hostile.size()))];
    if (Chance(30)) return Junk(field);
    return table[Pick(static_cast<int>(table.size()))];
  }

  // One random event; its description goes to the log.
  std::string Step() {
    switch (Pick(12)) {
    case 0:
    case 1: {
      const std::vector<QWidget*> controls = Controls();
      QWidget* control = controls[Pick(static_cast<int>(controls.size()))];
      ClickAt(control);
      return "click " + control->objectName().toStdString();
    }
    case 2:
    case 3: {
      const int field = Pick(4);
      const QString text = TableText(field);
      Put(field, text);
      return "type into Edit" + std::to_string(field + 1) + ": " + text.left(20).toStdString() + " (" +
             std::to_string(text.size()) + " characters)";
    }
    case 4:
    case 5: {
      const int field = Pick(4);
      Field(field)->setFocus();
      QTest::keyClick(Field(field), Qt::Key_Return);
      return "Enter in Edit" + std::to_string(field + 1);
    }
    case 6: {
      // A key in a term or bound field (never in n, whose value must stay at most 10^5).
      static const Qt::Key Keys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_End,
                                     Qt::Key_Home, Qt::Key_Tab, Qt::Key_Escape};
      static const char Chars[] = "x2,.+-*^()e ";
      const int field = Pick(3);
      QLineEdit* edit = Field(field);
      edit->setFocus();
      if (Chance(50)) {
        const Qt::Key key = Keys[Pick(static_cast<int>(std::size(Keys)))];
        QTest::keyClick(edit, key);
        return "key " + std::to_string(key) + " in Edit" + std::to_string(field + 1);
      }
      const char c = Chars[Pick(static_cast<int>(sizeof Chars) - 1)];
      QTest::keyClick(edit, c);
      return std::string("character ") + c + " in Edit" + std::to_string(field + 1);
    }
    case 7: {
      QWidget* focused = QApplication::focusWidget();
      QTest::keyClick(focused ? focused : Form.get(), Qt::Key_Tab);
      return "Tab";
    }
    case 8: {
      // Mostly small sizes: a pass and every resize of the surface cost by the area, and the
      // small sizes are the hostile ones. The extremes come now and then exactly.
      int width = 100 + Pick(300), height = 100 + Pick(300);
      if (Chance(6)) {
        width = 100 + Pick(1501);
        height = 100 + Pick(1101);
      } else if (Chance(2)) {
        const bool largest = Chance(50);
        width = largest ? 1600 : 100;
        height = largest ? 1200 : 100;
      }
      Form->resize(width, height);
      return "resize to " + std::to_string(width) + "x" + std::to_string(height);
    }
    case 9: {
      TBitBtn* const sums[] = {Form->BitBtn10, Form->BitBtn11, Form->BitBtn12, Form->BitBtn13};
      TBitBtn* button = sums[Pick(4)];
      ClickAt(button);
      return "sum button " + button->objectName().toStdString();
    }
    case 10: {
      TBitBtn* const views[] = {Form->BitBtn1, Form->BitBtn2, Form->BitBtn3, Form->BitBtn4, Form->BitBtn5,
                                Form->BitBtn6, Form->BitBtn7, Form->BitBtn8, Form->BitBtn9};
      TBitBtn* button = views[Pick(9)];
      ClickAt(button);
      return "navigation " + button->objectName().toStdString();
    }
    default:
      Uncover();
      return "uncover";
    }
  }

  // The large-n question, once: the term x and n = 2,000,000 taken over by Enter, a sum
  // asked for and cancelled with "Abbrechen"; the value lines stay as they were. Then n is 4.
  void LargePartCountStep() {
    Put(0, QStringLiteral("x"));
    Put(3, QStringLiteral("2000000"));
    QTest::keyClick(Form->Edit4, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(Form->Task.PartCount, 2000000);
    const std::vector<std::string> before = Captions();
    LargeNAllowed = true;
    Fake.Clear();
    ClickAt(Form->BitBtn10);
    QCoreApplication::processEvents();
    LargeNAllowed = false;
    EXPECT_EQ(Fake.Texts(TDialogKind::Warning), std::vector<std::string>{LargePartCountWarning});
    EXPECT_EQ(Captions(), before) << "a cancelled sum changed the value lines";
    Put(3, QStringLiteral("4"));
    QTest::keyClick(Form->Edit4, Qt::Key_Return);
  }

  std::mt19937_64 Random;
  bool LargeNAllowed = false;
  int StrayLargeNQuestions = 0;
};

TEST_F(Monkey, TwentyThousandRandomEventsLeaveAWorkingWindow) {
  const std::uint64_t seed = MonkeySeed();
  Random.seed(seed);
  SCOPED_TRACE("monkey seed " + std::to_string(seed) + " (repeat with STREIFEN_MONKEY_SEED=" + std::to_string(seed) + ")");

  // Every dialog gets a random one of its buttons; the large-n question is always
  // "Abbrechen" and may come only in its own step.
  Fake.WhileOpen = [this] {
    const TRecordedDialog& dialog = Fake.Shown.back();
    if (dialog.Kind != TDialogKind::Warning) return;
    const bool largeN = dialog.Text == LargePartCountWarning;
    if (largeN && !LargeNAllowed) ++StrayLargeNQuestions;
    Fake.WarningAnswers.push_front(largeN ? false : Chance(50));
    if (Fake.Shown.size() > 1000) Fake.Shown.erase(Fake.Shown.begin(), Fake.Shown.end() - 100);
  };

  std::deque<std::string> log;  // the latest events, printed with a failure
  auto recent = [&log] {
    std::string text;
    for (const std::string& entry : log) text += "\n  " + entry;
    return text;
  };
  for (int i = 0; i < EventCount; ++i) {
    if (i == LargePartCountEvent) {
      LargePartCountStep();
      log.push_back(std::to_string(i) + ": the large-n question, answered \"Abbrechen\"");
    } else {
      log.push_back(std::to_string(i) + ": " + Step());
    }
    if (log.size() > 25) log.pop_front();
    QCoreApplication::processEvents();
    for (const std::string& line : Captions())
      ASSERT_TRUE(IsValueLine(line)) << "value line \"" << line << "\" after event " << i << recent();
    ASSERT_EQ(StrayLargeNQuestions, 0) << "large-n question outside its step, after event " << i << recent();
    ASSERT_TRUE(Form->isVisible()) << "after event " << i << recent();
  }
  if (HasFatalFailure()) return;

  // Alive: no dialog left open, and one more sum button press computes.
  Fake.WhileOpen = nullptr;
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  Form->resize(834, 665);
  QCoreApplication::processEvents();
  Fake.WarningAnswers = {true, true};
  const QImage before = Form->SurfaceImage().copy();
  Click(Form->BitBtn13);
  EXPECT_EQ(Form->Task.SumKind, skRandom);
  EXPECT_TRUE(IsValueLine(Caption(Form->Label13))) << Caption(Form->Label13);
  for (const std::string& line : Captions()) EXPECT_TRUE(IsValueLine(line)) << line;

  // And with the start-up task typed in again, it gives the start-up sum exactly.
  Enter(Form->Edit1, QStringLiteral("4-x^2"));
  Enter(Form->Edit2, QStringLiteral("0"));
  Enter(Form->Edit3, QStringLiteral("2"));
  Enter(Form->Edit4, QStringLiteral("4"));
  Click(Form->BitBtn6);  // the reset view
  Click(Form->BitBtn10);
  EXPECT_EQ(Caption(Form->Label10), "= 6,25");
  EXPECT_NE(Form->SurfaceImage(), before);
}

TEST(MonkeyValueLine, ShapeOfTheValueLines) {
  const struct {
    const char* Text;
    bool Expected;
  } Cases[] = {
      {"", true},           {"= 6,25", true},         {"= 0", true},          {"= -1,3333333333", true},
      {"= 5", true},        {"= 1E20", true},         {"= -1,5E-8", true},    {"= 1,23456789012345E300", true},
      {"= 6.25", false},    {"= 6,250", false},       {"= 06", false},        {"= -0", false},
      {"= INF", false},     {"= NAN", false},        {"= 1,12345678901", false}, {"6,25", false},
      {"= ", false},        {"= 1E+20", false},
  };
  for (const auto& c : Cases) EXPECT_EQ(IsValueLine(c.Text), c.Expected) << c.Text;
}

} // namespace
