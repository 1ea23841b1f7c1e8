// Build step: renders the program's own drawn 16 x 16 icon at the hicolor theme's sizes.
// Usage: render_icons <hicolor folder> <icon name> <size>...
// Writes <hicolor folder>/<size>x<size>/apps/<icon name>.png for every size. The icon is
// pixel art, so it is enlarged by the largest whole factor that fits, without smoothing,
// and centred on a transparent square.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include <iostream>

#include "window/files/FileWriting.h"
#include "window/form/ButtonGlyphs.h"

namespace {

QImage IconAtSize(const QImage& icon, int size) {
  const int factor = std::max(1, size / icon.width());
  const QImage enlarged = icon.scaled(icon.width() * factor, icon.height() * factor, Qt::IgnoreAspectRatio,
                                      Qt::FastTransformation);
  QImage square(size, size, QImage::Format_ARGB32);
  square.fill(Qt::transparent);
  QPainter painter(&square);
  painter.drawImage((size - enlarged.width()) / 2, (size - enlarged.height()) / 2, enlarged);
  return square;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: render_icons <hicolor folder> <icon name> <size>...\n";
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLocal8Bit(argv[2]);
  const QImage icon = ProgramIconImage().convertToFormat(QImage::Format_ARGB32);
  for (int i = 3; i < argc; ++i) {
    bool ok = false;
    const int size = QString::fromLatin1(argv[i]).toInt(&ok);
    if (!ok || size < icon.width()) {
      std::cerr << "render_icons: bad size " << argv[i] << '\n';
      return 2;
    }
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
    QString error;
    if (!QDir().mkpath(folder) || !WritePngAtomically(IconAtSize(icon, size), folder + "/" + name + ".png", error)) {
      std::cerr << "render_icons: " << error.toStdString() << '\n';
      return 1;
    }
  }
  return 0;
}
