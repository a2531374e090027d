#include "tests/support/mock-portal/MockPortal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTimer>

namespace quillory::testing {
namespace {

constexpr const char* kName = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
const QString kShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRemote = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");

std::vector<MockPortal::Shortcut> readShortcuts(const QVariant& value) {
  std::vector<MockPortal::Shortcut> shortcuts;
  if (!value.canConvert<QDBusArgument>()) return shortcuts;
  const QDBusArgument argument = value.value<QDBusArgument>();
  argument.beginArray();
  while (!argument.atEnd()) {
    QString id;
    QVariantMap properties;
    argument.beginStructure();
    argument >> id >> properties;
    argument.endStructure();
    shortcuts.push_back({id, properties.value(QStringLiteral("description")).toString(),
                         properties.value(QStringLiteral("preferred_trigger")).toString()});
  }
  argument.endArray();
  return shortcuts;
}

QVariantMap optionsAt(const QDBusMessage& message, int index) {
  const QVariantList args = message.arguments();
  if (index >= args.size()) return {};
  const QVariant value = args.at(index);
  if (value.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
  return value.toMap();
}

}  // namespace

MockPortal::MockPortal(const QString& address, Behaviour b)
    : behaviour(b), connectionName_(QStringLiteral("mock-portal-%1").arg(reinterpret_cast<quintptr>(this))) {
  QDBusConnection bus = QDBusConnection::connectToBus(address, connectionName_);
  if (!bus.isConnected()) return;
  registered_ = bus.registerVirtualObject(QString::fromLatin1(kPath), this, QDBusConnection::SubPath) &&
                bus.registerService(QString::fromLatin1(kName));
}

MockPortal::~MockPortal() {
  QDBusConnection bus(connectionName_);
  bus.unregisterObject(QString::fromLatin1(kPath), QDBusConnection::UnregisterTree);
  bus.unregisterService(QString::fromLatin1(kName));
  QDBusConnection::disconnectFromBus(connectionName_);
}

QString MockPortal::introspect(const QString&) const { return {}; }

QString MockPortal::requestHandle(const QDBusMessage& message, const QVariantMap& options) const {
  QString sender = message.service();
  sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
  return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
      .arg(sender, options.value(QStringLiteral("handle_token")).toString());
}

QString MockPortal::newSession() {
  const QString path = QStringLiteral("/org/freedesktop/portal/desktop/session/mock/s%1").arg(++counter_);
  sessions_.push_back(path);
  return path;
}

void MockPortal::respondLater(const QString& handle, uint code, const QVariantMap& results) {
  QTimer::singleShot(0, this, [this, handle, code, results] {
    QDBusMessage signal =
        QDBusMessage::createSignal(handle, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    signal << code << results;
    QDBusConnection(connectionName_).send(signal);
  });
}

bool MockPortal::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  const QString interface = message.interface();
  const QString member = message.member();
  auto reply = [&](const QVariantList& values) {
    QDBusConnection(connection).send(message.createReply(values));
    return true;
  };
  auto refuse = [&](const QString& name, const QString& text) {
    QDBusConnection(connection).send(message.createErrorReply(name, text));
    return true;
  };
  if (interface == QLatin1String("org.freedesktop.DBus.Properties") && member == QLatin1String("Get")) {
    const QString asked = message.arguments().value(0).toString();
    if ((asked == kShortcuts && behaviour.globalShortcuts) || (asked == kRemote && behaviour.remoteDesktop)) {
      return reply({QVariant::fromValue(QDBusVariant(asked == kShortcuts ? 1u : 2u))});
    }
    return refuse(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), QStringLiteral("No such interface"));
  }
  if (interface == kSession && member == QLatin1String("Close")) {
    calls << QStringLiteral("Session.Close");
    return reply({});
  }
  const bool offered = (interface == kShortcuts && behaviour.globalShortcuts) ||
                       (interface == kRemote && behaviour.remoteDesktop);
  if (!offered) {
    return refuse(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                  QStringLiteral("No such interface \"%1\"").arg(interface));
  }
  calls << interface.mid(QStringLiteral("org.freedesktop.portal.").size()) + QLatin1Char('.') + member;
  if (member == QLatin1String("NotifyKeyboardKeysym")) {
    const QVariantList args = message.arguments();
    keysyms.emplace_back(args.value(2).toInt(), args.value(3).toUInt());
    return reply({});
  }
  if (member == QLatin1String("CreateSession")) {
    const QVariantMap options = optionsAt(message, 0);
    const QString handle = requestHandle(message, options);
    QVariantMap results;
    if (behaviour.answer == 0) {
      const QString session = newSession();
      if (interface == kShortcuts) {
        shortcutsSession_ = session;
        createSessionShortcuts = readShortcuts(options.value(QStringLiteral("shortcuts")));
      }
      results.insert(QStringLiteral("session_handle"), session);
    }
    respondLater(handle, behaviour.answer, results);
    return reply({QVariant::fromValue(QDBusObjectPath(handle))});
  }
  if (member == QLatin1String("BindShortcuts")) {
    const QVariantMap options = optionsAt(message, 3);
    const QString handle = requestHandle(message, options);
    if (behaviour.answer == 0) boundShortcuts = readShortcuts(message.arguments().value(1));
    respondLater(handle, behaviour.answer, {});
    return reply({QVariant::fromValue(QDBusObjectPath(handle))});
  }
  if (member == QLatin1String("SelectDevices")) {
    selectDevicesOptions = optionsAt(message, 1);
    restoreTokenAsked = selectDevicesOptions.value(QStringLiteral("restore_token")).toString();
    const QString handle = requestHandle(message, selectDevicesOptions);
    respondLater(handle, 0, {});
    return reply({QVariant::fromValue(QDBusObjectPath(handle))});
  }
  if (member == QLatin1String("Start")) {
    const QString handle = requestHandle(message, optionsAt(message, 2));
    QVariantMap results;
    if (behaviour.answer == 0) {
      results.insert(QStringLiteral("devices"), behaviour.devices);
      results.insert(QStringLiteral("restore_token"), QStringLiteral("token-%1").arg(++tokensHandedOut));
    }
    respondLater(handle, behaviour.answer, results);
    return reply({QVariant::fromValue(QDBusObjectPath(handle))});
  }
  return refuse(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member);
}

void MockPortal::press(const QString& id) {
  QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kPath), kShortcuts, QStringLiteral("Activated"));
  signal << QVariant::fromValue(QDBusObjectPath(shortcutsSession_)) << id << qulonglong(0) << QVariantMap();
  QDBusConnection(connectionName_).send(signal);
}

void MockPortal::release(const QString& id) {
  QDBusMessage signal =
      QDBusMessage::createSignal(QString::fromLatin1(kPath), kShortcuts, QStringLiteral("Deactivated"));
  signal << QVariant::fromValue(QDBusObjectPath(shortcutsSession_)) << id << qulonglong(0) << QVariantMap();
  QDBusConnection(connectionName_).send(signal);
}

void MockPortal::closeSessions() {
  for (const QString& session : sessions_) {
    QDBusMessage signal = QDBusMessage::createSignal(session, kSession, QStringLiteral("Closed"));
    signal << QVariantMap();
    QDBusConnection(connectionName_).send(signal);
  }
  sessions_.clear();
}

}  // namespace quillory::testing
