#pragma once
// A push button with a caption and a picture placed as the classic picture buttons place
// them: the picture Margin pixels from its side, Spacing pixels between picture and caption.

#include <QImage>
#include <QPushButton>

#include <cstdint>
#include <functional>

class QPainter;

class TBitBtn : public QPushButton {
  Q_OBJECT
public:
  enum TButtonLayout { blGlyphLeft, blGlyphRight };

  explicit TBitBtn(QWidget* parent);

  void SetGlyph(const QImage& glyph, TButtonLayout layout, int margin, int spacing);
  const QImage& Glyph() const { return FGlyph; }
  // Left edge of the picture inside the button, by layout and margin.
  int GlyphLeft() const;

  std::int32_t Tag = 0;  // the sum kind of a sum button
  // Drawn over the face and the picture, under the caption: the keyboard focus frame, where
  // the window tracks how the focus came. Unset: no frame.
  std::function<void(QPainter&, const QWidget&)> PaintFocusFrame;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QImage FGlyph;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = 0;
  int FSpacing = 0;
};
