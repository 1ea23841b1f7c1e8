/*
 * Paints a push button in layers: the style's bare face, the picture, the optional focus frame and
 * last the caption, all placed by the values SetGlyph stored.
 */
#include "window/form/BitBtn.h"

#include <QStyleOptionButton>
#include <QStylePainter>


TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {}

void TBitBtn::SetGlyph(const QImage& glyph, TButtonLayout layout, int margin, int spacing) {
  FGlyph = glyph;
  FLayout = layout;
  FMargin = margin;
  FSpacing = spacing;
  update();
}

int TBitBtn::GlyphLeft() const {
  // A 153 pixel wide button with margin 5 and a 32 pixel picture on the right gives 153 - 5 - 32 =
  // 116; a spacing of 10 then ends the caption at 106.
  return FLayout == blGlyphRight ? width() - FMargin - FGlyph.width() : FMargin;
}

void TBitBtn::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // The style would otherwise draw caption and icon itself, at places of its own.
  option.text.clear();
  option.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButton, option);

  // A pressed button shows its face one pixel down and to the right.
  const int shift = isDown() ? 1 : 0;
  const int glyphLeft = GlyphLeft() + shift;
  const int glyphTop = (height() - FGlyph.height()) / 2 + shift;
  if (!FGlyph.isNull()) painter.drawImage(glyphLeft, glyphTop, FGlyph);
  if (PaintFocusFrame) PaintFocusFrame(painter, *this);

  if (text().isEmpty()) return;
  painter.setFont(font());
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  if (FLayout == blGlyphRight) {
    const int right = FGlyph.isNull() ? width() - FMargin : glyphLeft - FSpacing;
    painter.drawText(QRect(0, shift, right, height()), Qt::AlignRight | Qt::AlignVCenter, text());
  } else {
    const int left = FGlyph.isNull() ? FMargin : glyphLeft + FGlyph.width() + FSpacing;
    painter.drawText(QRect(left, shift, width() - left, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
  }
}
