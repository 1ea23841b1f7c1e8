// Help for the term language: the F1 help names exactly the functions the tokenizer knows,
// the four sums, the navigation and every shortcut, the term field's tooltip stays short; a
// wrong term still gets only its one message; Esc and Ctrl+W close the help.

#include <QApplication>
#include <QTextBrowser>

#include "FormFixture.h"
#include "expression/Tokenizer.h"
#include "window/extras/HelpWindow.h"
#include "window/extras/KeyboardShortcuts.h"
#include "window/extras/TermLanguage.h"

namespace {

using HelpWindowTest = FormTest;

// The code the tokenizer gives for a lone word.
std::int32_t CodeOf(const std::string& word) {
  const std::vector<std::string> variables{"x"};
  TTokenizer tokenizer(word, variables);
  std::int32_t code = tkEnd;
  std::string text;
  tokenizer.NextToken(code, text);
  return code;
}

TEST_F(HelpWindowTest, HelpNamesEveryFunctionOfTheTokenizer) {
  const QString help = HelpHtml();
  // The twenty names of the term language, each a name the tokenizer knows as a function.
  const char* const Names[] = {"cos", "sin",   "tg",     "ctg",    "abs", "sgn", "sign", "sqrt",      "ln", "exp",
                               "arcsin", "arccos", "arctg", "arcctg", "sh",  "ch",  "th",   "cth", "heaviside", "h"};
  for (const std::string name : Names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(IsFunctionCode(CodeOf(name)));
    EXPECT_TRUE(help.contains(QStringLiteral("<code>%1(").arg(QString::fromStdString(name))));
  }
  // Names of one function are shown together, with their meaning.
  for (const char* row : {"<code>tg(…)</code></td><td>Tangens (tan)", "<code>ctg(…)</code></td><td>Kotangens (cot)",
                          "<code>sgn(…)</code> oder <code>sign(…)</code></td><td>Vorzeichen",
                          "<code>heaviside(…)</code> oder <code>h(…)</code></td><td>Heaviside-Sprungfunktion",
                          "<code>sqrt(…)</code></td><td>Quadratwurzel", "<code>sh(…)</code></td><td>Sinus hyperbolicus"})
    EXPECT_TRUE(help.contains(QString::fromUtf8(row))) << row;
  EXPECT_EQ(TermFunctions().size(), 18u);
}

// The term field's tooltip is three short lines, so it leaves the other fields in view: how
// a term is written, how "^" is typed on a German keyboard, and where the functions are.
TEST_F(HelpWindowTest, TooltipIsShortAndExplainsTheDeadKey) {
  const QStringList lines = Form->Edit1->toolTip().split('\n');
  ASSERT_EQ(lines.size(), 3) << Form->Edit1->toolTip().toStdString();
  for (const QString& line : lines) EXPECT_LE(line.size(), 90) << line.toStdString();
  for (const char* part : {"x, Zahlen mit Dezimalkomma", "+  -  *  /  ^", "Klammern"})
    EXPECT_TRUE(lines[0].contains(QString::fromUtf8(part))) << part;
  EXPECT_EQ(lines[1].toStdString(), "^ auf der deutschen Tastatur: ^ drücken, dann die Leertaste (x² wird nicht verstanden)");
  EXPECT_EQ(lines[2].toStdString(), "F1: alle Funktionen");
  // The help says the same, at length.
  const QString help = HelpHtml();
  for (const char* part : {"Tottaste", "dann die Leertaste", "<code>x²</code>"})
    EXPECT_TRUE(help.contains(QString::fromUtf8(part))) << part;
}

TEST_F(HelpWindowTest, UnknownTermStillGetsItsOneMessage) {
  Enter(Form->Edit1, "pi*x");
  EXPECT_EQ(Fake.Shown, (std::vector<TRecordedDialog>{{TDialogKind::Message, "Streifenflaeche", "Fehler im Funktionsterm."}}));
}

TEST_F(HelpWindowTest, F1OpensTheGermanHelp) {
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  EXPECT_EQ(HelpWindowOf(*Form), nullptr);
  QTest::keyClick(Form->Edit1, Qt::Key_F1);
  Settle();
  QWidget* help = HelpWindowOf(*Form);
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->windowTitle().toStdString(), "Hilfe – Streifenflaeche");
  const auto* browser = help->findChild<QTextBrowser*>();
  ASSERT_NE(browser, nullptr);
  const QString text = browser->toPlainText();
  for (const char* part : {"Der Funktionsterm", "4-x^2", "exp(x)", "Obersumme", "Untersumme", "Intervallmitten",
                           "Zufallsstellen", "Navigation", "Tastatur", "Bild kopieren"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
  for (const TShortcutEntry& entry : WindowShortcuts()) {
    EXPECT_TRUE(text.contains(ShortcutText(entry.Keys))) << ShortcutText(entry.Keys).toStdString();
    EXPECT_TRUE(text.contains(entry.Action)) << entry.Action.toStdString();
  }
  EXPECT_FALSE(text.contains("<!--"));

  // Asked for again, the same window comes back.
  help->hide();
  ShowHelpWindow(*Form);
  EXPECT_EQ(HelpWindowOf(*Form), help);
  EXPECT_TRUE(help->isVisible());
  // Nothing of the main window changed.
  EXPECT_TRUE(Fake.Shown.empty());
  EXPECT_EQ(Form->Edit1->text(), "4-x^2");
}

TEST_F(HelpWindowTest, EscapeAndCtrlWCloseTheHelp) {
  const struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
  } Keys[] = {{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_W, Qt::ControlModifier}};
  for (const auto& keys : Keys) {
    SCOPED_TRACE(keys.Key);
    ShowHelpWindow(*Form);
    QWidget* help = HelpWindowOf(*Form);
    ASSERT_NE(help, nullptr);
    // The keys go to the active window, which the application learns a moment after the platform.
    ASSERT_TRUE(QTest::qWaitFor([help] { return QApplication::activeWindow() == help; }));
    QTest::keyClick(help->findChild<QTextBrowser*>(), keys.Key, keys.Modifiers);
    Settle();
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(Form->isVisible());
  }
  EXPECT_TRUE(HelpHtml().contains("Esc oder Strg+W"));
}

} // namespace
