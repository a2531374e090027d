/*
 * Answers a tray host's D-Bus calls from the TrayMenu, keeping no menu state of its own. Ids are
 * checked against the menu: calls about one item refuse an unknown id with an error, while the
 * group calls leave it out or report it and carry on with the rest. Of the events, only "clicked"
 * reaches the menu.
 */
#include "app/shell/tray/DBusMenuAdaptor.h"

#include <QGuiApplication>

#include "app/shell/tray/TrayMenu.h"

namespace quillory {

namespace {
constexpr uint kRevision = 1;
}

// The menu must not be null: it is dereferenced here and, as the parent, owns the adaptor. The
// types are registered now because Qt D-Bus cannot marshal them before that.
DBusMenuAdaptor::DBusMenuAdaptor(TrayMenu* menu) : QDBusAbstractAdaptor(menu), menu_(*menu) {
  registerDBusMenuTypes();
}

QString DBusMenuAdaptor::textDirection() const {
  return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr");
}

// A direct C++ call has no D-Bus context, so nothing is sent. Once an error reply is sent, Qt
// ignores the slot's return value, so the values returned after a refusal are placeholders.
void DBusMenuAdaptor::refuse(const QString& message) {
  // Qt D-Bus gives the context of a call to the object served, the adaptor's parent.
  if (menu_.calledFromDBus()) menu_.sendErrorReply(QDBusError::InvalidArgs, message);
}

uint DBusMenuAdaptor::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                                DBusMenuLayoutItem& layout) {
  if (!menu_.contains(parentId)) {
    refuse(QStringLiteral("no menu item %1").arg(parentId));
    return 0;
  }
  layout = menu_.layout(parentId, recursionDepth, propertyNames);
  return kRevision;
}

// The answer can be shorter than the request, so match entries by id, not position: asking for 1
// and 99 when only 1 exists gives one entry.
QList<DBusMenuItemProperties> DBusMenuAdaptor::GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames) {
  DBusMenuItemPropertiesList items;
  for (int id : ids) {
    if (menu_.contains(id)) items.append({id, menu_.properties(id, propertyNames)});
  }
  return items;
}

QDBusVariant DBusMenuAdaptor::GetProperty(int id, const QString& name) {
  const QVariantMap properties = menu_.properties(id, {name});
  if (!menu_.contains(id) || properties.isEmpty()) {
    refuse(QStringLiteral("menu item %1 has no property %2").arg(id).arg(name));
    return QDBusVariant(QString());
  }
  return QDBusVariant(properties.value(name));
}

void DBusMenuAdaptor::Event(int id, const QString& eventId, const QDBusVariant&, uint) {
  if (!menu_.contains(id)) {
    refuse(QStringLiteral("no menu item %1").arg(id));
    return;
  }
  // "hovered", "opened" and "closed" change nothing here.
  if (eventId == QLatin1String("clicked")) menu_.trigger(id);
}

// One bad id does not stop the others: clicks on 1 and an unknown 99 trigger 1 and return {99}.
QList<int> DBusMenuAdaptor::EventGroup(const QList<DBusMenuEvent>& events) {
  QList<int> idErrors;
  for (const DBusMenuEvent& event : events) {
    if (!menu_.contains(event.id)) {
      idErrors.append(event.id);
    } else if (event.eventId == QLatin1String("clicked")) {
      menu_.trigger(event.id);
    }
  }
  return idErrors;
}

bool DBusMenuAdaptor::AboutToShow(int id) {
  if (!menu_.contains(id)) refuse(QStringLiteral("no menu item %1").arg(id));
  return false;
}

// The returned list, of items to read again, stays empty; unknown ids go out through idErrors.
QList<int> DBusMenuAdaptor::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
  idErrors.clear();
  for (int id : ids) {
    if (!menu_.contains(id)) idErrors.append(id);
  }
  return {};
}

}  // namespace quillory
