#pragma once
// The com.canonical.dbusmenu interface (version 3) of a `TrayMenu`, its parent: the host reads
// the layout and the items' properties and sends the events of the user's choices. The menu
// never changes, so its layout keeps revision 1, AboutToShow never asks the host to read it again
// and no change is ever signalled. An unknown item is answered with InvalidArgs. Main thread only.
#include <QDBusAbstractAdaptor>
#include <QDBusVariant>
#include <QList>
#include <QStringList>

#include "app/shell/tray/DBusMenuLayout.h"

namespace quillory {

class TrayMenu;

class DBusMenuAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
  Q_PROPERTY(uint Version READ version)
  Q_PROPERTY(QString TextDirection READ textDirection)
  Q_PROPERTY(QString Status READ status)

 public:
  explicit DBusMenuAdaptor(TrayMenu* menu);

  uint version() const { return 3; }
  QString textDirection() const;
  QString status() const { return QStringLiteral("normal"); }

 public slots:
  // Types spelled out in full: Qt D-Bus matches a call to a slot by the names of registered types.
  uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames, quillory::DBusMenuLayoutItem& layout);
  QList<quillory::DBusMenuItemProperties> GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames);
  QDBusVariant GetProperty(int id, const QString& name);
  void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
  QList<int> EventGroup(const QList<quillory::DBusMenuEvent>& events);
  bool AboutToShow(int id);
  QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

 private:
  // Answers the call being served with InvalidArgs.
  void refuse(const QString& message);

  TrayMenu& menu_;
};

}  // namespace quillory
