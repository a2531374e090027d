/*
 * Opens a remote desktop session as a chain of portal requests, each started from the answer to
 * the one before: the interface's version, the session, its devices, the clipboard where wanted,
 * then the start. A step that fails ends the chain in a final state, and nothing here starts it
 * again. Once the session is ready, keysyms go through a queue that has at most one call under
 * way.
 */
#include "platform/input/portal/PortalKeyboard.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>

#include "platform/files/AtomicFile.h"
#include "platform/input/portal/PortalRequest.h"

namespace quillory::portal {
namespace {

const QString kInterface = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString kClipboard = QStringLiteral("org.freedesktop.portal.Clipboard");
// A bit in a mask: asked for in SelectDevices and tested in the devices that Start grants.
constexpr uint kKeyboard = 1;
// The grant is kept until the user revokes it.
constexpr uint kPersistUntilRevoked = 2;

}  // namespace

PortalKeyboard::PortalKeyboard(const QDBusConnection& bus, std::filesystem::path restoreTokenFile, bool withClipboard,
                               QObject* parent)
    : QObject(parent), bus_(bus), tokenFile_(std::move(restoreTokenFile)), withClipboard_(withClipboard) {
  // An error is reported as version 0, so a missing portal and a missing interface both end here
  // as Unavailable.
  interfaceVersion(bus_, kInterface, this, [this](uint version) {
    if (version == 0) {
      setState(State::Unavailable);
      return;
    }
    createSession();
  });
}

PortalKeyboard::~PortalKeyboard() { closeSession(bus_, session_); }

void PortalKeyboard::setState(State state) {
  // Setting the same state twice tells the listener nothing; a real change is stored first, so a
  // listener that reads state() sees the new one.
  if (state_ == state) return;
  state_ = state;
  if (onStateChanged) onStateChanged(state);
}

void PortalKeyboard::fail(const Response& response) {
  // Absence is checked first because such a call also has the kind Failed. Only the user's own
  // cancelling is Refused; other outcomes are Failed.
  setState(response.missing()                              ? State::Unavailable
           : response.kind == Response::Kind::Cancelled ? State::Refused
                                                        : State::Failed);
}

void PortalKeyboard::createSession() {
  setState(State::Starting);
  Request::start(bus_, kInterface, QStringLiteral("CreateSession"), {},
                 {{QStringLiteral("session_handle_token"), newToken()}}, this, [this](const Response& response) {
                   if (response.kind != Response::Kind::Success) return fail(response);
                   session_ = response.sessionHandle();
                   // A success without a handle leaves no session to address, so the steps after
                   // it could not be made.
                   if (session_.isEmpty()) return setState(State::Failed);
                   // Connected before the next step, so that a session closed while the user is
                   // still being asked is noticed too.
                   bus_.connect(QString::fromLatin1(kService), session_,
                                QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Closed"), this,
                                SLOT(onSessionClosed(QVariantMap)));
                   selectDevices();
                 });
}

void PortalKeyboard::selectDevices() {
  QVariantMap options{{QStringLiteral("types"), kKeyboard}, {QStringLiteral("persist_mode"), kPersistUntilRevoked}};
  std::error_code error;
  // A file that is missing, unreadable or empty just leaves the option out; the session starts all
  // the same, with the desktop asking for consent.
  if (const auto token = files::readRegularFile(tokenFile_, error); token && !token->empty()) {
    options.insert(QStringLiteral("restore_token"), QString::fromStdString(*token));
  }
  Request::start(bus_, kInterface, QStringLiteral("SelectDevices"), {QVariant::fromValue(QDBusObjectPath(session_))},
                 options, this, [this](const Response& response) {
                   if (response.kind != Response::Kind::Success) return fail(response);
                   // The clipboard has to be requested between SelectDevices and Start, so this is
                   // the place where the chain forks.
                   if (!withClipboard_) return startSession();
                   requestClipboard();
                 });
}

void PortalKeyboard::requestClipboard() {
  // Portals older than the clipboard (xdg-desktop-portal 1.16) lack the interface: the session
  // then starts with the keyboard alone.
  interfaceVersion(bus_, kClipboard, this, [this](uint version) {
    if (version == 0) return startSession();
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       kClipboard, QStringLiteral("RequestClipboard"));
    // Made as a plain call, not through Request: the next step waits for the method's own reply
    // and no Response signal.
    call.setArguments({QVariant::fromValue(QDBusObjectPath(session_)), QVariantMap()});
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
      watcher->deleteLater();
      // A refused request leaves the clipboard disabled; the keyboard goes on.
      startSession();
    });
  });
}

void PortalKeyboard::startSession() {
  Request::start(bus_, kInterface, QStringLiteral("Start"), {QVariant::fromValue(QDBusObjectPath(session_)), QString()},
                 {}, this, [this](const Response& response) {
                   if (response.kind != Response::Kind::Success) return fail(response);
                   // A token is good for one restore: the portal hands out the next one each time.
                   const QString token = response.results.value(QStringLiteral("restore_token")).toString();
                   // An answer without a token leaves the file as it is.
                   if (!token.isEmpty()) {
                     try {
                       files::writeAtomically(tokenFile_, token.toStdString());
                     } catch (const std::exception&) {
                       // Without the file the desktop asks again at the next start; nothing else is lost.
                     }
                   }
                   // Stored before the state changes, so that a listener told of Ready already
                   // gets the right clipboardEnabled().
                   clipboardEnabled_ = response.results.value(QStringLiteral("clipboard_enabled")).toBool();
                   const uint devices = response.results.value(QStringLiteral("devices")).toUInt();
                   // The start can succeed without the keyboard. Devices 3 contain bit 1 and give
                   // Ready; devices 2 do not and give Refused.
                   setState((devices & kKeyboard) != 0 ? State::Ready : State::Refused);
                 });
}

// True means queued, not delivered: the portal's answer to a key is not passed back to the caller.
bool PortalKeyboard::sendKeysym(unsigned long keysym, bool pressed) {
  if (state_ != State::Ready) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                     kInterface, QStringLiteral("NotifyKeyboardKeysym"));
  call.setArguments({QVariant::fromValue(QDBusObjectPath(session_)), QVariantMap(), static_cast<int>(keysym),
                     static_cast<uint>(pressed ? 1 : 0)});
  keys_.push_back(call);
  sendNextKey();
  return true;
}

void PortalKeyboard::sendNextKey() {
  // Called both for a new key and after each answer. For Ctrl+V the first of four events goes out
  // at once, the other three find keyInFlight_ set and wait, and each answer then sends the next.
  if (keyInFlight_ || keys_.empty()) return;
  keyInFlight_ = true;
  // An error shows in the session's state; the keys after it go all the same (their releases).
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(keys_.front()), this);
  keys_.pop_front();
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
    watcher->deleteLater();
    keyInFlight_ = false;
    sendNextKey();
  });
}

void PortalKeyboard::onSessionClosed(const QVariantMap&) {
  // Emptied so that the destructor does not try to close a session that has already ended.
  session_.clear();
  // Waiting keys name the closed session and are dropped. One already sent keeps keyInFlight_ set
  // until its answer comes, which then finds the queue empty.
  keys_.clear();
  clipboardEnabled_ = false;
  setState(State::Failed);
}

}  // namespace quillory::portal
