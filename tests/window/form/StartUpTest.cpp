// The window as the user finds it after start: texts, task, view, layout, fonts, focus.

#include <QApplication>

#include "FormFixture.h"
#include "window/form/FormFonts.h"

namespace {

using StartUpTest = FormTest;

TEST_F(StartUpTest, ShowsTheStartTaskWithEmptyResultLinesAndTheResetView) {
  // toStdString() returns UTF-8, so the umlauts match only while this source file is saved and
  // compiled as UTF-8.
  EXPECT_EQ(Form->windowTitle().toStdString(),
            "Näherungswerte für den Inhalt der Fläche zwischen dem Schaubild y=f(x) und der x-Achse über dem "
            "Intervall [a;b]    (Lindqvar)");
  EXPECT_EQ(Form->Edit1->text(), "4-x^2");
  EXPECT_EQ(Form->Edit2->text(), "0");
  EXPECT_EQ(Form->Edit3->text(), "2");
  EXPECT_EQ(Form->Edit4->text(), "4");
  // The four index labels repeat the count from Edit4, one for each result line.
  for (const QLabel* index : {Form->Label14, Form->Label15, Form->Label16, Form->Label17})
    EXPECT_EQ(index->text(), "4");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"", "", "", ""}));

  EXPECT_EQ(Form->Task.Term, "4-x^2");
  EXPECT_EQ(Form->Task.IntervalA, 0.0);
  EXPECT_EQ(Form->Task.IntervalB, 2.0);
  EXPECT_EQ(Form->Task.PartCount, 4);
  // With no kind chosen a pass draws the curve but no bars; the sum buttons set the kind.
  EXPECT_EQ(Form->Task.SumKind, skNone);
  // The fields already hold text here, yet nothing may be pending: a pending edit would be taken
  // over by the next pass, which empties the result lines.
  EXPECT_FALSE(Form->Task.InputsChanged);
  EXPECT_TRUE(Form->Task.RedrawOnEnter);
  EXPECT_EQ(Form->ExprEngine1.Formula(), "4-x^2");
  EXPECT_EQ(Form->ExprEngine1.Variables(), (std::vector<std::string>{"x"}));

  EXPECT_EQ(Form->View.XLeft, -5);
  EXPECT_EQ(Form->View.XUnits, 10);
  EXPECT_EQ(Form->View.YTop, 5);
  EXPECT_EQ(Form->View.YUnits, 10);
  // Ten units at 62 pixels take 620 of the plot's 665 columns. x = 0 lies at column 330, so the
  // left end -5 lies at 330 - 5 * 62 = 20.
  EXPECT_EQ(Form->View.XPixPerUnit, 62);
  EXPECT_EQ(Form->View.YPixPerUnit, 62);
  EXPECT_TRUE(Fake.Shown.empty());
}

TEST_F(StartUpTest, DrawsAxesAndCurveWithoutBars) {
  // At column 100 x is about -3.7, where 4 - x^2 is far below the visible range, so the curve
  // cannot blacken this pixel.
  EXPECT_EQ(Pixel(100, 330), clBlack);  // x-axis
  EXPECT_EQ(Pixel(330, 500), clBlack);  // y-axis
  // y = 4 lies four units above the axis row: 330 - 4 * 62 = 82.
  EXPECT_EQ(Pixel(330, 82), clBlack);   // vertex of 4 - x^2
  // With a = 0, b = 2 and n = 4 a strip is 0.5 units or 31 pixels wide, so the first bar would
  // cover columns 330 to 361 and contain this pixel.
  EXPECT_EQ(Pixel(345, 300), clWhite);  // where the first bar would stand
  EXPECT_EQ(Pixel(0, 300), clBlack);    // frame
  // The picture the widget shows is the pass's picture.
  const QImage shown = Form->grab().toImage();
  // The mask drops the alpha byte that QImage::pixel() returns on top of the colour.
  EXPECT_EQ(shown.pixel(100, 330) & 0xFFFFFFu, clBlack);
  EXPECT_EQ(shown.pixel(345, 300) & 0xFFFFFFu, clWhite);
}

TEST_F(StartUpTest, FocusIsInTheTermField) {
  // This is the window's own focus child, known even while the window is inactive.
  // QApplication::focusWidget() below needs an active window, hence the wait in between.
  EXPECT_EQ(Form->focusWidget(), Form->Edit1);
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  EXPECT_EQ(QApplication::focusWidget(), Form->Edit1);
}

TEST_F(StartUpTest, ClientAreaAndPosition) {
  EXPECT_EQ(Form->size(), QSize(834, 665));
  // frameGeometry() includes the window frame, while size() above covers the client area alone.
  EXPECT_EQ(Form->frameGeometry().topLeft(), QPoint(179, 39));
  EXPECT_EQ(Form->Shape1->geometry(), QRect(0, 0, 665, 665));
  // Shape1 stays hidden and serves as the rectangle of the plot; the picture and the Ctrl+C copy
  // are cut out by its geometry.
  EXPECT_FALSE(Form->Shape1->isVisible());
  EXPECT_FALSE(Form->windowIcon().isNull());
}

TEST_F(StartUpTest, ControlsSitAtTheirPlaces) {
  // geometry() is relative to the parent widget, so compare numbers only between children of one
  // parent. The navigation buttons sit on a grid with gaps of 4: 692 + 36 + 4 = 732, and a long
  // button spans two cells, 36 + 4 + 36 = 76.
  const struct {
    const QWidget* Control;
    QRect Bounds;
  } Cases[] = {
      {Form->Panel1, {668, 0, 165, 433}},   {Form->Edit1, {6, 25, 153, 24}},
      {Form->Edit2, {66, 79, 37, 24}},      {Form->Edit3, {115, 79, 37, 24}},
      {Form->Edit4, {30, 134, 83, 24}},     {Form->BitBtn10, {6, 168, 153, 33}},
      {Form->BitBtn11, {6, 204, 154, 33}},  {Form->BitBtn12, {6, 240, 154, 33}},
      {Form->BitBtn13, {6, 276, 154, 33}},  {Form->Panel2, {6, 320, 154, 105}},
      {Form->Bevel1, {153, 0, 1, 106}},     {Form->Panel3, {672, 435, 161, 25}},
      {Form->BitBtn7, {732, 464, 36, 36}},  {Form->BitBtn1, {692, 504, 36, 36}},
      {Form->BitBtn6, {732, 504, 36, 36}},  {Form->BitBtn2, {772, 504, 36, 36}},
      {Form->BitBtn5, {732, 544, 36, 36}},  {Form->BitBtn3, {672, 584, 76, 36}},
      {Form->BitBtn4, {672, 624, 76, 36}},  {Form->BitBtn8, {752, 584, 36, 76}},
      {Form->BitBtn9, {792, 584, 36, 76}},
  };
  for (const auto& row : Cases) EXPECT_EQ(row.Control->geometry(), row.Bounds) << row.Control->objectName().toStdString();

  // Index labels sit 8 pixels below their letter, the raised "m" and "z" 4 above it. The blanks in
  // Label1 leave room for Edit2 and Edit3, so changing them shifts the brackets against the
  // fields.
  const struct {
    const QLabel* Label;
    QPoint TopLeft;
    const char* Text;
  } Labels[] = {
      {Form->Label3, {6, 5}, "Funktionsterm f(x) ="},
      {Form->Label4, {6, 59}, "Intervall:"},
      {Form->Label1, {6, 81}, "[a; b] = [           ;           ]"},
      {Form->Label5, {6, 114}, "Anzahl Zerlegungen:"},
      {Form->Label2, {6, 137}, "n = "},
      {Form->Label6, {8, 8}, "O"},
      {Form->Label7, {8, 32}, "U"},
      {Form->Label8, {8, 56}, "S"},
      {Form->Label9, {8, 80}, "S"},
      {Form->Label19, {20, 52}, "m"},
      {Form->Label20, {20, 76}, "z"},
      {Form->Label14, {20, 16}, "4"},
      {Form->Label15, {20, 40}, "4"},
      {Form->Label16, {20, 64}, "4"},
      {Form->Label17, {20, 88}, "4"},
      {Form->Label18, {40, 9}, "Navigation"},
  };
  for (const auto& row : Labels) {
    EXPECT_EQ(row.Label->pos(), row.TopLeft) << row.Text;
    EXPECT_EQ(row.Label->text().toStdString(), row.Text);
  }

  // The index starts at x = 20, so the value begins 2 pixels after its right edge. The width is
  // read at run time because a longer count widens the label and moves the values.
  const int valueLeft = Form->Label14->width() + 22;
  // Without this check a label of width 0 would still satisfy the formula, with the values at 22.
  EXPECT_GT(Form->Label14->width(), 0);
  for (const QLabel* value : {Form->Label10, Form->Label11, Form->Label12, Form->Label13})
    EXPECT_EQ(value->x(), valueLeft);
  EXPECT_EQ(Form->Label10->y(), 8);
  // Rows are 24 pixels apart: 8 + 3 * 24 = 80.
  EXPECT_EQ(Form->Label13->y(), 80);
}

TEST_F(StartUpTest, FontsAndColours) {
  const QString family = SansFamily();
  EXPECT_TRUE(family == "Liberation Sans" || family == "DejaVu Sans");
  EXPECT_EQ(Form->font().family(), family);
  // pixelSize() gives -1 for a font set in points, so this also requires a size in pixels.
  EXPECT_EQ(Form->font().pixelSize(), 11);
  EXPECT_FALSE(Form->font().bold());
  // The casts give the braced list one element type; mixed pointer types would not compile.
  for (const QWidget* large : {static_cast<QWidget*>(Form->Edit1), static_cast<QWidget*>(Form->Label3),
                               static_cast<QWidget*>(Form->BitBtn10), static_cast<QWidget*>(Form->Label6),
                               static_cast<QWidget*>(Form->Label10), static_cast<QWidget*>(Form->Label18)}) {
    EXPECT_EQ(large->font().pixelSize(), 13) << large->objectName().toStdString();
    EXPECT_TRUE(large->font().bold()) << large->objectName().toStdString();
  }
  for (const QLabel* index : {Form->Label14, Form->Label19, Form->Label20}) {
    EXPECT_EQ(index->font().pixelSize(), 11);
    EXPECT_TRUE(index->font().bold());
  }
  EXPECT_TRUE(Form->Label18->font().underline());
  EXPECT_EQ(Form->Label18->palette().color(QPalette::WindowText), QColor(128, 128, 128));

  const struct {
    const TBitBtn* Button;
    const char* Caption;
    std::int32_t Tag;
    QColor Colour;
  } Sums[] = {{Form->BitBtn10, "Obersumme", 1, QColor(128, 0, 0)},
              {Form->BitBtn11, "Untersumme", 2, QColor(0, 0, 128)},
              {Form->BitBtn12, "Intervallmitten", 3, QColor(0, 128, 0)},
              {Form->BitBtn13, "Zufallsstellen", 4, QColor(128, 0, 128)}};
  for (const auto& row : Sums) {
    EXPECT_EQ(row.Button->text().toStdString(), row.Caption);
    // A click makes the Tag the task's sum kind, so these numbers must stay equal to the TSumKind
    // values.
    EXPECT_EQ(row.Button->Tag, row.Tag);
    EXPECT_EQ(row.Button->palette().color(QPalette::ButtonText), row.Colour) << row.Caption;
    EXPECT_EQ(row.Button->Glyph().size(), QSize(32, 27));
    // The picture keeps 5 pixels from the right edge: on BitBtn10, 153 - 5 - 32 = 116.
    EXPECT_EQ(row.Button->GlyphLeft(), row.Button->width() - 5 - 32);
  }
  // Samples from each result row; a row has the colour of its button's caption.
  const struct {
    const QLabel* Label;
    QColor Colour;
  } Rows[] = {{Form->Label6, QColor(128, 0, 0)},  {Form->Label10, QColor(128, 0, 0)},
              {Form->Label15, QColor(0, 0, 128)}, {Form->Label19, QColor(0, 128, 0)},
              {Form->Label12, QColor(0, 128, 0)}, {Form->Label9, QColor(128, 0, 128)},
              {Form->Label20, QColor(128, 0, 128)}};
  for (const auto& row : Rows)
    EXPECT_EQ(row.Label->palette().color(QPalette::WindowText), row.Colour) << row.Label->objectName().toStdString();
}

TEST_F(StartUpTest, NavigationButtonsShowPicturesWithGermanHints) {
  const struct {
    const TBitBtn* Button;
    const char* Hint;
    QSize Picture;
    int Margin;
  } Cases[] = {
      {Form->BitBtn1, "Nach links verschieben", {27, 28}, 2},  {Form->BitBtn2, "Nach rechts verschieben", {27, 28}, 2},
      {Form->BitBtn7, "Nach oben verschieben", {28, 27}, 2},   {Form->BitBtn5, "Nach unten verschieben", {28, 27}, 2},
      {Form->BitBtn3, "x-Achse strecken", {57, 28}, 8},        {Form->BitBtn4, "x-Achse stauchen", {57, 28}, 8},
      {Form->BitBtn8, "y-Achse strecken", {28, 57}, 2},        {Form->BitBtn9, "y-Achse stauchen", {28, 57}, 2},
      {Form->BitBtn6, "Ansicht zurücksetzen", {27, 28}, 2},
  };
  for (const auto& row : Cases) {
    EXPECT_EQ(row.Button->toolTip().toStdString(), row.Hint);
    // These buttons have no caption, so the hint is their only text.
    EXPECT_TRUE(row.Button->text().isEmpty());
    EXPECT_EQ(row.Button->Glyph().size(), row.Picture) << row.Hint;
    EXPECT_EQ(row.Button->GlyphLeft(), row.Margin) << row.Hint;
    // Only the Tab bit is tested, so focus by click stays open. The tab order in the next test
    // depends on these buttons being skipped.
    EXPECT_FALSE(row.Button->focusPolicy() & Qt::TabFocus) << row.Hint;
  }
}

TEST_F(StartUpTest, TabGoesThroughTheFieldsAndSumButtonsAndBack) {
  Form->activateWindow();
  // Until the window is active QApplication::focusWidget() may be null, and the key clicks below
  // would have no target.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  Form->Edit1->setFocus();
  const QWidget* Expected[] = {Form->Edit2,    Form->Edit3,    Form->Edit4,    Form->BitBtn10, Form->BitBtn11,
                               Form->BitBtn12, Form->BitBtn13, Form->Edit1};
  for (const QWidget* next : Expected) {
    // Each key goes to the widget reached by the previous one, so one wrong stop also shifts the
    // comparisons after it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
}

TEST_F(StartUpTest, StartUpStepsRunOnlyOnce) {
  Click(Form->BitBtn10);
  // The line must be filled first, or its survival below would prove nothing.
  ASSERT_EQ(Caption(Form->Label10), "= 6,25");
  Form->hide();
  // Showing again sends a second show event. Start-up steps run twice would empty the line, reset
  // the kind to skNone and leave the bar's pixel white.
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  Settle();
  EXPECT_EQ(Caption(Form->Label10), "= 6,25");
  EXPECT_EQ(Form->Task.SumKind, skUpper);
  EXPECT_EQ(Pixel(345, 300), clMaroon);
}

} // namespace
