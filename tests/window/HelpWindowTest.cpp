// Help for the term language: the term field's tooltip and the F1 help name exactly the
// functions the tokenizer knows, the four sums, the navigation and every shortcut; a wrong
// term still gets only its one message.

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

TEST_F(HelpWindowTest, TooltipAndHelpNameEveryFunctionOfTheTokenizer) {
  const QString tip = Form->Edit1->toolTip();
  const QString help = HelpHtml();
  // The twenty names of the term language, each a name the tokenizer knows as a function.
  const char* const Names[] = {"cos", "sin",   "tg",     "ctg",    "abs", "sgn", "sign", "sqrt",      "ln", "exp",
                               "arcsin", "arccos", "arctg", "arcctg", "sh",  "ch",  "th",   "cth", "heaviside", "h"};
  for (const std::string name : Names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(IsFunctionCode(CodeOf(name)));
    EXPECT_TRUE(tip.contains(QStringLiteral(" %1 ").arg(QString::fromStdString(name)))) << tip.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("<code>%1(").arg(QString::fromStdString(name))));
  }
  // Names of one function are shown together, with their meaning.
  for (const char* line : {"  tg – Tangens (tan)", "  ctg – Kotangens (cot)", "  sgn oder sign – Vorzeichen",
                           "  heaviside oder h – Heaviside-Sprungfunktion", "  sqrt – Quadratwurzel", "  sh – Sinus hyperbolicus"})
    EXPECT_TRUE(tip.contains(QString::fromUtf8(line))) << line;
  for (const char* part : {"x, Zahlen mit Dezimalkomma", "+  -  *  /  ^", "Klammern", "F1"})
    EXPECT_TRUE(tip.contains(QString::fromUtf8(part))) << part;
  EXPECT_EQ(TermFunctions().size(), 18u);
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

} // namespace
