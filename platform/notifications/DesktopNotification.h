#pragma once
// A message in the desktop's notification area (org.freedesktop.Notifications on the session
// bus). Sent without waiting for an answer; without a notification service nothing is shown and
// nothing fails.
#include <QString>

namespace quillory {

enum class NotificationDelivery {
  queued,      // handed to the bus connection, which sends it as the event loop runs
  beforeExit,  // sent now, waiting up to two seconds for the service: the process ends next
};

void showDesktopNotification(const QString& summary, const QString& body,
                             NotificationDelivery delivery = NotificationDelivery::queued);

}  // namespace quillory
