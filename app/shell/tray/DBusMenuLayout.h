#pragma once
// The records of the com.canonical.dbusmenu protocol: a layout item is an id, its properties and
// its children, each child wrapped in a variant ((ia{sv}av)); an item's properties alone
// ((ia{sv})); and one event of a group ((isvu)).
#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QMetaType>
#include <QStringList>
#include <QVariantMap>

namespace quillory {

struct DBusMenuLayoutItem {
  int id = 0;
  QVariantMap properties;
  QList<DBusMenuLayoutItem> children;
};

struct DBusMenuItemProperties {
  int id = 0;
  QVariantMap properties;
};
using DBusMenuItemPropertiesList = QList<DBusMenuItemProperties>;

struct DBusMenuEvent {
  int id = 0;
  QString eventId;
  QDBusVariant data;
  uint timestamp = 0;
};
using DBusMenuEventList = QList<DBusMenuEvent>;

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayoutItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayoutItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemProperties& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemProperties& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event);

// Makes the records known to Qt's D-Bus marshalling; safe to call more than once.
void registerDBusMenuTypes();

}  // namespace quillory

Q_DECLARE_METATYPE(quillory::DBusMenuLayoutItem)
Q_DECLARE_METATYPE(quillory::DBusMenuItemProperties)
Q_DECLARE_METATYPE(quillory::DBusMenuEvent)
