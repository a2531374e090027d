#pragma once
// A stand-in for the desktop's tray host: the StatusNotifierWatcher that tray icons register
// with. Register it on the session bus as "/StatusNotifierWatcher" (slots and properties) under
// the name "org.kde.StatusNotifierWatcher".
#include <QObject>
#include <QStringList>

namespace quillory::testing {

class TrayHost final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
  Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
  Q_PROPERTY(int ProtocolVersion READ protocolVersion)
  Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
 public:
  bool hostRegistered() const { return true; }
  int protocolVersion() const { return 0; }
  QStringList items() const { return registered; }
  // The bus names of the tray icons registered so far, in order.
  QStringList registered;

 public slots:
  void RegisterStatusNotifierItem(const QString& service) { registered.append(service); }
  void RegisterStatusNotifierHost(const QString&) {}
};

}  // namespace quillory::testing
