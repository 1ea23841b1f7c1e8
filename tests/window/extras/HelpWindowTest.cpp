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
  EXPECT_EQ(Extras.Help->Window(), nullptr);
  QTest::keyClick(Form->Edit1, Qt::Key_F1);
  Settle();
  QWidget* help = Extras.Help->Window();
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
  Extras.Help->Show();
  EXPECT_EQ(Extras.Help->Window(), help);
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
    Extras.Help->Show();
    QWidget* help = Extras.Help->Window();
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

// The help states the rules as the program follows them: the sample points of the upper and
// lower sums with their counts and the example where they miss the hump, and which way the
// arrow buttons move the picture.
TEST_F(HelpWindowTest, TheHelpSaysWhatTheProgramDoes) {
  const QString help = HelpHtml();
  for (const char* part : {
           "Streifenhöhe ist der größte der Funktionswerte an s gleichmäßig\nverteilten Stellen des Teilintervalls",
           "s = 5 für n &lt; 20, s = 3 für n von 20 bis 100 und s = 2\n(nur die beiden Enden) für n über 100",
           "das Programm zeigt die Obersumme 10, die wahre Obersumme ist\n10,1773",
           "„←“ schiebt es nach links, der\nAusschnitt zeigt dann weiter rechts liegende, größere x-Werte",
       })
    EXPECT_TRUE(help.contains(QString::fromUtf8(part))) << part;
  EXPECT_FALSE(help.contains(QStringLiteral("der größte Funktionswert im Teilintervall")));
  // What the help says of x^3-2*x: the program's upper sum at n = 2.
  Type(Form->Edit1, "x^3-2*x");
  Type(Form->Edit2, "-2");
  Type(Form->Edit4, "2");
  QTest::mouseClick(Form->BitBtn10, Qt::LeftButton);
  Settle();
  EXPECT_EQ(Form->Label10->text().toStdString(), "= 10");
  // The arrow "←" shows larger x.
  const auto left = Form->View.XLeft;
  QTest::mouseClick(Form->BitBtn1, Qt::LeftButton);
  Settle();
  EXPECT_GT(Form->View.XLeft, left);
}

// The lesson's extras are explained where a teacher looks: the two rules beside the sums in two
// sentences, the picture of both sums, the vector files and the play button.
TEST_F(HelpWindowTest, HelpExplainsTheRulesAndTheLessonsExtras) {
  const QString help = HelpHtml();
  for (const char* part :
       {"Die <b>Sehnentrapezregel</b> ersetzt den Graphen über jedem Teilintervall durch die Sehne zwischen\n"
        "den Funktionswerten an beiden Enden und addiert die Flächen dieser Trapeze.",
        "Die <b>Keplersche\nFassregel</b> (nur für gerades n) legt über je zwei Teilintervalle eine Parabel durch die drei\n"
        "Funktionswerte und addiert die Flächen unter diesen Parabeln.",
        "„Obersumme und Untersumme zusammen“", "„Bild als SVG speichern …“", "„Arbeitsblatt speichern …“",
        "„Abspielen“"})
    EXPECT_TRUE(help.contains(QString::fromUtf8(part))) << part;
}

} // namespace
