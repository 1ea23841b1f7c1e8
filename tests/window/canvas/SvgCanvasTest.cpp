// The SVG canvas rendered by a real renderer (rsvg-convert) against the image canvas: the
// pixels of fills, frames and one-pixel lines in every direction, the clip of the plot area,
// text metrics the same as the image's, and texts that XML would otherwise read as markup.

#include "window/canvas/SvgCanvas.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <climits>
#include <cstdlib>

#include <gtest/gtest.h>

#include "window/canvas/ImageCanvas.h"

namespace {

constexpr int Width = 40;
constexpr int Height = 30;

// The SVG document as rsvg-convert renders it on white, one pixel per unit.
QImage Rendered(const QByteArray& document) {
  QTemporaryDir folder;
  const QString svg = folder.filePath(QStringLiteral("bild.svg"));
  const QString png = folder.filePath(QStringLiteral("bild.png"));
  QFile file(svg);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(document);
  file.close();
  QProcess process;
  process.start(QStringLiteral("rsvg-convert"), {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), png, svg});
  EXPECT_TRUE(process.waitForFinished(60000) && process.exitCode() == 0)
      << "rsvg-convert failed (scripts/setup.sh installs it): " << process.readAllStandardError().toStdString();
  return QImage(png).convertToFormat(QImage::Format_RGB32);
}

void ExpectSamePixels(const QImage& rendered, const TImageCanvas& image) {
  ASSERT_EQ(rendered.size(), image.Image().size());
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      ASSERT_EQ(rendered.pixel(x, y) & 0xFFFFFFu, image.PixelAt(x, y)) << "(" << x << ", " << y << ")";
}

// Fills with either order of the corners, a frame, lines along rows and columns in all four
// directions (the end pixel left out), one from far beyond the picture, a fill partly outside.
void DrawAxisShapes(TCanvas& canvas) {
  canvas.SetBrushColor(clNavy);
  canvas.FillRect(30, 25, 5, 18);
  canvas.SetBrushColor(clMaroon);
  canvas.FrameRect(2, 2, 20, 15);
  canvas.FillRect(-5, -5, 4, 4);
  canvas.SetPenColor(clGreen);
  canvas.MoveTo(35, 2);
  canvas.LineTo(35, 20);
  canvas.MoveTo(37, 20);
  canvas.LineTo(37, 2);
  canvas.MoveTo(30, 27);
  canvas.LineTo(3, 27);
  canvas.LineTo(3, 22);  // on from the current point, upwards
  canvas.MoveTo(3, 28);
  canvas.LineTo(30, 28);
  canvas.SetPenColor(clPurple);
  canvas.MoveTo(25, INT_MIN);
  canvas.LineTo(25, INT_MAX);
}

TEST(SvgCanvasTest, FillsFramesAndRowOrColumnLinesAreTheImagesPixels) {
  TImageCanvas image(Width, Height);
  TSvgCanvas svg;
  DrawAxisShapes(image);
  DrawAxisShapes(svg);
  ExpectSamePixels(Rendered(svg.Document(Width, Height, QStringLiteral("Bild"), QString())), image);
}

TEST(SvgCanvasTest, TheClipKeepsDrawingInsideThePlotArea) {
  TSvgCanvas svg;
  svg.BeginClip(20, 10);
  svg.SetBrushColor(clGray);
  svg.FillRect(-100, -100, 100, 100);
  // A wide slanted line leaving the area, in the fill's colour: inside, its edges blend into
  // the fill (up to the renderer's rounding); outside, nothing of it may show.
  svg.SetPenColor(clGray);
  svg.SetPenWidth(3);
  svg.MoveTo(10, 5);
  svg.LineTo(39, 29);
  svg.EndClip();
  const QImage rendered = Rendered(svg.Document(Width, Height, QStringLiteral("Bild"), QString()));
  ASSERT_EQ(rendered.size(), QSize(Width, Height));
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const QRgb pixel = rendered.pixel(x, y);
      if (x < 20 && y < 10)
        ASSERT_LE(std::abs(qRed(pixel) - 0x80) + std::abs(qGreen(pixel) - 0x80) + std::abs(qBlue(pixel) - 0x80), 3)
            << "(" << x << ", " << y << ")";
      else
        ASSERT_EQ(pixel & 0xFFFFFFu, clWhite) << "(" << x << ", " << y << ")";
    }
}

// The pass lays out labels by these widths and heights: they must be the window's.
TEST(SvgCanvasTest, TextMetricsAreTheImageCanvass) {
  TImageCanvas image(1, 1);
  TSvgCanvas svg;
  for (const int points : {8, 10})
    for (const bool bold : {false, true}) {
      image.SetFontSize(points);
      image.SetFontBold(bold);
      svg.SetFontSize(points);
      svg.SetFontBold(bold);
      for (const char* label : {"-5", "0,25", "x", "Obersumme = 6,25"}) {
        EXPECT_EQ(svg.TextWidth(label), image.TextWidth(label)) << label << ", " << points << ", " << bold;
        EXPECT_EQ(svg.TextHeight(label), image.TextHeight(label)) << label << ", " << points << ", " << bold;
      }
    }
}

// Characters XML reads as markup stay the text the user typed; the document stays readable.
TEST(SvgCanvasTest, MarkupCharactersInTextsStayText) {
  const std::string label = "x<1 & y>\"2\" 'z'";
  const QString title = QStringLiteral("Bild <&>");
  const QString description = QStringLiteral("f(x) = x<1 & 2;  n = 4");
  TSvgCanvas svg;
  svg.TextOut(1, 1, label);
  svg.TextOut(1, 15, std::string("a\x01" "b"));  // a control character XML 1.0 cannot hold
  QXmlStreamReader reader(svg.Document(Width, Height, title, description));
  QStringList texts;
  QString readTitle, readDescription, size;
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    if (reader.name() == QStringLiteral("svg"))
      size = reader.attributes().value(QStringLiteral("width")).toString() + " " +
             reader.attributes().value(QStringLiteral("height")).toString() + " " +
             reader.attributes().value(QStringLiteral("viewBox")).toString();
    else if (reader.name() == QStringLiteral("text"))
      texts << reader.readElementText();
    else if (reader.name() == QStringLiteral("title"))
      readTitle = reader.readElementText();
    else if (reader.name() == QStringLiteral("desc"))
      readDescription = reader.readElementText();
  }
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  EXPECT_EQ(size, QStringLiteral("40 30 0 0 40 30"));
  EXPECT_EQ(texts, (QStringList{QString::fromStdString(label), QStringLiteral("ab")}));
  EXPECT_EQ(readTitle, title);
  EXPECT_EQ(readDescription, description);
}

} // namespace
