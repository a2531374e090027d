#include "app/shell/tray/IconPixmap.h"

#include <QDBusMetaType>
#include <QImage>
#include <QtEndian>

namespace quillory {

IconPixmap IconPixmap::fromImage(const QImage& image) {
  const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
  IconPixmap pixmap{plain.width(), plain.height(), QByteArray()};
  pixmap.argb.resize(qsizetype(plain.width()) * plain.height() * 4);
  auto* out = reinterpret_cast<quint32*>(pixmap.argb.data());
  for (int y = 0; y < plain.height(); ++y) {
    const auto* row = reinterpret_cast<const quint32*>(plain.constScanLine(y));
    for (int x = 0; x < plain.width(); ++x) *out++ = qToBigEndian(row[x]);
  }
  return pixmap;
}

QDBusArgument& operator<<(QDBusArgument& argument, const IconPixmap& pixmap) {
  argument.beginStructure();
  argument << pixmap.width << pixmap.height << pixmap.argb;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, IconPixmap& pixmap) {
  argument.beginStructure();
  argument >> pixmap.width >> pixmap.height >> pixmap.argb;
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const TrayToolTip& tip) {
  argument.beginStructure();
  argument << tip.iconName << tip.pixmaps << tip.title << tip.description;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TrayToolTip& tip) {
  argument.beginStructure();
  argument >> tip.iconName >> tip.pixmaps >> tip.title >> tip.description;
  argument.endStructure();
  return argument;
}

void registerIconPixmapTypes() {
  static const bool registered = [] {
    qDBusRegisterMetaType<IconPixmap>();
    qDBusRegisterMetaType<IconPixmaps>();
    qDBusRegisterMetaType<TrayToolTip>();
    return true;
  }();
  (void)registered;
}

}  // namespace quillory
