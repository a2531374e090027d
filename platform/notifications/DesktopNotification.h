#pragma once
// A message in the desktop's notification area (org.freedesktop.Notifications on the session
// bus). Sent without waiting for an answer; without a notification service nothing is shown and
// nothing fails.
#include <QString>

namespace quillory {

void showDesktopNotification(const QString& summary, const QString& body);

}  // namespace quillory
