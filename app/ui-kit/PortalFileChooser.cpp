/*
 * Turns a file or folder request into a portal call and reports how it ended as a signal.
 * `saveFile` and `chooseFolder` only build options; `request` subscribes to the expected handle
 * and then sends the call. The call's reply merely confirms or corrects that handle, while the
 * user's choice comes later through `onResponse`. A non-empty `handle_` marks a request in
 * progress, and `finish` clears it before an outcome is emitted, so a receiver may start the next
 * request at once.
 */
#include "app/ui-kit/PortalFileChooser.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>

namespace quillory {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kChooser = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// The errors that say no portal (or no file chooser in it) is there to ask.
bool meansNoPortal(QDBusError::ErrorType type) {
  return type == QDBusError::ServiceUnknown || type == QDBusError::UnknownMethod ||
         type == QDBusError::UnknownObject || type == QDBusError::UnknownInterface ||
         type == QDBusError::Disconnected;
}

QString nextToken() {
  // One counter serves the whole process, so two choosers on the same connection still get
  // different handles.
  static int count = 0;
  return QStringLiteral("quillory%1").arg(++count);
}

}  // namespace

PortalFileChooser::PortalFileChooser(QObject* parent) : PortalFileChooser(QDBusConnection::sessionBus(), parent) {}

PortalFileChooser::PortalFileChooser(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {}

PortalFileChooser::~PortalFileChooser() {
  if (handle_.isEmpty()) return;
  // The page went away with the dialog open: close it.
  bus_.call(QDBusMessage::createMethodCall(kService, handle_, kRequest, QStringLiteral("Close")), QDBus::NoBlock);
  finish();
}

void PortalFileChooser::saveFile(const QString& title, const QString& suggestedName) {
  request(QStringLiteral("SaveFile"), title, {{QStringLiteral("current_name"), suggestedName}});
}

void PortalFileChooser::chooseFolder(const QString& title, const QUrl& currentFolder) {
  QVariantMap options{{QStringLiteral("directory"), true}};
  // The portal takes the folder as a NUL-terminated byte string.
  if (currentFolder.isLocalFile()) options.insert(QStringLiteral("current_folder"), currentFolder.toLocalFile().toUtf8() + '\0');
  request(QStringLiteral("OpenFile"), title, std::move(options));
}

void PortalFileChooser::request(const QString& method, const QString& title, QVariantMap options) {
  // A request made while another is open is dropped without a signal.
  if (busy()) return;
  if (!bus_.isConnected()) {
    emit unavailable();
    return;
  }
  // The handle the portal will answer on: subscribing before the call means no answer is missed.
  const QString token = nextToken();
  QString sender = bus_.baseService();
  // The handle's path cannot hold the colon or dots of a bus name: ":1.42" becomes "1_42", giving
  // a handle that ends in "/request/1_42/quillory1".
  sender.remove(0, sender.startsWith(':') ? 1 : 0).replace('.', '_');
  subscribe(kPath + QStringLiteral("/request/") + sender + '/' + token);
  options.insert(QStringLiteral("handle_token"), token);

  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kChooser, method);
  // The empty first argument is the parent window: the dialog is tied to none.
  call << QString() << title << options;
  call_ = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(call_, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* watcher) {
    watcher->deleteLater();
    // If the Response came before this reply, `finish` has already cleared `call_`, and a newer
    // request may have set it again. The old reply must not touch that request's state.
    if (watcher != call_) return;
    call_ = nullptr;
    const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
    if (reply.isError()) {
      const bool noPortal = meansNoPortal(reply.error().type());
      finish();
      noPortal ? emit unavailable() : emit failed();
      return;
    }
    // A portal older than request tokens answers on a handle of its own choosing.
    const QString handle = reply.value().path();
    if (handle != handle_) subscribe(handle);
  });
}

// Listens on one handle at a time: the earlier subscription is dropped before the new one is made.
void PortalFileChooser::subscribe(const QString& handle) {
  if (!handle_.isEmpty())
    bus_.disconnect(kService, handle_, kRequest, QStringLiteral("Response"), this,
                    SLOT(onResponse(uint, QVariantMap)));
  handle_ = handle;
  bus_.connect(kService, handle_, kRequest, QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
}

// Returns the chooser to idle. The reply may still be pending here, so its watcher is given up
// too; when already idle, nothing happens.
void PortalFileChooser::finish() {
  if (call_ != nullptr) call_->deleteLater();
  call_ = nullptr;
  if (handle_.isEmpty()) return;
  bus_.disconnect(kService, handle_, kRequest, QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
  handle_.clear();
}

void PortalFileChooser::onResponse(uint response, const QVariantMap& results) {
  finish();
  const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
  // Response 0 is success and 1 is the user's cancel. Any other code, or a success that names no
  // file, ends as `failed`.
  if (response == 0 && !uris.isEmpty()) {
    emit chosen(QUrl(uris.first()));
  } else if (response == 1) {
    emit cancelled();
  } else {
    emit failed();
  }
}

}  // namespace quillory
