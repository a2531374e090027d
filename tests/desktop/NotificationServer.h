#pragma once
// A stand-in for the desktop's notification server: keeps the bodies of the notifications it is
// asked to show. Register it on a test's bus as "/org/freedesktop/Notifications" (slots) under the
// name "org.freedesktop.Notifications".
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace quillory::testing {

class NotificationServer final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
 public:
  QStringList bodies;

 public slots:
  uint Notify(const QString&, uint, const QString&, const QString&, const QString& body, const QStringList&,
              const QVariantMap&, int) {
    bodies << body;
    return static_cast<uint>(bodies.size());
  }
};

}  // namespace quillory::testing
