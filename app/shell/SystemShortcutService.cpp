/*
 * Both ends of the shortcut requests on the session bus: the running program's slots, and the
 * calls a second process makes to them. Claiming exports the object and then takes the name; each
 * slot checks its caller before it passes the request on. The receiver must be set with `serve`
 * before a request is dispatched, since the slots use it without a null check, while the two
 * callbacks may stay unset.
 */
#include "app/shell/SystemShortcutService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <unistd.h>

namespace quillory {

SystemShortcutService::SystemShortcutService(QObject* parent) : QObject(parent) {}

SystemShortcutService::Claim SystemShortcutService::claim(QString& problem, QDBusConnection bus) {
  if (!bus.isConnected()) {
    problem = bus.lastError().message();
    return Claim::unavailable;
  }
  // Exported before the name is requested, so whoever sees the name owned also finds the object
  // there.
  if (!bus.registerObject(kShortcutObjectPath, this, QDBusConnection::ExportAllSlots)) {
    problem = QStringLiteral("the object path is taken");
    return Claim::unavailable;
  }
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
      kShortcutServiceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
  if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) return Claim::owned;
  // Without the name the object is withdrawn, which leaves the path free for another claim on this
  // connection.
  bus.unregisterObject(kShortcutObjectPath);
  if (reply.isValid()) return Claim::heldElsewhere;
  problem = reply.error().message();
  return Claim::unavailable;
}

bool SystemShortcutService::callerAllowed() {
  // A direct call within the process carries no bus message, so there is no sender to look up.
  if (!calledFromDBus()) return true;
  const QDBusReply<uint> uid = connection().interface()->serviceUid(message().service());
  // A failed lookup counts as a refusal.
  if (uid.isValid() && uid.value() == ::getuid()) return true;
  sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Only the user who runs Quillory may do this."));
  return false;
}

void SystemShortcutService::StartDictation() {
  if (!callerAllowed()) return;
  if (startDictationSeen_) startDictationSeen_();
  requests_->startDictation();
}

QString SystemShortcutService::GetLatestNote() {
  if (!callerAllowed()) return {};
  return QString::fromStdString(requests_->latestNote());
}

void SystemShortcutService::OpenCommandBar() {
  if (callerAllowed()) requests_->openCommandBar();
}

void SystemShortcutService::Reopen() {
  if (callerAllowed() && onReopen_) onReopen_();
}

namespace {

ShortcutReply call(const char* method) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return {};
  const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(kShortcutServiceName);
  // A failed query also ends as `notRunning`, the default kind.
  if (!registered.isValid() || !registered.value()) return {};
  // A plain call: an interface object would first ask the program to describe itself, and wait
  // for that too.
  const QDBusMessage reply =
      bus.call(QDBusMessage::createMethodCall(kShortcutServiceName, kShortcutObjectPath, kShortcutInterface, method),
               QDBus::Block, kShortcutReplyTimeoutMs);
  // A timeout arrives as an error message too, just like a refusal by `callerAllowed`.
  if (reply.type() == QDBusMessage::ErrorMessage) {
    return {ShortcutReply::Kind::noAnswer, reply.errorMessage().toStdString()};
  }
  return {ShortcutReply::Kind::answered, {}};
}

}  // namespace

ShortcutReply requestStartDictation() { return call("StartDictation"); }

ShortcutReply requestReopen() { return call("Reopen"); }

}  // namespace quillory
