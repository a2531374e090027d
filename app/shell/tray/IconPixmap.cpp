/*
 * Converts the tray's pixmaps and tooltip to and from D-Bus arguments. Each reader takes the
 * fields in the order its writer puts them, which fixes the wire format, and the tooltip's pixmaps
 * pass through the pixmap operators.
 */
#include "app/shell/tray/IconPixmap.h"

#include <QDBusMetaType>

namespace quillory {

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

// Must run before any of these types is sent or received. The list is registered as well as its
// element, since Qt treats it as a type of its own.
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
