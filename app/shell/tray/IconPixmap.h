#pragma once
// The tray icon's pictures and tooltip as the StatusNotifierItem protocol carries them: a pixmap
// is its width, its height and its pixels as ARGB32 in network byte order (a(iiay)); the tooltip
// is an icon name, pixmaps, a title and a description ((sa(iiay)ss)).
#include <QByteArray>
#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

namespace quillory {

struct IconPixmap {
  int width = 0;
  int height = 0;
  QByteArray argb;  // A, R, G, B bytes of each pixel, row by row
};
using IconPixmaps = QList<IconPixmap>;

struct TrayToolTip {
  QString iconName;
  IconPixmaps pixmaps;
  QString title;
  QString description;
};

QDBusArgument& operator<<(QDBusArgument& argument, const IconPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, IconPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const TrayToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& argument, TrayToolTip& tip);

// Makes the types known to Qt's D-Bus marshalling; safe to call more than once.
void registerIconPixmapTypes();

}  // namespace quillory

Q_DECLARE_METATYPE(quillory::IconPixmap)
Q_DECLARE_METATYPE(quillory::TrayToolTip)
