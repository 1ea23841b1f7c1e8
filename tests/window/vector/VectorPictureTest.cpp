// The picture in vector form: SVG and PDF drawn by the same pass as the window's image,
// checked with real renderers (rsvg-convert, pdftoppm) against the window's pixels wherever
// no text, no wide and no slanted line lies; the caption line; the worksheet's one page with
// task, values and table rows (pdftotext); saving from the plot menu; --out by suffix.

#include <QContextMenuEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "FormFixture.h"
#include "MenuAnswer.h"
#include "ProgramRun.h"
#include "window/extras/PairedSumsView.h"
#include "window/extras/VectorExport.h"
#include "window/canvas/ImageCanvas.h"
#include "window/form/PlotPicture.h"
#include "window/vector/VectorPicture.h"

namespace {

// Draws on an image canvas and marks the pixels where two renderers may rightly differ: text
// cells, and lines wider than a pixel or slanted (anti-aliased edges), two pixels around each.
class TSoftPixelCanvas final : public TCanvas {
public:
  TSoftPixelCanvas(int width, int height) : Image(width, height), Soft(static_cast<std::size_t>(width) * height) {}

  void SetPenColor(TColor color) override { Image.SetPenColor(color); }
  void SetPenWidth(int width) override {
    PenWidth = width;
    Image.SetPenWidth(width);
  }
  void SetBrushColor(TColor color) override { Image.SetBrushColor(color); }
  void SetFontSize(int points) override { Image.SetFontSize(points); }
  void SetFontBold(bool bold) override { Image.SetFontBold(bold); }
  void MoveTo(int x, int y) override {
    X = x;
    Y = y;
    Image.MoveTo(x, y);
  }
  void LineTo(int x, int y) override {
    if (PenWidth > 1 || (x != X && y != Y))
      Mark(std::min(X, x) - PenWidth - 2, std::min(Y, y) - PenWidth - 2, std::max(X, x) + PenWidth + 2,
           std::max(Y, y) + PenWidth + 2);
    X = x;
    Y = y;
    Image.LineTo(x, y);
  }
  void FillRect(int left, int top, int right, int bottom) override { Image.FillRect(left, top, right, bottom); }
  void FrameRect(int left, int top, int right, int bottom) override { Image.FrameRect(left, top, right, bottom); }
  void TextOut(int x, int y, const std::string& text) override {
    Mark(x - 2, y - 2, x + Image.TextWidth(text) + 2, y + Image.TextHeight(text) + 2);
    Image.TextOut(x, y, text);
  }
  int TextWidth(const std::string& text) override { return Image.TextWidth(text); }
  int TextHeight(const std::string& text) override { return Image.TextHeight(text); }

  bool IsSoft(int x, int y) const { return Soft[static_cast<std::size_t>(y) * Image.Width() + x]; }

  TImageCanvas Image;

private:
  void Mark(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    for (std::int64_t y = std::max<std::int64_t>(top, 0); y <= std::min<std::int64_t>(bottom, Image.Height() - 1); ++y)
      for (std::int64_t x = std::max<std::int64_t>(left, 0); x <= std::min<std::int64_t>(right, Image.Width() - 1); ++x)
        Soft[static_cast<std::size_t>(y) * Image.Width() + x] = true;
  }

  std::vector<bool> Soft;
  int PenWidth = 1;
  int X = 0, Y = 0;
};

class TSoftPixelTarget final : public TPlotTarget {
public:
  explicit TSoftPixelTarget(TSoftPixelCanvas& canvas) : Surface(canvas) {}
  TCanvas& Canvas() override { return Surface; }
  int PlotWidth() override { return Surface.Image.Width(); }
  int PlotHeight() override { return Surface.Image.Height(); }
  int ClientWidth() override { return Surface.Image.Width(); }
  int ClientHeight() override { return Surface.Image.Height(); }
  TColor WindowColor() override { return clWhite; }
  void SetResultLine(std::int32_t, const std::string&) override {}

private:
  TSoftPixelCanvas& Surface;
};

// Runs a tool; its standard output, or nothing with the failure noted by gtest.
QByteArray RunTool(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  const bool finished = process.waitForFinished(60000);
  EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
      << tool.toStdString() << " failed (scripts/setup.sh installs it): " << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput();
}

class VectorPictureTest : public FormTest {
protected:
  TVectorExport& Export() { return *Extras.Vector; }

  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = Folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  // The document rendered at one pixel per pixel of the plot area.
  QImage Rendered(TVectorFormat format, const QByteArray& bytes, int width, int height) {
    if (format == TVectorFormat::Svg) {
      const QString svg = Write(QStringLiteral("bild.svg"), bytes);
      const QString png = Folder.filePath(QStringLiteral("svg.png"));
      RunTool(QStringLiteral("rsvg-convert"), {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), png, svg});
      return QImage(png).convertToFormat(QImage::Format_RGB32);
    }
    const QString pdf = Write(QStringLiteral("bild.pdf"), bytes);
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), QStringLiteral("-W"), QString::number(width),
                                          QStringLiteral("-H"), QString::number(height), pdf,
                                          Folder.filePath(QStringLiteral("pdf"))});
    return QImage(Folder.filePath(QStringLiteral("pdf.png"))).convertToFormat(QImage::Format_RGB32);
  }

  QTemporaryDir Folder;
};

// Pixel for pixel where no text is: the bars, separators, axes, ticks, frame and white of the
// rendered SVG and PDF are the window's own, and so is everything the soft pixels leave.
TEST_F(VectorPictureTest, RenderedSvgAndPdfShowTheWindowsPixelsWhereNoTextIs) {
  const struct {
    const char* Term;
    const char* A;
    const char* B;
    const char* N;
    TBitBtn* TForm1::*Button;
    bool Paired;
  } Cases[] = {
      {"4-x^2", "0", "2", "4", &TForm1::BitBtn10, false},      // the start task's upper sum
      {"exp(x)", "-1", "1,5", "7", &TForm1::BitBtn11, false},  // a lower sum
      {"sin(x)", "-3", "3", "12", &TForm1::BitBtn12, false},   // midpoints on both sides of the axis
      {"sin(x)", "-3", "3", "12", &TForm1::BitBtn10, true},    // both sums in one picture
  };
  for (const auto& task : Cases) {
    Start();
    Enter(Form->Edit1, task.Term);
    Enter(Form->Edit2, task.A);
    Enter(Form->Edit3, task.B);
    Enter(Form->Edit4, task.N);
    Click((*Form).*task.Button);
    if (task.Paired) Extras.PairedSums->SetOn(true);
    Settle();
    const QImage window = PlotPicture(*Form).convertToFormat(QImage::Format_RGB32);

    const TPictureRequest request = PictureRequestOf(*Form);
    TSoftPixelCanvas soft(request.Width, request.Height);
    TSoftPixelTarget target(soft);
    TPictureRequest state = request;
    TPlotter plotter(Form->ExprEngine1, state.Task, state.View, state.Random, target, Fake);
    plotter.CopyRandomRecordFrom(Form->DrawingPass());
    plotter.PairedSums = request.PairedSums;
    plotter.DrawPlot(false);
    ASSERT_TRUE(soft.Image.Image() == window) << task.Term << ": the pass on the image is not the window's picture";

    for (const TVectorFormat format : {TVectorFormat::Svg, TVectorFormat::Pdf}) {
      const char* name = format == TVectorFormat::Svg ? "SVG" : "PDF";
      const QImage rendered = Rendered(format, Export().PictureBytes(format), request.Width, request.Height);
      ASSERT_EQ(rendered.size(), window.size()) << task.Term << ", " << name;
      std::int64_t compared = 0, differing = 0;
      for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x) {
          if (soft.IsSoft(x, y)) continue;
          ++compared;
          if ((rendered.pixel(x, y) & 0xFFFFFFu) != (window.pixel(x, y) & 0xFFFFFFu)) {
            if (differing == 0)
              ADD_FAILURE() << task.Term << ", " << name << ": first differing pixel (" << x << ", " << y << ")";
            ++differing;
          }
        }
      EXPECT_EQ(differing, 0) << task.Term << ", " << name;
      // Text and curve cover only a small part: most of the picture is compared.
      EXPECT_GT(compared, window.width() * window.height() * 8 / 10) << task.Term << ", " << name;
    }
  }
}

// The caption line below the picture names the task, the kind and the value; the SVG's text
// stays text, the size is the plot area's and the caption band's.
TEST_F(VectorPictureTest, TheCaptionNamesTheTaskAndTheValue) {
  Click(Form->BitBtn11);
  EXPECT_FALSE(Export().CaptionShown());
  const QByteArray plain = Export().PictureBytes(TVectorFormat::Svg);
  EXPECT_TRUE(plain.contains("<svg width=\"665\" height=\"665\""));
  EXPECT_FALSE(plain.contains("Untersumme"));
  Export().SetCaptionShown(true);
  const QByteArray captioned = Export().PictureBytes(TVectorFormat::Svg);
  EXPECT_TRUE(captioned.contains("<svg width=\"665\" height=\"689\""));
  EXPECT_TRUE(captioned.contains("f(x) = 4-x^2;  [a; b] = [0; 2];  n = 4;  Untersumme = 4,25"));

  const QString pdf = Write(QStringLiteral("bild.pdf"), Export().PictureBytes(TVectorFormat::Pdf));
  const QString text = QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
  EXPECT_TRUE(text.contains(QStringLiteral("f(x) = 4-x^2; [a; b] = [0; 2]; n = 4; Untersumme = 4,25")) ||
              text.contains(QStringLiteral("f(x) = 4-x^2;  [a; b] = [0; 2];  n = 4;  Untersumme = 4,25")))
      << text.toStdString();

  // Both sums in one picture: both values and O − U.
  Extras.PairedSums->SetOn(true);
  Settle();
  EXPECT_TRUE(Export().PictureBytes(TVectorFormat::Svg)
                  .contains("n = 4;  Obersumme = 6,25;  Untersumme = 4,25;  O − U = 2"));
}

// One A4 page: the heading, the picture with its caption, the task, the four values for the
// task's n and the first rows of the table "Konvergenz".
TEST_F(VectorPictureTest, TheWorksheetHoldsPictureTaskValuesAndTableRows) {
  Click(Form->BitBtn10);
  const QString pdf = Write(QStringLiteral("blatt.pdf"), Export().WorksheetBytes());
  const QString info = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {pdf}));
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
  const QString text = QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}))
                           .simplified();
  for (const char* expected : {"Arbeitsblatt", "f(x) = 4-x^2; [a; b] = [0; 2]; n = 4; Obersumme = 6,25",
                               "Aufgabe: Die Fläche zwischen dem Graphen von f(x) = 4-x^2 und der x-Achse über [0; 2]",
                               "Obersumme = 6,25", "Untersumme = 4,25", "Intervallmitten = 5,375",
                               "Obersumme - Untersumme = 2", "Die ersten Zeilen der Tabelle „Konvergenz“:",
                               // The rows of n = 2 and n = 32 with upper, lower and midpoint sum.
                               "2 7 3 5,5", "32 5,45703125 5,20703125 5,333984375"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n in: " << text.toStdString();
  // The picture itself: a maroon bar on the page.
  const QString png = Folder.filePath(QStringLiteral("blatt"));
  RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("48"), QStringLiteral("-png"),
                                        QStringLiteral("-singlefile"), pdf, png});
  const QImage page(png + QStringLiteral(".png"));
  bool maroon = false;
  for (int y = 0; y < page.height() && !maroon; ++y)
    for (int x = 0; x < page.width() && !maroon; ++x) maroon = (page.pixel(x, y) & 0xFFFFFFu) == clMaroon;
  EXPECT_TRUE(maroon);
}

// The plot menu's entries write the files where the save dialog says.
TEST_F(VectorPictureTest, ThePlotMenuSavesSvgPdfAndTheWorksheet) {
  Click(Form->BitBtn12);
  const struct {
    const char* Entry;
    const char* File;
    const char* Start;
  } Entries[] = {
      {"Bild als SVG speichern …", "bild.svg", "<?xml"},
      {"Bild als PDF speichern …", "bild.pdf", "%PDF"},
      {"Arbeitsblatt speichern …", "blatt.pdf", "%PDF"},
  };
  for (const auto& entry : Entries) {
    const QString path = Folder.filePath(QString::fromUtf8(entry.File));
    SaveDialogs.Paths = {path};
    QStringList offered;
    ChooseInNextMenu(QString::fromUtf8(entry.Entry), offered);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(200, 200), Form->mapToGlobal(QPoint(200, 200)));
    QCoreApplication::sendEvent(Form.get(), &event);
    Settle();
    EXPECT_TRUE(offered.contains(QString::fromUtf8(entry.Entry)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << entry.File;
    EXPECT_TRUE(file.readAll().startsWith(entry.Start)) << entry.File;
  }
  EXPECT_EQ(SaveDialogs.Captions,
            (QStringList{"Bild speichern unter", "Bild speichern unter", "Arbeitsblatt speichern unter"}));
  EXPECT_TRUE(SaveDialogs.Errors.isEmpty());
}

// --out chooses the format by the suffix; the vector picture is the PNG's pass, the value
// line the same; --caption adds the caption.
TEST_F(VectorPictureTest, TheCommandLineWritesSvgAndPdfBySuffix) {
  const QStringList task{"--term", "x^2", "--a", "0", "--b", "1,5", "--n", "6", "--sum", "random"};
  const TProgramRun png = RunProgram(task + QStringList{"--out", Folder.filePath("bild.png")});
  ASSERT_EQ(png.ExitCode, 0) << png.Err;
  const TProgramRun svg = RunProgram(task + QStringList{"--caption", "--out", Folder.filePath("bild.svg")});
  ASSERT_EQ(svg.ExitCode, 0) << svg.Err;
  EXPECT_EQ(svg.Out, png.Out);
  const TProgramRun pdf = RunProgram(task + QStringList{"--out", Folder.filePath("BILD.PDF")});
  ASSERT_EQ(pdf.ExitCode, 0) << pdf.Err;
  QFile svgFile(Folder.filePath("bild.svg")), pdfFile(Folder.filePath("BILD.PDF"));
  ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
  ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
  const QByteArray svgBytes = svgFile.readAll();
  const QByteArray pdfBytes = pdfFile.readAll();
  EXPECT_TRUE(pdfBytes.startsWith("%PDF"));
  std::string value = png.Out;
  value.pop_back();  // the line's end
  EXPECT_TRUE(svgBytes.contains(("f(x) = x^2;  [a; b] = [0; 1,5];  n = 6;  Zufallsstellen = " + value).c_str()));

  // The random bars are those of the PNG: its pixels where no text is.
  const QImage reference = QImage(Folder.filePath("bild.png")).convertToFormat(QImage::Format_RGB32);
  const QImage rendered = Rendered(TVectorFormat::Pdf, pdfBytes, 665, 665);
  // Just above the axis row 330, away from the curve: x from 0,56 on, where f is 0,31 or more.
  for (const int column : {365, 380, 395, 420})
    EXPECT_EQ(rendered.pixel(column, 328) & 0xFFFFFFu, reference.pixel(column, 328) & 0xFFFFFFu) << column;
  EXPECT_EQ(reference.pixel(380, 328) & 0xFFFFFFu, clPurple);

  // A wrong input writes no file, whatever the format.
  const TProgramRun wrong = RunProgram({"--term", "x^", "--out", Folder.filePath("falsch.svg")});
  EXPECT_EQ(wrong.ExitCode, 2);
  EXPECT_FALSE(QFile::exists(Folder.filePath("falsch.svg")));
}

} // namespace
