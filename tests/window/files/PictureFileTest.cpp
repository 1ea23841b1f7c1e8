// Writing the PNG: the file holds exactly the picture, and a failed write leaves nothing.

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "window/files/FileWriting.h"

namespace {

// Drives WritePngAtomically inside temporary folders and reads the results back from disk. A small
// picture serves both as the input and as the expected pixels, for a new file, for one that
// replaces another, and for writes that must fail.
QImage SamplePicture() {
  QImage image(7, 5, QImage::Format_RGB32);
  image.fill(qRgb(255, 255, 255));
  // Opposite corners and the centre differ in colour, so a flipped picture or swapped colour
  // channels would not compare equal.
  image.setPixel(0, 0, qRgb(128, 0, 0));
  image.setPixel(6, 4, qRgb(0, 0, 128));
  image.setPixel(3, 2, qRgb(1, 2, 3));
  return image;
}

TEST(PictureFileTest, WritesThePixelsAndLeavesOnlyTheFile) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath("Streifenflaeche.png");
  QString error;
  ASSERT_TRUE(WritePngAtomically(SamplePicture(), path, error)) << error.toStdString();
  EXPECT_TRUE(error.isEmpty());
  const QImage read(path, "PNG");
  ASSERT_FALSE(read.isNull());
  // The PNG reader picks its own pixel format, and QImage's comparison depends on the format, so
  // both sides are brought to RGB32.
  EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), SamplePicture());
  // QDir::Hidden makes a leftover temporary file with a leading dot count too.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Streifenflaeche.png"});
}

TEST(PictureFileTest, ReplacesAnOlderFile) {
  QTemporaryDir folder;
  const QString path = folder.filePath("bild.png");
  // Differs from the new picture in size as well as colour.
  QImage old(2, 2, QImage::Format_RGB32);
  old.fill(qRgb(0, 0, 0));
  ASSERT_TRUE(old.save(path, "PNG"));
  QString error;
  ASSERT_TRUE(WritePngAtomically(SamplePicture(), path, error));
  EXPECT_EQ(QImage(path, "PNG").convertToFormat(QImage::Format_RGB32), SamplePicture());
}

// Each way to fail: a German message naming the file, and no file left anywhere.
TEST(PictureFileTest, AFailedWriteLeavesNothingBehind) {
  QTemporaryDir folder;
  ASSERT_TRUE(QDir(folder.path()).mkdir("ordner"));
  const struct {
    const char* Case;
    QString Path;
    QImage Picture;
  } Cases[] = {
      {"missing folder", folder.filePath("fehlt/bild.png"), SamplePicture()},
      {"target is a folder", folder.filePath("ordner"), SamplePicture()},
      {"empty picture", folder.filePath("leer.png"), QImage()},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Case);
    // Fresh for each case, so an earlier message cannot satisfy the check.
    QString error;
    EXPECT_FALSE(WritePngAtomically(c.Picture, c.Path, error));
    EXPECT_TRUE(error.startsWith("Das Bild konnte nicht in die Datei „" + QDir::toNativeSeparators(c.Path) + "“ geschrieben werden."))
        << error.toStdString();
    // Lists files only, so the subfolder "ordner" does not count.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
  }
  EXPECT_EQ(QDir(folder.filePath("ordner")).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

} // namespace
