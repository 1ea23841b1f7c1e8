// The window "Konvergenz" driven like a user drives it: its table against the main window's
// result lines, the integral, the area and the tolerance question, copying and saving, the n
// slider that types n into the main window, cancelling, closing either window mid-computation,
// and the ways it is opened.

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>

#include <bit>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FormFixture.h"
#include "MenuAnswer.h"
#include "ProgramRun.h"
#include "convergence/ConvergenceCells.h"
#include "window/convergence/PartCountSlider.h"
#include "window/convergence/ConvergenceEntry.h"
#include "window/convergence/ConvergenceWindow.h"
#include "window/extras/HelpWindow.h"

namespace {

constexpr TSumKind Kinds[] = {skUpper, skLower, skMidpoint, skRandom};

// A term whose table takes seconds: cancelling and closing find it still computing.
const QString SlowTerm = QStringLiteral("exp(sin(x)^2)*ln(x+1)+sqrt(x)*cos(x)^3+arctan(x)");

class ConvergenceWindowTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    QGuiApplication::clipboard()->clear();
  }

  void TypeTask(const QString& term, const QString& a, const QString& b) {
    Type(Form->Edit1, term);
    Type(Form->Edit2, a);
    Type(Form->Edit3, b);
  }

  // Opens the window as the menu entries and the shortcut do.
  TConvergenceWindow* Open() {
    Form->RunHandler([this] { Extras.Convergence->Show(); });
    Settle();
    return Extras.Convergence->Window();
  }

  // Lets the queued updates arrive until the window's computations have ended.
  static void WaitUntilDone(const TConvergenceWindow& window) {
    QElapsedTimer timer;
    timer.start();
    while (window.Computing() && timer.elapsed() < 600000) QTest::qWait(5);
    Settle();
    ASSERT_FALSE(window.Computing());
  }

  // Waits for the table alone and stops the search for the smallest n that follows it: for
  // some terms the difference never falls below the tolerance, and the search tries every n.
  static void WaitForTable(TConvergenceWindow& window) {
    QElapsedTimer timer;
    timer.start();
    while (!window.StatusLine->text().startsWith("Fertig") && timer.elapsed() < 600000) QTest::qWait(5);
    ASSERT_EQ(window.Rows().size(), 20u);
    window.CancelComputation();
    Settle();
  }

  TConvergenceWindow* OpenAndWait() {
    TConvergenceWindow* window = Open();
    EXPECT_NE(window, nullptr);
    if (window) WaitUntilDone(*window);
    return window;
  }

  TBitBtn* Button(TSumKind kind) const {
    return std::vector<TBitBtn*>{Form->BitBtn10, Form->BitBtn11, Form->BitBtn12, Form->BitBtn13}[kind - skUpper];
  }

  static const TConvergenceRow* RowOf(const TConvergenceWindow& window, std::int64_t n) {
    for (const TConvergenceRow& row : window.Rows())
      if (row.PartCount == n) return &row;
    return nullptr;
  }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }

  static std::vector<std::string> Cells(const std::string& line, char separator) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t end; (end = line.find(separator, start)) != std::string::npos; start = end + 1)
      cells.push_back(line.substr(start, end - start));
    cells.push_back(line.substr(start));
    return cells;
  }

  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

// Every sum of the table is what the main window's result line shows after typing that n and
// pressing the sum's button, as text and as the total the pass holds, bit for bit.
TEST_F(ConvergenceWindowTest, EverySumIsWhatTheMainWindowShowsForThatN) {
  const struct {
    const char* Term;
    const char* A;
    const char* B;
  } Tasks[] = {
      {"4-x^2", "0", "2"},      // the start-up task
      {"1/x", "-1", "1,5"},     // undefined at 0, negative on the left
      {"x^3-2*x", "2", "-1,5"}, // a > b: the sums run leftwards, f changes sign
  };
  for (const auto& task : Tasks) {
    SCOPED_TRACE(task.Term);
    Start();
    TypeTask(QString::fromUtf8(task.Term), QString::fromUtf8(task.A), QString::fromUtf8(task.B));
    TConvergenceWindow* window = Open();
    ASSERT_NE(window, nullptr);
    WaitForTable(*window);
    ASSERT_EQ(window->Table->rowCount(), 20);
    for (const std::int64_t n : {2, 8, 1024, 65536}) {
      const TConvergenceRow* row = RowOf(*window, n);
      ASSERT_NE(row, nullptr) << n;
      const int index = static_cast<int>(row - window->Rows().data());
      for (const TSumKind kind : Kinds) {
        SCOPED_TRACE(std::to_string(n) + " kind " + std::to_string(kind));
        Type(Form->Edit4, QString::number(n));
        // The table's random sums start from seed 0 in every row, as a fresh run does.
        Form->Random.Seed = 0;
        Click(Button(kind));
        const std::string cell = ConvergenceCellText(*row, static_cast<TConvergenceColumn>(ccUpper + (kind - skUpper)));
        EXPECT_EQ(Captions()[kind - skUpper], "= " + cell);
        EXPECT_EQ(window->Table->item(index, ccUpper + (kind - skUpper))->text().toStdString(), cell);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(Form->Task.SumTotal),
                  std::bit_cast<std::uint64_t>(row->Sum(kind).SumTotal));
      }
    }
  }
}

// The random column draws from generators of its own: the main window's sequence goes on
// where it was.
TEST_F(ConvergenceWindowTest, TheMainWindowsRandomSequenceIsUntouched) {
  Click(Form->BitBtn13);
  const std::uint32_t seed = Form->Random.Seed;
  ASSERT_NE(seed, 0u);
  TConvergenceWindow* window = OpenAndWait();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Form->Random.Seed, seed);
  EXPECT_EQ(window->RandomNote->text().toStdString(),
            "Zufallsstellen: jede Zeile zieht eigene Zufallszahlen, jeweils neu ab Startwert 0 (wiederholbar); "
            "die Zufallsfolge des Hauptfensters bleibt unberührt.");
}

TEST_F(ConvergenceWindowTest, TheIntegralTheAreaAndTheSmallestN) {
  TypeTask("exp(x)", "0", "1");
  TConvergenceWindow* window = OpenAndWait();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->TaskLine->text().toStdString(), "f(x) = exp(x) über [a; b] = [0; 1]");
  // The digits --integral prints.
  const TProgramRun run = RunProgram({"--term", "exp(x)", "--a", "0", "--b", "1", "--integral"});
  ASSERT_TRUE(run.Finished);
  ASSERT_EQ(run.Out.rfind("1,718281828459045235\t", 0), 0u) << run.Out;
  const std::string bound = run.Out.substr(21, run.Out.size() - 22);
  EXPECT_EQ(window->IntegralLine->text().toStdString(), "1,718281828459045235   (Fehler höchstens " + bound + ")");
  EXPECT_TRUE(window->AreaLine->isHidden());
  EXPECT_TRUE(window->SignNote->isHidden());
  EXPECT_TRUE(window->ColumnGroups->isTabEnabled(cgDistances));
  window->ColumnGroups->setCurrentIndex(cgDistances);
  EXPECT_FALSE(window->Table->isColumnHidden(ccDistanceMidpoint));
  // The classroom question, with the field's start value 0,01: 171 gives 0,01005.
  EXPECT_EQ(window->ToleranceAnswer->text().toStdString(),
            "Kleinstes n mit Obersumme - Untersumme < 0,01: n = 172 (Obersumme - Untersumme = 0,0099900106; "
            "bei n = 171: 0,0100484317).");
  EXPECT_EQ(window->StatusLine->text().toStdString(), "Fertig: n = 2 bis 1048576.");

  // Where f changes sign, the area beside the integral, and why they differ.
  TypeTask("x^2-1", "0", "2");
  Form->RunHandler([&] { window->Recompute(); });
  WaitUntilDone(*window);
  // The digits the bound justifies, as --integral prints them; the area 2 (its trailing
  // zeros dropped).
  const TProgramRun signChange = RunProgram({"--term", "x^2-1", "--a", "0", "--b", "2", "--integral"});
  ASSERT_TRUE(signChange.Finished);
  const std::string value = signChange.Out.substr(0, signChange.Out.find('\t'));
  const std::string valueBound = signChange.Out.substr(value.size() + 1, signChange.Out.size() - value.size() - 2);
  EXPECT_EQ(value.rfind("0,666666666666666", 0), 0u) << signChange.Out;
  EXPECT_EQ(window->IntegralLine->text().toStdString(), value + "   (Fehler höchstens " + valueBound + ")");
  EXPECT_FALSE(window->AreaLine->isHidden());
  EXPECT_TRUE(window->AreaLine->text().startsWith("2   (Fehler höchstens ")) << window->AreaLine->text().toStdString();
  EXPECT_FALSE(window->SignNote->isHidden());

  // No integral: its verdict, and no distances.
  TypeTask("1/x", "-1", "1");
  Form->RunHandler([&] { window->Recompute(); });
  WaitForTable(*window);
  EXPECT_EQ(window->IntegralLine->text().toStdString(), "existiert nicht");
  EXPECT_TRUE(window->Table->isColumnHidden(ccDistanceUpper));
  EXPECT_FALSE(window->ColumnGroups->isTabEnabled(cgDistances));
  EXPECT_EQ(window->ColumnGroups->currentIndex(), cgSums);
  window->ColumnGroups->setCurrentIndex(cgRules);
  EXPECT_FALSE(window->Table->isColumnHidden(ccTrapezoid));
  EXPECT_TRUE(window->Table->isColumnHidden(ccDistanceTrapezoid));
  EXPECT_TRUE(window->AreaLine->isHidden());
}

// The window takes the fields over as a sum button's pass does: edited fields with their
// messages, a refused field keeping its value, no pass of its own.
TEST_F(ConvergenceWindowTest, TheFieldsAreTakenOverAsASumButtonTakesThem) {
  Click(Form->BitBtn10);
  TypeTask("exp(x)", "abc", "1");
  TConvergenceWindow* window = OpenAndWait();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Fake.Texts(TDialogKind::Error), std::vector<std::string>{"Fehler bei der Eingabe der linken Intervallgrenze a."});
  EXPECT_EQ(Form->Task.Term, "exp(x)");
  EXPECT_EQ(Form->Task.IntervalA, 0);
  EXPECT_EQ(Form->Task.IntervalB, 1);
  EXPECT_FALSE(Form->Task.InputsChanged);
  EXPECT_EQ(Form->Task.SumKind, skUpper);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(window->TaskLine->text().toStdString(), "f(x) = exp(x) über [a; b] = [0; 1]");

  // Asked again for the same task, the window keeps its table and shows no message again.
  Fake.Clear();
  const TConvergenceRow* first = window->Rows().data();
  EXPECT_EQ(Open(), window);
  EXPECT_FALSE(window->Computing());
  EXPECT_EQ(window->Rows().data(), first);
  EXPECT_TRUE(Fake.Shown.empty());
}

TEST_F(ConvergenceWindowTest, TheToleranceFieldChecksItsText) {
  TConvergenceWindow* window = OpenAndWait();
  ASSERT_NE(window, nullptr);
  const struct {
    const char* Text;
    std::vector<std::string> Errors;
    const char* Answer;  // the start of the answer, nullptr: unchanged
  } Cases[] = {
      {"abc", {"Fehler bei der Eingabe der Genauigkeit."}, nullptr},
      {"0", {"Unlogische Eingabe für die Genauigkeit: sie muss größer als 0 sein."}, nullptr},
      {"-0,5", {"Unlogische Eingabe für die Genauigkeit: sie muss größer als 0 sein."}, nullptr},
      // The point is reported once, as in the main window's fields.
      {"0.1", {"Fehler bei der Eingabe: Als Kommazeichen wurde ein Punkt verwendet."}, nullptr},
      {"", {}, nullptr},  // an empty field asks nothing
      {"1e-3", {}, "Kleinstes n mit Obersumme - Untersumme < 0,001: n = 8001 "},
      {"0,5", {}, "Kleinstes n mit Obersumme - Untersumme < 0,5: n = 17 "},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Text);
    Fake.Clear();
    const QString before = window->ToleranceAnswer->text();
    window->ToleranceField->setText(QString::fromUtf8(c.Text));
    Click(window->ToleranceButton);
    WaitUntilDone(*window);
    EXPECT_EQ(Fake.Texts(TDialogKind::Error), c.Errors);
    if (c.Answer)
      EXPECT_TRUE(window->ToleranceAnswer->text().startsWith(QString::fromUtf8(c.Answer)))
          << window->ToleranceAnswer->text().toStdString();
    else
      EXPECT_EQ(window->ToleranceAnswer->text(), before);
  }
}

// Ctrl+C copies the table as tab-separated text with decimal commas; "Tabelle speichern unter …"
// writes the CSV that --table writes, byte for byte.
TEST_F(ConvergenceWindowTest, CopiesAndSavesTheTable) {
  TConvergenceWindow* window = OpenAndWait();
  ASSERT_NE(window, nullptr);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  window->Table->setFocus();
  QTest::keyClick(window->Table, Qt::Key_C, Qt::ControlModifier);
  const std::string copied = QGuiApplication::clipboard()->text().toStdString();
  EXPECT_EQ(copied, window->TableText());
  const std::vector<std::string> lines = Lines(copied);
  ASSERT_EQ(lines.size(), 25u);
  // The task first, then an empty line, so that a spreadsheet reads the table as a block.
  EXPECT_EQ(lines[0], "f(x) = 4-x^2");
  EXPECT_EQ(lines[1], "[a; b] = [0; 2]");
  EXPECT_EQ(lines[2], "Integral von a bis b: " + window->IntegralLine->text().toStdString());
  EXPECT_EQ(lines[2].rfind("Integral von a bis b: 5,3333333333", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4],
            "n\tObersumme\tUntersumme\tIntervallmitten\tZufallsstellen\tObersumme - Untersumme\tSehnentrapezregel\t"
            "Keplersche Fassregel\t|Obersumme - Integral|\t|Untersumme - Integral|\t|Intervallmitten - Integral|\t"
            "|Zufallsstellen - Integral|\t|Sehnentrapezregel - Integral|\t|Keplersche Fassregel - Integral|");
  // n = 2 of 4-x^2 on [0; 2]: the heights 4 and 3, 3 and 0, 3,75 and 1,75; the trapezoids over
  // 4, 3, 0; the integral 16/3, which Simpson's rule meets up to rounding.
  const std::vector<std::string> two = Cells(lines[5], '\t');
  ASSERT_EQ(two.size(), 14u);
  const std::vector<std::string> expected{"2",      "7",     "3",      "5,5",  two[4],  "4",      "5",
                                          "5,3333333333", "1,667", "2,333", "0,1667", two[11], "0,3333", two[13]};
  EXPECT_EQ(two, expected);
  EXPECT_EQ(Cells(lines[24], '\t')[0], "1048576");
  // Where the midpoints' line ends in the rounding, the window says so below the picture too.
  EXPECT_TRUE(window->PictureNote->isVisible());
  EXPECT_TRUE(window->PictureNote->text().startsWith("Nicht gezeichnet, im Bereich der Rundungsfehler der Summen: "))
      << window->PictureNote->text().toStdString();
  EXPECT_TRUE(window->PictureNote->text().contains("Intervallmitten ab n = 65536"));
  // The table shows the distances as they are copied.
  EXPECT_EQ(window->Table->item(0, ccDistanceUpper)->text().toStdString(), "1,667");

  // The save dialog opens in the scheduler's Waiting state, as every dialog of the window.
  QTemporaryDir folder;
  const QString path = folder.filePath("Tabelle");
  std::optional<TPassScheduler::TState> stateWhileOpen;
  SaveDialogs.OnAsk = [&] { stateWhileOpen = Form->PassScheduler().State(); };
  SaveDialogs.Paths = {path};
  Click(window->SaveTableButton);
  EXPECT_EQ(SaveDialogs.Captions, QStringList{"Tabelle speichern unter"});
  EXPECT_EQ(stateWhileOpen, TPassScheduler::TState::Waiting);
  EXPECT_EQ(FilesIn(folder), QStringList{"Tabelle.csv"});
  // The file holds what the copy holds, the same columns, with semicolons.
  const QByteArray csv = ReadFile(path + ".csv");
  std::string semicolons = copied;
  for (char& c : semicolons)
    if (c == '\t') c = ';';
  const std::size_t task = semicolons.find('\n');
  semicolons.replace(task + 1, semicolons.find('\n', task + 1) - task - 1, "\"[a; b] = [0; 2]\"");
  EXPECT_EQ(csv.toStdString(), semicolons);
  // The command line's --table writes the bare block of the sums and the two rules.
  const TProgramRun run = RunProgram({"--term", "4-x^2", "--a", "0", "--b", "2", "--table"});
  ASSERT_TRUE(run.Finished);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(Cells(Lines(run.Out)[1], ';'), std::vector<std::string>(two.begin(), two.begin() + 8));

  // A file that cannot be written: the German message naming it, and nothing left behind.
  const QString missing = folder.filePath("fehlt/t.csv");
  SaveDialogs.Paths = {missing};
  Form->RunHandler([&] { EXPECT_FALSE(window->SaveTable()); });
  EXPECT_EQ(SaveDialogs.Errors,
            QStringList{"Die Tabelle konnte nicht in die Datei „" + QDir::toNativeSeparators(missing) + "“ geschrieben werden. "
                        "(Die Datei lässt sich nicht anlegen.)"});
  EXPECT_EQ(FilesIn(folder), QStringList{"Tabelle.csv"});
}

TEST_F(ConvergenceWindowTest, ThePictureIsCopiedAndSavedFromItsMenu) {
  TConvergenceWindow* window = OpenAndWait();
  ASSERT_NE(window, nullptr);
  const QImage picture = window->Picture();
  ASSERT_EQ(picture.size(), QSize(600, 360));
  EXPECT_EQ(window->PictureView->pixmap().toImage().convertToFormat(QImage::Format_RGB32), picture);

  QStringList offered;
  ChooseInNextMenu("Bild kopieren", offered);
  emit window->PictureView->customContextMenuRequested(QPoint(100, 100));
  EXPECT_EQ(offered, (QStringList{"Bild kopieren", "Bild speichern unter …"}));
  EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), picture);

  QTemporaryDir folder;
  SaveDialogs.Paths = {folder.filePath("bild.png")};
  offered.clear();
  ChooseInNextMenu("Bild speichern unter …", offered);
  emit window->PictureView->customContextMenuRequested(QPoint(100, 100));
  EXPECT_EQ(QImage(folder.filePath("bild.png")).convertToFormat(QImage::Format_RGB32), picture);
  EXPECT_EQ(SaveDialogs.Captions, QStringList{"Bild speichern unter"});
}

// The slider types n into the main window's n field and presses the sum chosen last there:
// the same field, result line and bars as typing n and pressing that button.
TEST_F(ConvergenceWindowTest, TheSliderTypesNAndRepeatsTheLastSum) {
  // The reference: typed and pressed by hand.
  Type(Form->Edit4, "37");
  Click(Form->BitBtn12);
  const std::vector<std::string> typed = Captions();
  const QImage typedPicture = Form->SurfaceImage().copy();
  ASSERT_EQ(typed[2].rfind("= ", 0), 0u);

  Start();
  Click(Form->BitBtn12);
  // Enter sets the sum kind back to none; the slider still repeats the sum chosen last.
  Enter(Form->Edit2, "0");
  ASSERT_EQ(Form->Task.SumKind, skNone);
  TConvergenceWindow* window = Open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->PartCountSlider->value(), SliderPosition(4));
  window->PartCountSlider->setValue(SliderPosition(37));
  Settle();
  EXPECT_EQ(Form->Edit4->text(), "37");
  EXPECT_EQ(Form->Label14->text(), "37");
  EXPECT_EQ(Form->Task.SumKind, skMidpoint);
  EXPECT_EQ(Captions(), typed);
  EXPECT_TRUE(Form->SurfaceImage() == typedPicture) << "the bars differ from typing 37 and pressing the button";
  EXPECT_EQ(window->SliderValue->text(), "n = 37");
  EXPECT_TRUE(Fake.Shown.empty());
}

TEST_F(ConvergenceWindowTest, WithoutAChosenSumTheSliderComputesTheUpperSumAndFollowsTheKeys) {
  TConvergenceWindow* window = Open();
  ASSERT_NE(window, nullptr);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  window->PartCountSlider->setFocus();
  const struct {
    Qt::Key Key;
    const char* N;
  } Steps[] = {{Qt::Key_Right, "5"}, {Qt::Key_PageUp, "15"}, {Qt::Key_Left, "14"}, {Qt::Key_End, "10000"}, {Qt::Key_Home, "2"}};
  for (const auto& step : Steps) {
    SCOPED_TRACE(step.N);
    QTest::keyClick(window->PartCountSlider, step.Key);
    Settle();
    EXPECT_EQ(Form->Edit4->text().toStdString(), step.N);
    EXPECT_EQ(Form->Task.SumKind, skUpper);
    EXPECT_EQ(Form->Task.PartCount, std::stoll(step.N));
    EXPECT_EQ(Form->Label10->text().toStdString().rfind("= ", 0), 0u);
  }
  // n = 2 of the start-up task: the heights 4 and 3.
  EXPECT_EQ(Caption(Form->Label10), "= 7");
  EXPECT_EQ(Pixel(340, 100), clMaroon);
}

TEST_F(ConvergenceWindowTest, CancelStopsTheComputationAndKeepsTheRows) {
  TypeTask(SlowTerm, "0", "5");
  TConvergenceWindow* window = Open();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Computing());
  EXPECT_TRUE(window->CancelButton->isEnabled());
  // The main window computes its own sums meanwhile.
  Click(Form->BitBtn11);
  EXPECT_EQ(Caption(Form->Label11).rfind("= ", 0), 0u);
  ASSERT_TRUE(window->Computing());
  Click(window->CancelButton);
  // The threads have ended when the click returns.
  EXPECT_FALSE(window->Computing());
  EXPECT_FALSE(window->CancelButton->isEnabled());
  const std::size_t rows = window->Rows().size();
  EXPECT_LT(rows, 20u);
  EXPECT_EQ(window->Table->rowCount(), static_cast<int>(rows));
  EXPECT_TRUE(window->StatusLine->text().startsWith("Abgebrochen")) << window->StatusLine->text().toStdString();
  // Nothing queued before the cancel arrives afterwards.
  QTest::qWait(100);
  EXPECT_EQ(window->Rows().size(), rows);
  // The main window stays usable meanwhile and afterwards.
  Click(Form->BitBtn10);
  EXPECT_EQ(Caption(Form->Label10).rfind("= ", 0), 0u);
}

// Closing the window "Konvergenz" stops its threads; destroying the main window mid-computation
// stops and joins them before anything they report to goes (checked under ASan as well).
TEST_F(ConvergenceWindowTest, ClosingEitherWindowMidComputationIsSafe) {
  TypeTask(SlowTerm, "0", "5");
  TConvergenceWindow* window = Open();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Computing());
  window->close();
  EXPECT_FALSE(window->Computing());
  const std::size_t rows = window->Rows().size();
  QTest::qWait(50);
  EXPECT_EQ(window->Rows().size(), rows);

  // Opened again, the unfinished table is computed anew.
  EXPECT_EQ(Open(), window);
  EXPECT_TRUE(window->isVisible());
  ASSERT_TRUE(window->Computing());
  QTest::qWait(20);
  Form.reset();
  Settle();
  SUCCEED();
}

TEST_F(ConvergenceWindowTest, OpenedFromBothContextMenusAndByCtrlT) {
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  QStringList offered;
  ChooseInNextMenu("Konvergenz …", offered);
  QContextMenuEvent plotMenu(QContextMenuEvent::Mouse, QPoint(200, 200), Form->mapToGlobal(QPoint(200, 200)));
  QCoreApplication::sendEvent(Form.get(), &plotMenu);
  EXPECT_TRUE(offered.contains("Konvergenz …"));
  TConvergenceWindow* window = Extras.Convergence->Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  window->close();

  // The result line's menu offers the window on an empty line too.
  offered.clear();
  ChooseInNextMenu("Konvergenz …", offered);
  QContextMenuEvent lineMenu(QContextMenuEvent::Mouse, QPoint(5, 5), Form->Label12->mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(Form->Label12, &lineMenu);
  EXPECT_EQ(offered, QStringList{"Konvergenz …"});
  EXPECT_TRUE(window->isVisible());
  window->close();

  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  QTest::keyClick(Form->Edit1, Qt::Key_T, Qt::ControlModifier);
  Settle();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(Form->Edit1->text(), "4-x^2");
  EXPECT_EQ(Extras.Convergence->Window(), window);

  // Named where the user looks: the sum buttons' tooltips and the help.
  EXPECT_EQ(Form->BitBtn10->toolTip().toStdString(),
            "Obersumme berechnen und zeichnen. Alle vier Summen für viele n auf einmal, mit Integral: "
            "Fenster „Konvergenz“ (Strg+T oder Rechtsklick auf die Zeichnung)");
  EXPECT_TRUE(HelpHtml().contains(QStringLiteral("Das Fenster „Konvergenz“")));
  EXPECT_TRUE(HelpHtml().contains(QStringLiteral("<b>Strg+T</b>")));
}

// When the main window's task changes, the window computes the new one; in the moment before
// it has, it says that it shows another task and its slider leaves the main window alone.
TEST_F(ConvergenceWindowTest, FollowsTheMainWindowsTask) {
  TConvergenceWindow* window = OpenAndWait();
  ASSERT_NE(window, nullptr);
  Type(Form->Edit1, "sin(x)");
  // Enter's pass runs at once; the window hears of it on the next round of the event loop.
  QTest::keyClick(Form->Edit1, Qt::Key_Return);
  ASSERT_EQ(Form->Task.Term, "sin(x)");
  EXPECT_EQ(window->TaskLine->text().toStdString(), "f(x) = 4-x^2 über [a; b] = [0; 2]");
  window->PartCountSlider->setValue(SliderPosition(8));
  EXPECT_EQ(Form->Edit4->text(), "4");
  EXPECT_EQ(window->StatusLine->text().toStdString(),
            "Dieses Fenster zeigt eine andere Aufgabe als das Hauptfenster; der Schieberegler ruht, bis "
            "„Neu berechnen“ die Aufgabe des Hauptfensters übernimmt.");

  Settle();
  ASSERT_EQ(window->TaskLine->text().toStdString(), "f(x) = sin(x) über [a; b] = [0; 2]");
  WaitForTable(*window);
  EXPECT_TRUE(window->StatusLine->text().startsWith("Fertig")) << window->StatusLine->text().toStdString();
  // Now the slider drives the new task, and the table holds what the main window shows.
  window->PartCountSlider->setValue(SliderPosition(8));
  Settle();
  EXPECT_EQ(Form->Edit4->text(), "8");
  const TConvergenceRow* eight = RowOf(*window, 8);
  ASSERT_NE(eight, nullptr);
  EXPECT_EQ(Caption(Form->Label10), "= " + ConvergenceCellText(*eight, ccUpper));
}

// A term of a thousand characters leaves the window as wide as before, the task whole in the
// line's tooltip.
TEST_F(ConvergenceWindowTest, ALongTermDoesNotWidenTheWindow) {
  TConvergenceWindow* window = Open();
  ASSERT_NE(window, nullptr);
  const int width = window->width();
  const int smallest = window->minimumSizeHint().width();
  window->close();
  QString term = QStringLiteral("x");
  while (term.size() < 1001) term += QStringLiteral("+x");
  Type(Form->Edit1, term);
  window = Open();
  EXPECT_EQ(window->width(), width);
  EXPECT_EQ(window->minimumSizeHint().width(), smallest);
  const QString line = "f(x) = " + term + " über [a; b] = [0; 2]";
  EXPECT_EQ(window->TaskLine->text(), line);
  EXPECT_EQ(window->TaskLine->toolTip(), line);
  window->CancelComputation();
}

// Where the integral does not exist, "Genauigkeit" answers at once instead of trying every n.
TEST_F(ConvergenceWindowTest, WithoutAnIntegralTheToleranceIsAnsweredAtOnce) {
  TypeTask("1/x", "-1", "1");
  TConvergenceWindow* window = Open();
  ASSERT_NE(window, nullptr);
  QElapsedTimer timer;
  timer.start();
  while (window->Computing() && timer.elapsed() < 20000) QTest::qWait(5);
  EXPECT_FALSE(window->Computing());
  EXPECT_EQ(window->IntegralLine->text().toStdString(), "existiert nicht");
  EXPECT_EQ(window->ToleranceAnswer->text().toStdString(),
            "Das Integral existiert nicht: Obersumme - Untersumme wird für kein n kleiner als 0,01.");
  window->CancelComputation();
}

// The window shrinks far enough to sit beside the main window on a 1600 x 900 screen and to
// fit a 1920 x 1080 screen at 200 % (960 x 540 in the window's own pixels), every control of
// it in reach; the table scrolls and the picture scales.
TEST_F(ConvergenceWindowTest, ShrinksToFitBesideTheMainWindowAndOnAProjector) {
  TypeTask("exp(x)", "0", "1");
  TConvergenceWindow* window = OpenAndWait();
  ASSERT_NE(window, nullptr);
  const QSize smallest = window->minimumSizeHint().expandedTo(window->minimumSize());
  // Beside the main window, with room for two window frames.
  EXPECT_LE(smallest.width() + Form->frameGeometry().width(), 1600 - 16) << smallest.width();
  // At 200 %: a title bar of 30 pixels at most fits above it.
  EXPECT_LE(smallest.width(), 960 - 8);
  EXPECT_LE(smallest.height(), 540 - 30 - 8) << smallest.height();
  window->resize(smallest);
  Settle();
  for (QWidget* control : {static_cast<QWidget*>(window->RecomputeButton), static_cast<QWidget*>(window->CancelButton),
                           static_cast<QWidget*>(window->CopyTableButton), static_cast<QWidget*>(window->SaveTableButton),
                           static_cast<QWidget*>(window->ToleranceButton), static_cast<QWidget*>(window->PartCountSlider),
                           static_cast<QWidget*>(window->PictureView), static_cast<QWidget*>(window->StatusLine)}) {
    const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
    EXPECT_TRUE(window->rect().contains(place)) << control->metaObject()->className() << " at " << place.x() << ","
                                                << place.y() << " " << place.width() << "x" << place.height();
    EXPECT_GT(control->width(), 0);
  }
  EXPECT_GT(window->Table->viewport()->height(), window->Table->verticalHeader()->defaultSectionSize());
}

// At the window's smallest width each tab of the table but "Alle Spalten" shows its columns side
// by side without sideways scrolling, every cell and every header line whole; n stands in each
// tab, and those tabs together show every column. The tabs themselves fit, without arrows.
TEST_F(ConvergenceWindowTest, EachColumnGroupIsReadWithoutSidewaysScrollingAtTheSmallestWidth) {
  const struct {
    const char* Term;
    const char* A;
    const char* B;
  } Tasks[] = {{"exp(x)", "0", "1"}, {"4-x^2", "0", "2"}, {"sin(x)", "0", "3"}};
  for (const auto& task : Tasks) {
    SCOPED_TRACE(task.Term);
    TypeTask(task.Term, task.A, task.B);
    TConvergenceWindow* window = Open();
    ASSERT_NE(window, nullptr);
    Form->RunHandler([window] { window->Recompute(); });
    WaitForTable(*window);
    window->resize(window->minimumSizeHint().expandedTo(window->minimumSize()));
    Settle();
    QTableWidget& table = *window->Table;
    const QFontMetrics cellMetrics = table.fontMetrics();
    const QFontMetrics headerMetrics = table.horizontalHeader()->fontMetrics();
    const int headerMargin = table.horizontalHeader()->style()->pixelMetric(QStyle::PM_HeaderMargin);
    EXPECT_LE(window->ColumnGroups->sizeHint().width(), window->ColumnGroups->width());
    std::set<int> shown;
    for (int group = 0; group < ColumnGroupCount; ++group) {
      if (group == cgAll) continue;
      SCOPED_TRACE(window->ColumnGroups->tabText(group).toStdString());
      window->ColumnGroups->setCurrentIndex(group);
      Settle();
      EXPECT_FALSE(table.isColumnHidden(ccPartCount));
      EXPECT_EQ(table.horizontalScrollBar()->maximum(), 0) << "viewport " << table.viewport()->width();
      for (int column = 0; column < ConvergenceColumnCount; ++column) {
        if (table.isColumnHidden(column)) continue;
        shown.insert(column);
        const int width = table.columnWidth(column);
        EXPECT_LE(table.columnViewportPosition(column) + width, table.viewport()->width()) << column;
        for (const QString& line : table.horizontalHeaderItem(column)->text().split('\n'))
          EXPECT_LE(headerMetrics.horizontalAdvance(line) + 2 * headerMargin, width) << line.toStdString();
        for (int row = 0; row < table.rowCount(); ++row)
          EXPECT_LE(cellMetrics.horizontalAdvance(table.item(row, column)->text()) + 6, width)
              << table.item(row, column)->text().toStdString();
      }
    }
    EXPECT_EQ(shown.size(), static_cast<std::size_t>(ConvergenceColumnCount));
    window->close();
  }
}

// Where the sampled sums miss a value of f between their points, the window says so; where
// they are the true upper and lower sums, it says nothing.
TEST_F(ConvergenceWindowTest, SaysWhenTheSampledSumsAreNotTheTrueOnes) {
  TypeTask("x^3-2*x", "-2", "2");
  TConvergenceWindow* window = Open();
  ASSERT_NE(window, nullptr);
  WaitForTable(*window);
  EXPECT_TRUE(window->SampledNote->isVisible());
  EXPECT_EQ(window->SampledNote->text().toStdString(),
            "Für n = 2 sind Obersumme und Untersumme nicht die wahre Ober- und Untersumme: f(x) nimmt zwischen den "
            "Stützstellen größere oder kleinere Werte an, als die Streifen zeigen.");
  TypeTask("4-x^2", "0", "2");
  Form->RunHandler([window] { window->Recompute(); });
  WaitForTable(*window);
  EXPECT_FALSE(window->SampledNote->isVisible());
}

} // namespace
