// Renders a scalable icon as a square picture of one size: a PNG for the icon theme's fixed
// sizes, or, for a name ending in ".argb", the bare pixels as the tray protocol carries them (A, R,
// G, B bytes of each pixel, row by row, not premultiplied), which the program sends as they are:
// quillory_icon_render <icon.svg> <size> <out.png|out.argb>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <cstdio>

namespace {

bool writePixels(const QImage& rendered, const QString& path) {
  const QImage image = rendered.convertToFormat(QImage::Format_ARGB32);
  QByteArray pixels(qsizetype(image.width()) * image.height() * 4, Qt::Uninitialized);
  auto* out = reinterpret_cast<quint32*>(pixels.data());
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) *out++ = qToBigEndian(row[x]);
  }
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(pixels) == pixels.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <icon.svg> <size> <out.png|out.argb>\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  const int size = QString::fromLocal8Bit(argv[2]).toInt();
  if (!renderer.isValid() || size <= 0) {
    std::fprintf(stderr, "cannot render %s at %s\n", argv[1], argv[2]);
    return 1;
  }
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(0, 0, size, size));
  painter.end();
  const QString out = QString::fromLocal8Bit(argv[3]);
  if (out.endsWith(QLatin1String(".argb"))) return writePixels(image, out) ? 0 : 1;
  return image.save(out, "PNG") ? 0 : 1;
}
