/*
 * Builds one Notify call for the session bus and sends it in one of two ways, queued on the
 * connection or blocking for a limited time, and drops the reply in both.
 */
#include "platform/notifications/DesktopNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>

namespace quillory {

void showDesktopNotification(const QString& summary, const QString& body, NotificationDelivery delivery) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: server's).
  call << QStringLiteral("Quillory") << 0u << QStringLiteral("quillory") << summary << body << QStringList()
       << QVariantMap() << -1;
  // Blocking holds the process here until the service has answered, for 2000 ms at most.
  if (delivery == NotificationDelivery::beforeExit) {
    QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
    return;
  }
  QDBusConnection::sessionBus().asyncCall(call);
}

}  // namespace quillory
