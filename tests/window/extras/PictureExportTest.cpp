// The plot picture for worksheets: Ctrl+C and the plot's context menu put the plot area's
// pixels on the clipboard; Ctrl+S saves exactly those pixels as PNG, never half-written.

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include "FormFixture.h"
#include "MenuAnswer.h"
#include "window/extras/PictureExport.h"

namespace {

class PictureExportTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Export = Extras.Picture;
    ASSERT_NE(Export, nullptr);
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(Folder.isValid());
  }

  // What the window shows of its plot area, read from the widget itself.
  QImage ShownPlot() const {
    return Form->grab().toImage().copy(Form->Shape1->geometry()).convertToFormat(QImage::Format_RGB32);
  }

  static QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

  QStringList FolderEntries() const { return QDir(Folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

  TPictureExport* Export = nullptr;
  QTemporaryDir Folder;
};

TEST_F(PictureExportTest, CtrlCCopiesThePlotAreaFromFieldsWithoutSelectionAndFromButtons) {
  Click(Form->BitBtn10);
  const QImage shown = ShownPlot();
  ASSERT_EQ(shown.size(), QSize(665, 665));
  ASSERT_EQ(shown.pixel(345, 300) & 0xFFFFFFu, clMaroon);

  Form->Edit1->setFocus();
  Form->Edit1->deselect();
  QTest::keyClick(Form->Edit1, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Rgb(QGuiApplication::clipboard()->image()), shown);
  EXPECT_EQ(Form->Edit1->text(), "4-x^2");

  QGuiApplication::clipboard()->clear();
  Form->BitBtn10->setFocus();
  QTest::keyClick(Form->BitBtn10, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Rgb(QGuiApplication::clipboard()->image()), shown);
}

TEST_F(PictureExportTest, CtrlCInAFieldWithSelectedTextCopiesTheText) {
  Form->Edit1->setFocus();
  Form->Edit1->setSelection(2, 3);
  QTest::keyClick(Form->Edit1, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "x^2");
  EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

TEST_F(PictureExportTest, PlotContextMenuCopiesAndSaves) {
  Click(Form->BitBtn11);
  const QImage shown = ShownPlot();

  QStringList offered;
  ChooseInNextMenu("Bild kopieren", offered);
  QContextMenuEvent copyEvent(QContextMenuEvent::Mouse, QPoint(200, 200), Form->mapToGlobal(QPoint(200, 200)));
  QCoreApplication::sendEvent(Form.get(), &copyEvent);
  // The picture's entries come first; the fitted view and the size follow.
  EXPECT_EQ(offered.mid(0, 2), (QStringList{"Bild kopieren", "Bild speichern unter …"}));
  EXPECT_EQ(Rgb(QGuiApplication::clipboard()->image()), shown);

  const QString path = Folder.filePath("Menue.png");
  SaveDialogs.Paths = {path};
  offered.clear();
  ChooseInNextMenu("Bild speichern unter …", offered);
  QContextMenuEvent saveEvent(QContextMenuEvent::Mouse, QPoint(200, 200), Form->mapToGlobal(QPoint(200, 200)));
  QCoreApplication::sendEvent(Form.get(), &saveEvent);
  EXPECT_EQ(Rgb(QImage(path)), shown);
}

// The save dialog waits as every dialog of the window does: in the scheduler's Waiting state,
// where a repaint request runs no pass inside it.
TEST_F(PictureExportTest, TheSaveDialogOpensInTheSchedulersWaitingState) {
  std::optional<TPassScheduler::TState> stateWhileOpen;
  SaveDialogs.OnAsk = [&] { stateWhileOpen = Form->PassScheduler().State(); };
  QTest::keyClick(Form->Edit2, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(SaveDialogs.Captions, QStringList{"Bild speichern unter"});
  EXPECT_EQ(stateWhileOpen, TPassScheduler::TState::Waiting);
  EXPECT_EQ(Form->PassScheduler().State(), TPassScheduler::TState::Idle);
}

TEST_F(PictureExportTest, CtrlSSavesThePlotAreaPixelForPixel) {
  Click(Form->BitBtn12);
  Form->resize(900, 700);
  Settle();
  const QImage shown = ShownPlot();
  ASSERT_EQ(shown.size(), QSize(731, 700));

  const QString path = Folder.filePath("bild.png");
  SaveDialogs.Paths = {path};
  QTest::keyClick(Form->Edit2, Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(SaveDialogs.Suggested.size(), 1);
  EXPECT_EQ(QFileInfo(SaveDialogs.Suggested[0]).fileName(), "Streifenfläche.png");
  EXPECT_TRUE(SaveDialogs.Errors.isEmpty());
  const QImage saved(path);
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(Rgb(saved), shown);
  EXPECT_EQ(FolderEntries(), QStringList{"bild.png"});  // no temporary file left behind
}

TEST_F(PictureExportTest, ExistingFileIsReplacedOnlyAfterYes) {
  const QString path = Folder.filePath("alt.png");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("alt");
  }
  // "Nein", then the dialog is cancelled: the old file stays.
  SaveDialogs.Paths = {path};
  SaveDialogs.OverwriteAnswers = {false};
  EXPECT_FALSE(Export->SavePicture());
  EXPECT_EQ(SaveDialogs.Questions, QStringList{path});
  QFile kept(path);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "alt");
  kept.close();

  // "Ja": replaced by the picture.
  SaveDialogs.Paths = {path};
  SaveDialogs.OverwriteAnswers = {true};
  EXPECT_TRUE(Export->SavePicture());
  EXPECT_EQ(Rgb(QImage(path)), ShownPlot());
}

TEST_F(PictureExportTest, FailedSaveLeavesNoFileAndSaysWhyInGerman) {
  const struct {
    QString Path;
  } Cases[] = {
      // a folder that does not exist
      {Folder.filePath("fehlt/bild.png")},
      // the name of an existing folder, replacing it confirmed: the file cannot take its place
      {Folder.filePath("ordner.png")},
  };
  ASSERT_TRUE(QDir(Folder.path()).mkdir("ordner.png"));
  for (const auto& row : Cases) {
    SCOPED_TRACE(row.Path.toStdString());
    SaveDialogs.Errors.clear();
    SaveDialogs.Paths = {row.Path};
    SaveDialogs.OverwriteAnswers = {true};
    EXPECT_FALSE(Export->SavePicture());
    ASSERT_EQ(SaveDialogs.Errors.size(), 1);
    EXPECT_TRUE(SaveDialogs.Errors[0].startsWith("Das Bild konnte nicht in die Datei „" + QDir::toNativeSeparators(row.Path) +
                                                  "“ geschrieben werden."))
        << SaveDialogs.Errors[0].toStdString();
    EXPECT_EQ(FolderEntries(), QStringList{"ordner.png"});
    EXPECT_TRUE(QDir(Folder.filePath("ordner.png")).isEmpty());
  }
}

TEST_F(PictureExportTest, CancelledDialogWritesNothing) {
  SaveDialogs.Paths = {};
  EXPECT_FALSE(Export->SavePicture());
  EXPECT_EQ(SaveDialogs.Suggested.size(), 1);
  EXPECT_TRUE(FolderEntries().isEmpty());
  EXPECT_TRUE(SaveDialogs.Errors.isEmpty());
}

} // namespace
