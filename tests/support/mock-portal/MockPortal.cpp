/*
 * Plays the desktop's side of the portal on a D-Bus connection. handleMessage takes the calls that
 * come in, refuses interfaces switched off in behaviour, and answers the others itself or through
 * handleClipboard and handleSettings. A call that stands for a question to the user is answered
 * with a request handle, and respondLater sends the outcome as a signal afterwards. Clipboard use
 * has a fixed order: RequestClipboard, then a granted Start, then the selection calls. Tests act
 * as the user or another application through methods such as press, paste and copy, which share
 * one mutex with the message handlers.
 */
#include "tests/support/mock-portal/MockPortal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QTimer>

namespace quillory::testing {
namespace {

// A shortcut as a binding's answer lists it: (s id, a{sv} properties).
struct ListedShortcut {
  QString id;
  QVariantMap properties;
};

}  // namespace
}  // namespace quillory::testing

// The macro specialises a Qt template and has to stand at global scope, so the namespaces close
// before it and open again after it.
Q_DECLARE_METATYPE(quillory::testing::ListedShortcut)

namespace quillory::testing {
namespace {

// QtDBus also runs this on a default value to work out the type's signature, so the fields must be
// written in the same order whatever they hold. The reading operator below has to mirror it.
QDBusArgument& operator<<(QDBusArgument& argument, const ListedShortcut& shortcut) {
  argument.beginStructure();
  argument << shortcut.id << shortcut.properties;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ListedShortcut& shortcut) {
  argument.beginStructure();
  argument >> shortcut.id >> shortcut.properties;
  argument.endStructure();
  return argument;
}

constexpr const char* kName = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
const QString kShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRemote = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");
const QString kClipboard = QStringLiteral("org.freedesktop.portal.Clipboard");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");

// A missing argument, or one that is not an object path, gives an empty string.
QString sessionArgument(const QDBusMessage& message) {
  return message.arguments().value(0).value<QDBusObjectPath>().path();
}

// What is in the pipe now, without waiting for its writer to close it.
QByteArray drain(int fd) {
  // Depends on the pipe being non-blocking, as paste makes it: once it is empty, read returns -1
  // and the loop ends. On a blocking pipe with a writer still open, it would hang.
  QByteArray bytes;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
  return bytes;
}

std::vector<MockPortal::Shortcut> readShortcuts(const QVariant& value) {
  std::vector<MockPortal::Shortcut> shortcuts;
  // QtDBus hands over arrays of structures undecoded, as a QDBusArgument. A missing value cannot
  // be converted to one and gives an empty list.
  if (!value.canConvert<QDBusArgument>()) return shortcuts;
  // The const matters: it selects the overloads of beginArray and beginStructure that read, where
  // the others write.
  const QDBusArgument argument = value.value<QDBusArgument>();
  argument.beginArray();
  while (!argument.atEnd()) {
    QString id;
    QVariantMap properties;
    argument.beginStructure();
    argument >> id >> properties;
    argument.endStructure();
    // An entry ("talk", {"description": "Talk"}) becomes {"talk", "Talk", ""}, because a property
    // left out reads as an empty string.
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
  // A dictionary inside a message arrives undecoded, and toMap would make an empty map of it, so
  // it is cast first. An index past the last argument also gives an empty map.
  if (value.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
  return value.toMap();
}

}  // namespace

// QtDBus looks connections up by name, so the object's address goes into the name to keep mocks
// that live side by side in one process apart. When the bus cannot be reached, registered_ stays
// false.
MockPortal::MockPortal(const QString& address, Behaviour b)
    : behaviour(b), connectionName_(QStringLiteral("mock-portal-%1").arg(reinterpret_cast<quintptr>(this))) {
  // The list needs its own registration besides its element type, or the "shortcuts" result could
  // not be marshalled.
  qDBusRegisterMetaType<ListedShortcut>();
  qDBusRegisterMetaType<QList<ListedShortcut>>();
  QDBusConnection bus = QDBusConnection::connectToBus(address, connectionName_);
  if (!bus.isConnected()) return;
  // The object is registered before the service name is taken, so a client that waits for the name
  // finds the object in place.
  registered_ = bus.registerVirtualObject(QString::fromLatin1(kPath), this, QDBusConnection::SubPath) &&
                bus.registerService(QString::fromLatin1(kName));
}

MockPortal::~MockPortal() {
  // Transfers still here never got their SelectionWriteDone. A writeEnd of -1 means SelectionWrite
  // has already handed that end over and closed it.
  for (auto& [serial, transfer] : pending_) {
    ::close(transfer.readEnd);
    if (transfer.writeEnd >= 0) ::close(transfer.writeEnd);
  }
  QDBusConnection bus(connectionName_);
  bus.unregisterObject(QString::fromLatin1(kPath), QDBusConnection::UnregisterTree);
  bus.unregisterService(QString::fromLatin1(kName));
  QDBusConnection::disconnectFromBus(connectionName_);
}

QString MockPortal::introspect(const QString&) const { return {}; }

// Builds the path from the caller's bus name and token, so the client can work it out beforehand
// and listen before it calls. Sender ":1.42" with token "t7" gives a path ending in
// "request/1_42/t7".
QString MockPortal::requestHandle(const QDBusMessage& message, const QVariantMap& options) const {
  QString sender = message.service();
  sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
  return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
      .arg(sender, options.value(QStringLiteral("handle_token")).toString());
}

// The counter is not reset when sessions close, so a path such as ".../s1" is not given out twice
// by one mock.
QString MockPortal::newSession() {
  const QString path = QStringLiteral("/org/freedesktop/portal/desktop/session/mock/s%1").arg(++counter_);
  sessions_.push_back(path);
  return path;
}

// The zero timer fires only after the handler has returned to the event loop, so the method's
// reply, which carries the handle, leaves before the Response. The values are captured by copy
// because the caller's are gone by then, and passing this as context cancels the timer if the mock
// is destroyed first.
void MockPortal::respondLater(const QString& handle, uint code, const QVariantMap& results) {
  QTimer::singleShot(0, this, [this, handle, code, results] {
    QDBusMessage signal =
        QDBusMessage::createSignal(handle, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    signal << code << results;
    QDBusConnection(connectionName_).send(signal);
  });
}

// Each path returns true, which tells QtDBus that the message is dealt with, also when the answer
// is an error.
bool MockPortal::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  // Held for the whole call, including handleClipboard, handleSettings and announceOwner. QMutex
  // is not recursive, so none of these may lock it again.
  QMutexLocker lock(&mutex_);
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
  // Only the interface asked about decides the answer, not the property's name: 2 for
  // RemoteDesktop, 1 for the others. These reads are not added to calls.
  if (interface == QLatin1String("org.freedesktop.DBus.Properties") && member == QLatin1String("Get")) {
    const QString asked = message.arguments().value(0).toString();
    if ((asked == kShortcuts && behaviour.globalShortcuts) || (asked == kRemote && behaviour.remoteDesktop) ||
        (asked == kClipboard && behaviour.clipboard) || (asked == kSettings && behaviour.settings)) {
      return reply({QVariant::fromValue(QDBusVariant(asked == kRemote ? 2u : 1u))});
    }
    return refuse(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), QStringLiteral("No such interface"));
  }
  // Handled ahead of the check below, as no switch in behaviour covers the Session interface.
  if (interface == kSession && member == QLatin1String("Close")) {
    calls << QStringLiteral("Session.Close");
    return reply({});
  }
  const bool offered = (interface == kShortcuts && behaviour.globalShortcuts) ||
                       (interface == kRemote && behaviour.remoteDesktop) ||
                       (interface == kClipboard && behaviour.clipboard) ||
                       (interface == kSettings && behaviour.settings);
  if (!offered) {
    return refuse(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                  QStringLiteral("No such interface \"%1\"").arg(interface));
  }
  // Recorded before the member is looked at, so an unknown method of an offered interface is
  // listed too, while calls to a switched-off interface are not.
  calls << interface.mid(QStringLiteral("org.freedesktop.portal.").size()) + QLatin1Char('.') + member;
  if (interface == kClipboard) return handleClipboard(message, connection);
  if (interface == kSettings) return handleSettings(message, connection);
  if (member == QLatin1String("NotifyKeyboardKeysym")) {
    const QVariantList args = message.arguments();
    keysyms.emplace_back(args.value(2).toInt(), args.value(3).toUInt());
    if (!behaviour.slowKeys) return reply({});
    // Tests the count from before this key. Three keys within 20 ms see 0, 1 and 2, which adds 2
    // to keysCameUnanswered; a client that waits for each answer adds nothing.
    if (keysUnanswered++ > 0) ++keysCameUnanswered;
    message.setDelayedReply(true);
    QTimer::singleShot(20, this, [this, answer = message.createReply(), name = connection.name()] {
      // The timer runs after handleMessage has released the mutex, so the count needs a lock of
      // its own here.
      QMutexLocker later(&mutex_);
      --keysUnanswered;
      QDBusConnection(name).send(answer);
    });
    return true;
  }
  // GlobalShortcuts and RemoteDesktop both end up here, as only the member's name is compared from
  // this point on.
  if (member == QLatin1String("CreateSession")) {
    const QVariantMap options = optionsAt(message, 0);
    const QString handle = requestHandle(message, options);
    QVariantMap results;
    // Any answer but 0 creates no session, and the Response then carries just the code and an
    // empty map.
    if (behaviour.answer == 0) {
      const QString session = newSession();
      if (interface == kShortcuts) {
        // Only the shortcuts session is remembered, because press and release address their
        // signals to it.
        shortcutsSession_ = session;
        createSessionShortcuts = readShortcuts(options.value(QStringLiteral("shortcuts")));
      }
      results.insert(QStringLiteral("session_handle"), session);
    }
    respondLater(handle, behaviour.answer, results);
    return reply({QVariant::fromValue(QDBusObjectPath(handle))});
  }
  if (member == QLatin1String("BindShortcuts")) {
    // The options follow the session, the shortcuts and the parent window, hence index 3. Start
    // has no shortcuts, so its options are at 2, and SelectDevices has them at 1.
    const QVariantMap options = optionsAt(message, 3);
    const QString handle = requestHandle(message, options);
    QVariantMap results;
    if (behaviour.answer == 0) {
      boundShortcuts = readShortcuts(message.arguments().value(1));
      QList<ListedShortcut> listed;
      // If the session was created with "a" and the binding asks for "a" and "b", the limited
      // portal lists just "a", while boundShortcuts still records both.
      for (const Shortcut& s : behaviour.bindsOnlyTheFirstShortcuts ? createSessionShortcuts : boundShortcuts) {
        listed.push_back({s.id, {{QStringLiteral("description"), s.description}}});
      }
      results.insert(QStringLiteral("shortcuts"), QVariant::fromValue(listed));
    }
    respondLater(handle, behaviour.answer, results);
    return reply({QVariant::fromValue(QDBusObjectPath(handle))});
  }
  if (member == QLatin1String("SelectDevices")) {
    selectDevicesOptions = optionsAt(message, 1);
    restoreTokenAsked = selectDevicesOptions.value(QStringLiteral("restore_token")).toString();
    const QString handle = requestHandle(message, selectDevicesOptions);
    // Responds with 0 whatever behaviour.answer says, unlike CreateSession, BindShortcuts and
    // Start.
    respondLater(handle, 0, {});
    return reply({QVariant::fromValue(QDBusObjectPath(handle))});
  }
  if (member == QLatin1String("Start")) {
    const QString handle = requestHandle(message, optionsAt(message, 2));
    QVariantMap results;
    if (behaviour.answer == 0) {
      results.insert(QStringLiteral("devices"), behaviour.devices);
      // The first granted Start hands out "token-1", the next "token-2"; a refused one uses up no
      // number.
      results.insert(QStringLiteral("restore_token"), QStringLiteral("token-%1").arg(++tokensHandedOut));
      const QString session = sessionArgument(message);
      // Erasing both tests for the request and uses it up. A session that did not ask gets no
      // "clipboard_enabled" entry at all, while one that asked and was turned down gets false.
      if (clipboardRequested_.erase(session) > 0) {
        results.insert(QStringLiteral("clipboard_enabled"), behaviour.grantClipboard);
        if (behaviour.grantClipboard) clipboardEnabled_.insert(session);
      }
    }
    respondLater(handle, behaviour.answer, results);
    return reply({QVariant::fromValue(QDBusObjectPath(handle))});
  }
  return refuse(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member);
}

bool MockPortal::handleClipboard(const QDBusMessage& message, const QDBusConnection& connection) {
  const QString member = message.member();
  const QString session = sessionArgument(message);
  const QVariantList args = message.arguments();
  auto reply = [&](const QVariantList& values) {
    QDBusConnection(connection).send(message.createReply(values));
    return true;
  };
  auto refuse = [&](const QString& text) {
    QDBusConnection(connection).send(
        message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotAllowed"), text));
    return true;
  };
  if (member == QLatin1String("RequestClipboard")) {
    clipboardRequested_.insert(session);
    return reply({});
  }
  // Everything after RequestClipboard needs a session that Start has enabled. closeSessions
  // empties the set, so later calls from those sessions are refused here.
  if (clipboardEnabled_.count(session) == 0) return refuse(QStringLiteral("Clipboard not enabled"));
  if (member == QLatin1String("SetSelection")) {
    selectionTypes = optionsAt(message, 1).value(QStringLiteral("mime_types")).toStringList();
    selectionOwner = session;
    // The session replaces the other application as owner, so SelectionRead must no longer find
    // that application's data.
    othersData_.clear();
    announceOwner();
    return reply({});
  }
  if (member == QLatin1String("SelectionWrite")) {
    auto it = pending_.find(args.value(1).toUInt());
    if (it == pending_.end() || it->second.writeEnd < 0) return refuse(QStringLiteral("No such transfer"));
    // QDBusUnixFileDescriptor duplicates the descriptor, so the mock closes its own copy at once.
    // The -1 left behind makes a second SelectionWrite for this serial fail and prevents a double
    // close later.
    const QDBusUnixFileDescriptor fd(it->second.writeEnd);
    ::close(std::exchange(it->second.writeEnd, -1));
    return reply({QVariant::fromValue(fd)});
  }
  if (member == QLatin1String("SelectionWriteDone")) {
    auto it = pending_.find(args.value(1).toUInt());
    if (it == pending_.end()) return refuse(QStringLiteral("No such transfer"));
    // Takes only what is in the pipe at this moment, so the client has to finish writing before it
    // reports the transfer done. The type and bytes are saved before the entry is erased.
    transfers.push_back({it->second.type, drain(it->second.readEnd), args.value(2).toBool()});
    ::close(it->second.readEnd);
    if (it->second.writeEnd >= 0) ::close(it->second.writeEnd);
    pending_.erase(it);
    return reply({});
  }
  if (member == QLatin1String("SelectionRead")) {
    auto it = othersData_.find(args.value(1).toString());
    int fds[2];
    // The pipe is opened only when the type is found, so a refusal for an unknown type leaves no
    // descriptors to close.
    if (it == othersData_.end() || pipe2(fds, O_CLOEXEC) != 0) return refuse(QStringLiteral("No such type"));
    // Small enough for the pipe's buffer: written whole before the reader starts.
    const bool written =
        ::write(fds[1], it->second.constData(), it->second.size()) == static_cast<ssize_t>(it->second.size());
    ::close(fds[1]);
    // The write end is closed by now, so the client reads the bytes and then meets end of file.
    // The reply holds a duplicate, which outlives the close below.
    const QDBusUnixFileDescriptor fd(fds[0]);
    ::close(fds[0]);
    if (!written) return refuse(QStringLiteral("Write failed"));
    return reply({QVariant::fromValue(fd)});
  }
  return refuse(member);
}

bool MockPortal::handleSettings(const QDBusMessage& message, const QDBusConnection& connection) {
  const QVariantList args = message.arguments();
  if (message.member() != QLatin1String("Read")) {
    QDBusConnection(connection).send(
        message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), message.member()));
    return true;
  }
  // Settings are looked up by the exact pair of namespace and key; nothing is matched by prefix.
  const auto found = settingValues.find({args.value(0).toString(), args.value(1).toString()});
  if (found == settingValues.end()) {
    QDBusConnection(connection).send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                                              QStringLiteral("Requested setting not found")));
    return true;
  }
  // Read answers a variant holding the value's variant, as xdg-desktop-portal does.
  QDBusConnection(connection).send(
      message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(found->second))))));
  return true;
}

void MockPortal::changeSetting(const QString& ns, const QString& key, const QVariant& value) {
  QMutexLocker lock(&mutex_);
  // Stored before the signal goes out, so a client that calls Read on hearing it gets the new
  // value. The signal wraps the value in one variant, where Read nests two.
  settingValues[{ns, key}] = value;
  QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kPath), kSettings, QStringLiteral("SettingChanged"));
  signal << ns << key << QVariant::fromValue(QDBusVariant(value));
  QDBusConnection(connectionName_).send(signal);
}

// The caller must hold the mutex. Each enabled session gets its own signal: with s1 as owner, s1
// is told true and s2 false, and after copy the owner is empty, so both are told false.
void MockPortal::announceOwner() {
  for (const QString& session : clipboardEnabled_) {
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kPath), kClipboard,
                                                     QStringLiteral("SelectionOwnerChanged"));
    signal << QVariant::fromValue(QDBusObjectPath(session))
           << QVariantMap{{QStringLiteral("mime_types"), selectionTypes},
                          {QStringLiteral("session_is_owner"), session == selectionOwner}};
    QDBusConnection(connectionName_).send(signal);
  }
}

void MockPortal::paste(const QString& type) {
  QMutexLocker lock(&mutex_);
  int fds[2];
  // Does nothing when no session holds the selection. O_NONBLOCK is what lets drain stop at an
  // empty pipe.
  if (selectionOwner.isEmpty() || pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  const uint serial = ++serial_;
  // The entry is in place before the signal is sent, so the client's SelectionWrite finds its
  // serial. Serials start at 1.
  pending_[serial] = {type, fds[0], fds[1]};
  QDBusMessage signal =
      QDBusMessage::createSignal(QString::fromLatin1(kPath), kClipboard, QStringLiteral("SelectionTransfer"));
  signal << QVariant::fromValue(QDBusObjectPath(selectionOwner)) << type << serial;
  QDBusConnection(connectionName_).send(signal);
}

void MockPortal::copy(const std::map<QString, QByteArray>& data) {
  QMutexLocker lock(&mutex_);
  othersData_ = data;
  selectionOwner.clear();
  selectionTypes.clear();
  // The types come from the map's keys, so they are announced sorted and without duplicates; an
  // empty map announces none.
  for (const auto& [type, bytes] : data) selectionTypes << type;
  announceOwner();
}

// The id is sent as given, without a look at boundShortcuts. The signal carries a timestamp of 0
// and no options.
void MockPortal::press(const QString& id) {
  QMutexLocker lock(&mutex_);
  QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kPath), kShortcuts, QStringLiteral("Activated"));
  signal << QVariant::fromValue(QDBusObjectPath(shortcutsSession_)) << id << qulonglong(0) << QVariantMap();
  QDBusConnection(connectionName_).send(signal);
}

void MockPortal::release(const QString& id) {
  QMutexLocker lock(&mutex_);
  QDBusMessage signal =
      QDBusMessage::createSignal(QString::fromLatin1(kPath), kShortcuts, QStringLiteral("Deactivated"));
  signal << QVariant::fromValue(QDBusObjectPath(shortcutsSession_)) << id << qulonglong(0) << QVariantMap();
  QDBusConnection(connectionName_).send(signal);
}

void MockPortal::closeSessions() {
  QMutexLocker lock(&mutex_);
  // Closed is sent from each session's own path, so a client has to listen there and not at the
  // portal's path.
  for (const QString& session : sessions_) {
    QDBusMessage signal = QDBusMessage::createSignal(session, kSession, QStringLiteral("Closed"));
    signal << QVariantMap();
    QDBusConnection(connectionName_).send(signal);
  }
  sessions_.clear();
  clipboardEnabled_.clear();
}

MockPortalThread::MockPortalThread(const QString& address, MockPortal::Behaviour behaviour)
    : context_(std::make_unique<QObject>()) {
  // An object may only be moved from the thread it lives in, so this happens here, before any work
  // is queued to it.
  context_->moveToThread(&thread_);
  thread_.start();
  // Builds the mock on thread_, so that its timers and incoming messages are handled there. The
  // blocking call makes capturing the arguments by reference valid and has portal() ready when the
  // constructor returns.
  QMetaObject::invokeMethod(
      context_.get(), [&] { portal_ = std::make_unique<MockPortal>(address, behaviour); },
      Qt::BlockingQueuedConnection);
}

MockPortalThread::~MockPortalThread() {
  // The mock must be destroyed on the thread it lives in. Blocking until then means no handler is
  // still running when the thread is told to stop; calling this from thread_ itself would
  // deadlock.
  QMetaObject::invokeMethod(context_.get(), [this] { portal_.reset(); }, Qt::BlockingQueuedConnection);
  // Deleted on its own thread as that thread ends.
  context_.release()->deleteLater();
  thread_.quit();
  // Destroying a QThread that still runs aborts the program, so the end of the thread is awaited.
  thread_.wait();
}

}  // namespace quillory::testing
