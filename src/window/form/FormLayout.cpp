/*
 * Builds the main window's controls at fixed design coordinates, connects them to the form's
 * handlers and keeps the right-hand column at the right edge. CreateControls has to run first:
 * ConnectHandlers uses the buttons and fields it makes, and FollowRightEdge walks the list of
 * distances it records at its end. Clicks and text changes then go through RunHandler to the
 * form's methods, while each resize calls FollowRightEdge. Controls belong to their Qt parents,
 * and coordinates count from the parent's corner, so what sits in a panel moves with it.
 */
#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sums/TaskState.h"
#include "window/form/ButtonGlyphs.h"
#include "window/form/FormFonts.h"
#include "window/form/FormTexts.h"
#include "window/form/Unit1.h"

namespace {

// The width for which the coordinates below are laid out; the distances kept for FollowRightEdge
// are measured from it.
constexpr int DesignClientWidth = 834;

QColor ToQColor(TColor color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

// Changes one role in a copy of the widget's palette and sets it back, so the other roles stay.
// Without a colour group, setColor covers the active, inactive and disabled states alike.
void SetTextColor(QWidget* widget, QPalette::ColorRole role, TColor color) {
  QPalette palette = widget->palette();
  palette.setColor(role, ToQColor(color));
  widget->setPalette(palette);
}

// Panels and the bevel: a frame of one pixel line width at its bounds.
QFrame* MakeFrame(QWidget* parent, const char* name, int style, const QRect& bounds) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QString::fromUtf8(name));
  frame->setFrameStyle(style);
  frame->setLineWidth(1);
  frame->setGeometry(bounds);
  return frame;
}

// A label sizes itself to its text.
QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, const char* text, const QFont& font) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(font);
  label->move(left, top);
  // Has to follow setFont, because the size is measured with the font in force.
  label->adjustSize();
  return label;
}

// The start text is also the first task: FormActivate reads and converts the fields, so a number
// field needs a text that parses.
QLineEdit* MakeEdit(QWidget* parent, const char* name, int left, int top, int width, const char* text) {
  auto* edit = new QLineEdit(QString::fromUtf8(text), parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setFont(LargeFont());
  edit->setGeometry(left, top, width, 24);
  return edit;
}

TBitBtn* MakeSumButton(QWidget* parent, const char* name, int top, int width, const char* caption,
                       TSumKind kind) {
  auto* button = new TBitBtn(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(QString::fromUtf8(caption));
  button->setFont(LargeFont());
  SetTextColor(button, QPalette::ButtonText, SumKindColor(kind));
  button->setGeometry(6, top, width, 33);
  button->SetGlyph(SumGlyph(kind), TBitBtn::blGlyphRight, 5, 10);
  // BitBtnSummeClick casts this back to the kind, which lets the four buttons share one handler.
  button->Tag = kind;
  return button;
}

TBitBtn* MakeNavButton(QWidget* parent, const char* name, int left, int top, int width, int height,
                       TNavFigure figure, int margin, const char* hint) {
  auto* button = new TBitBtn(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(left, top, width, height);
  button->SetGlyph(NavGlyph(figure), TBitBtn::blGlyphLeft, margin, 4);
  button->setToolTip(QString::fromUtf8(hint));
  button->setFocusPolicy(Qt::ClickFocus);  // not in the tab sequence
  return button;
}

// A label whose runs of blanks lie under input fields: the text after each run starts at a
// set column, so that "[a; b] = [ ... ; ... ]" shows its ";" between the fields a and b and
// its "]" after b whatever the blanks of the substitute face measure.
class TBlankRunLabel final : public QLabel {
public:
  using QLabel::QLabel;

  // Columns (in the label) where the text after the first, second, ... run of blanks starts.
  void SetRunEnds(std::vector<double> columns) {
    // Columns should ascend, since Layout jumps to each one and gives the last x as the width.
    RunEnds = std::move(columns);
    updateGeometry();
    adjustSize();
    update();
  }

  QSize sizeHint() const override {
    const QSize natural = QLabel::sizeHint();
    // The set columns can push the text beyond its natural width; without the larger of the two,
    // adjustSize would cut off the end.
    return {std::max(natural.width(), static_cast<int>(std::ceil(Layout(nullptr)))), natural.height()};
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    Layout(&painter);
  }

private:
  // Draws the text when a painter is given; gives the width of the text either way.
  double Layout(QPainter* painter) const {
    // Walks the text in alternating pieces of blanks and non-blanks, moving x along. In "[a; b] =
    // [ ... ; ... ]" the three single blanks advance x as usual, the first run sets x to column 0
    // for the ";" and the second to column 1 for the "]". Measuring and drawing share this walk,
    // so the size hint fits what is painted.
    const QFontMetricsF metrics(font());
    const QString content = text();
    double x = 0;
    std::size_t run = 0;
    for (int i = 0; i < content.size();) {
      int next = i;
      if (content[i] == QLatin1Char(' ')) {
        while (next < content.size() && content[next] == QLatin1Char(' ')) ++next;
        // A single blank between words stays an ordinary blank; a run lies under a field.
        const bool isRun = next - i > 1;
        // A run at the end of the text, or one without a column, keeps its natural width.
        if (isRun && next < content.size() && run < RunEnds.size())
          x = RunEnds[run];
        else
          x += metrics.horizontalAdvance(content.mid(i, next - i));
        if (isRun) ++run;
      } else {
        while (next < content.size() && content[next] != QLatin1Char(' ')) ++next;
        const QString piece = content.mid(i, next - i);
        // drawText takes the baseline, so the ascent puts the top of the text at the label's top.
        if (painter) painter->drawText(QPointF(x, metrics.ascent()), piece);
        x += metrics.horizontalAdvance(piece);
      }
      i = next;
    }
    return x;
  }

  // Empty until SetRunEnds is called; the label then measures like an ordinary one.
  std::vector<double> RunEnds;
};

} // namespace

void TForm1::CreateControls() {
  // Never shown: its bounds only serve as the plot area that TFormPlotTarget reports. The 665 is
  // 834 less the 169 of the right column.
  Shape1 = new QWidget(this);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  Shape1->setGeometry(0, 0, 665, 665);
  Shape1->hide();

  // The arrows form a cross around BitBtn6 at (732, 504), in steps of 40: 36 for a button and 4
  // for the gap.
  BitBtn1 = MakeNavButton(this, "BitBtn1", 692, 504, 36, 36, TNavFigure::ArrowLeft, 2, PanLeftHint);
  BitBtn2 = MakeNavButton(this, "BitBtn2", 772, 504, 36, 36, TNavFigure::ArrowRight, 2, PanRightHint);
  BitBtn3 = MakeNavButton(this, "BitBtn3", 672, 584, 76, 36, TNavFigure::ArrowsOutX, 8, StretchXHint);
  BitBtn4 = MakeNavButton(this, "BitBtn4", 672, 624, 76, 36, TNavFigure::ArrowsInX, 8, SqueezeXHint);
  BitBtn5 = MakeNavButton(this, "BitBtn5", 732, 544, 36, 36, TNavFigure::ArrowDown, 2, PanDownHint);
  BitBtn7 = MakeNavButton(this, "BitBtn7", 732, 464, 36, 36, TNavFigure::ArrowUp, 2, PanUpHint);
  BitBtn8 = MakeNavButton(this, "BitBtn8", 752, 584, 36, 76, TNavFigure::ArrowsOutY, 2, StretchYHint);
  BitBtn9 = MakeNavButton(this, "BitBtn9", 792, 584, 36, 76, TNavFigure::ArrowsInY, 2, SqueezeYHint);
  BitBtn6 = MakeNavButton(this, "BitBtn6", 732, 504, 36, 36, TNavFigure::Circle, 2, ResetViewHint);

  Panel1 = MakeFrame(this, "Panel1", QFrame::Panel | QFrame::Raised, QRect(668, 0, 165, 433));

  const QFont large = LargeFont();
  Label3 = MakeLabel(Panel1, "Label3", 6, 5, "Funktionsterm f(x) =", large);
  Edit1 = MakeEdit(Panel1, "Edit1", 6, 25, 153, "4-x^2");
  Label4 = MakeLabel(Panel1, "Label4", 6, 59, "Intervall:", large);
  // Made before Edit2 and Edit3 because later siblings lie on top; the label stretches beneath
  // both fields and would otherwise cover them. The local pointer keeps the derived type for
  // SetRunEnds.
  auto* intervalLabel = new TBlankRunLabel(QString::fromUtf8("[a; b] = [           ;           ]"), Panel1);
  intervalLabel->setObjectName(QStringLiteral("Label1"));
  intervalLabel->setFont(large);
  intervalLabel->move(6, 81);
  Label1 = intervalLabel;
  Edit2 = MakeEdit(Panel1, "Edit2", 66, 79, 37, "0");
  Edit3 = MakeEdit(Panel1, "Edit3", 115, 79, 37, "2");
  Label5 = MakeLabel(Panel1, "Label5", 6, 114, "Anzahl Zerlegungen:", large);
  Label2 = MakeLabel(Panel1, "Label2", 6, 137, "n = ", large);
  Edit4 = MakeEdit(Panel1, "Edit4", 30, 134, 83, "4");
  {
    // The ";" centred in the gap between a and b, the "]" right after b.
    const QFontMetricsF metrics(large);
    // With Edit2 ending at 103 and Edit3 starting at 115 the middle is 109, or 103 once the
    // label's own left of 6 is taken off.
    const double gapMiddle = (Edit2->geometry().right() + 1 + Edit3->x()) / 2.0;
    intervalLabel->SetRunEnds({gapMiddle - metrics.horizontalAdvance(QLatin1Char(';')) / 2.0 - intervalLabel->x(),
                               Edit3->geometry().right() + 2.0 - intervalLabel->x()});
  }

  BitBtn10 = MakeSumButton(Panel1, "BitBtn10", 168, 153, "Obersumme", skUpper);
  BitBtn11 = MakeSumButton(Panel1, "BitBtn11", 204, 154, "Untersumme", skLower);
  BitBtn12 = MakeSumButton(Panel1, "BitBtn12", 240, 154, "Intervallmitten", skMidpoint);
  BitBtn13 = MakeSumButton(Panel1, "BitBtn13", 276, 154, "Zufallsstellen", skRandom);

  Panel2 = MakeFrame(Panel1, "Panel2", QFrame::Panel | QFrame::Sunken, QRect(6, 320, 154, 105));

  const QFont index = IndexFont();
  // Rows are 24 pixels apart. An index label sits 8 pixels below the top of its letter, and the
  // "m" and "z" sit 4 pixels above it.
  Label6 = MakeLabel(Panel2, "Label6", 8, 8, "O", large);
  Label7 = MakeLabel(Panel2, "Label7", 8, 32, "U", large);
  Label8 = MakeLabel(Panel2, "Label8", 8, 56, "S", large);
  Label9 = MakeLabel(Panel2, "Label9", 8, 80, "S", large);
  // The value labels start empty on top of the letters; ShowPartCountIndex moves them right of the
  // index before values appear.
  Label10 = MakeLabel(Panel2, "Label10", 8, 8, "", large);
  Label11 = MakeLabel(Panel2, "Label11", 8, 32, "", large);
  Label12 = MakeLabel(Panel2, "Label12", 8, 56, "", large);
  Label13 = MakeLabel(Panel2, "Label13", 8, 80, "", large);
  Label14 = MakeLabel(Panel2, "Label14", 20, 16, "", index);
  Label15 = MakeLabel(Panel2, "Label15", 20, 40, "", index);
  Label16 = MakeLabel(Panel2, "Label16", 20, 64, "", index);
  Label17 = MakeLabel(Panel2, "Label17", 20, 88, "", index);
  Label19 = MakeLabel(Panel2, "Label19", 20, 52, "m", index);
  Label20 = MakeLabel(Panel2, "Label20", 20, 76, "z", index);
  const struct {
    QLabel* Label;
    TSumKind Kind;
  } rowColors[] = {{Label6, skUpper},  {Label10, skUpper},    {Label14, skUpper},   {Label7, skLower},
                   {Label11, skLower}, {Label15, skLower},    {Label8, skMidpoint}, {Label12, skMidpoint},
                   {Label16, skMidpoint}, {Label19, skMidpoint}, {Label9, skRandom}, {Label13, skRandom},
                   {Label17, skRandom}, {Label20, skRandom}};
  for (const auto& row : rowColors) SetTextColor(row.Label, QPalette::WindowText, SumKindColor(row.Kind));

  Bevel1 = MakeFrame(Panel2, "Bevel1", QFrame::VLine | QFrame::Sunken, QRect(153, 0, 1, 106));

  Panel3 = MakeFrame(this, "Panel3", QFrame::NoFrame, QRect(672, 435, 161, 25));
  // A copy, so that the underline stays out of the shared large font.
  QFont heading = large;
  heading.setUnderline(true);
  Label18 = MakeLabel(Panel3, "Label18", 40, 9, "Navigation", heading);
  SetTextColor(Label18, QPalette::WindowText, clGray);

  // Each call puts the second control behind the first, so the chain has to be built from front to
  // back.
  setTabOrder(Edit1, Edit2);
  setTabOrder(Edit2, Edit3);
  setTabOrder(Edit3, Edit4);
  setTabOrder(Edit4, BitBtn10);
  setTabOrder(BitBtn10, BitBtn11);
  setTabOrder(BitBtn11, BitBtn12);
  setTabOrder(BitBtn12, BitBtn13);

  // Keeps each control's distance from the right edge of the design width: BitBtn1 gets 834 - 692
  // = 142 and so lands at 858 in a window 1000 wide. Only direct children of the form are listed,
  // as the contents of Panel1 and Panel3 move along. The casts give the list one element type.
  for (QWidget* control : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Panel3),
                           static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(BitBtn2),
                           static_cast<QWidget*>(BitBtn3), static_cast<QWidget*>(BitBtn4),
                           static_cast<QWidget*>(BitBtn5), static_cast<QWidget*>(BitBtn6),
                           static_cast<QWidget*>(BitBtn7), static_cast<QWidget*>(BitBtn8),
                           static_cast<QWidget*>(BitBtn9)})
    RightAnchored.emplace_back(control, DesignClientWidth - control->x());
}

void TForm1::ConnectHandlers() {
  for (TBitBtn* button : {BitBtn10, BitBtn11, BitBtn12, BitBtn13})
    connect(button, &QPushButton::clicked, this, [this, button] { RunHandler([&] { BitBtnSummeClick(button); }); });

  const struct {
    TBitBtn* Button;
    void (TForm1::*Click)(QObject*);
  } navigation[] = {{BitBtn1, &TForm1::BitBtn1Click}, {BitBtn2, &TForm1::BitBtn2Click},
                    {BitBtn3, &TForm1::BitBtn3Click}, {BitBtn4, &TForm1::BitBtn4Click},
                    {BitBtn5, &TForm1::BitBtn5Click}, {BitBtn6, &TForm1::BitBtn6Click},
                    {BitBtn7, &TForm1::BitBtn7Click}, {BitBtn8, &TForm1::BitBtn8Click},
                    {BitBtn9, &TForm1::BitBtn9Click}};
  for (const auto& entry : navigation) {
    TBitBtn* button = entry.Button;
    // Button and method are copied for the lambda, because the table is gone by the time a click
    // arrives.
    auto click = entry.Click;
    connect(button, &QPushButton::clicked, this, [this, button, click] { RunHandler([&] { (this->*click)(button); }); });
  }

  for (QLineEdit* field : {Edit1, Edit2, Edit3, Edit4}) {
    // The form sees key presses before the field does and passes them on, which is how Enter
    // reaches the EditNKeyPress methods.
    field->installEventFilter(this);
    // textChanged also fires when code sets the text. The start texts are already in place here,
    // so they raise no change.
    connect(field, &QLineEdit::textChanged, this, [this, field] { RunHandler([&] { EditChange(field); }); });
  }
}

void TForm1::FollowRightEdge() {
  // Works from the recorded distance and not from the present position, so repeated resizes add up
  // no error.
  for (const auto& [control, distance] : RightAnchored) control->move(width() - distance, control->y());
}
