/*
 * Hides the two stages of a portal call: the method's reply only names a request object, and the
 * result follows as a Response signal on that object. A Request listens for the signal, passes one
 * Response to its callback and then deletes itself; a call that fails outright ends the same way,
 * without a signal. The free functions make the tokens, read an interface's version and close
 * sessions.
 */
#include "platform/input/portal/PortalRequest.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <atomic>

namespace quillory::portal {

bool Response::missing() const {
  // Compares beginnings, because the error holds the message after the name. The kind must be
  // Failed, since an answer of any sort proves that the portal is there.
  return kind == Kind::Failed &&
         (error.startsWith(QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")) ||
          error.startsWith(QLatin1String("org.freedesktop.DBus.Error.UnknownInterface")) ||
          error.startsWith(QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) ||
          error.startsWith(QLatin1String("org.freedesktop.DBus.Error.UnknownObject")) ||
          error.startsWith(QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")));
}

QString Response::sessionHandle() const {
  const QVariant handle = results.value(QStringLiteral("session_handle"));
  // The handle is accepted as an object path or as a plain string; without one the result is
  // empty, which callers must check.
  if (handle.metaType() == QMetaType::fromType<QDBusObjectPath>()) return handle.value<QDBusObjectPath>().path();
  return handle.toString();
}

void closeSession(const QDBusConnection& bus, const QString& session) {
  if (session.isEmpty()) return;
  // The reply is not waited for, so this can be used from a destructor.
  bus.asyncCall(QDBusMessage::createMethodCall(
      QString::fromLatin1(kService), session, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close")));
}

QString newToken() {
  static std::atomic<unsigned> counter{0};
  // Counts over the whole process and starts at quillory1. Being atomic, it gives no token twice
  // even with callers on several threads.
  return QStringLiteral("quillory%1").arg(++counter);
}

// The context becomes the parent, so destroying it destroys a pending request, and the callback is
// not called for an owner that is gone.
Request::Request(const QDBusConnection& bus, QObject* context, Done done)
    : QObject(context), bus_(bus), done_(std::move(done)) {}

void Request::listen(const QString& path) {
  // Leaves the old path first, so that a request listens on one path at a time.
  if (!path_.isEmpty()) {
    bus_.disconnect(QString::fromLatin1(kService), path_, QStringLiteral("org.freedesktop.portal.Request"),
                    QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
  }
  path_ = path;
  bus_.connect(QString::fromLatin1(kService), path_, QStringLiteral("org.freedesktop.portal.Request"),
               QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
}

void Request::start(const QDBusConnection& bus, const QString& interface, const QString& method,
                    const QVariantList& arguments, QVariantMap options, QObject* context, Done done) {
  auto* request = new Request(bus, context, std::move(done));
  const QString token = newToken();
  options.insert(QStringLiteral("handle_token"), token);
  // The sender's unique name without the leading ':' and with '.' as '_'.
  QString sender = bus.baseService();
  // The sender ":1.42" becomes "1_42", so with the token quillory3 the path ends in
  // request/1_42/quillory3.
  sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
  // Must come before the call: a portal that answers quickly could otherwise send its Response
  // before anyone listens.
  request->listen(QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token));

  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                     interface, method);
  // The options, now with the handle token, go last, so callers pass only the arguments before
  // them.
  call.setArguments(QVariantList(arguments) << options);
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), request);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, request, [request, watcher] {
    watcher->deleteLater();
    QDBusPendingReply<QDBusObjectPath> reply = *watcher;
    // A refused call is followed by no Response signal, so the request has to be finished here or
    // it would wait for good.
    if (reply.isError()) {
      Response failed;
      failed.error = reply.error().name() + QStringLiteral(": ") + reply.error().message();
      request->finish(failed);
      return;
    }
    // Portals older than the handle token answer with a handle of their own.
    if (reply.value().path() != request->path_) request->listen(reply.value().path());
  });
}

void Request::onResponse(uint code, const QVariantMap& results) {
  Response response;
  // Code 0 is success and 1 the user's cancelling; 2 or above becomes Other.
  response.kind = code == 0 ? Response::Kind::Success : code == 1 ? Response::Kind::Cancelled : Response::Kind::Other;
  response.results = results;
  finish(response);
}

void Request::finish(const Response& response) {
  // The callback is moved out before it runs, so a second finish finds nothing to call. It also
  // runs last, because it may destroy the context and this request with it.
  Done done = std::move(done_);
  done_ = nullptr;
  deleteLater();
  if (done) done(response);
}

void interfaceVersion(const QDBusConnection& bus, const QString& interface, QObject* context,
                      std::function<void(uint)> done) {
  QDBusMessage get = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                    QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
  get.setArguments({interface, QStringLiteral("version")});
  // Owned by the context, so if that goes first the answer is dropped and done is not called.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(get), context);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, done = std::move(done)] {
    watcher->deleteLater();
    QDBusPendingReply<QDBusVariant> reply = *watcher;
    // Any error gives 0, not only a missing interface, so callers treat a portal that fails to
    // answer as one without it.
    done(reply.isError() ? 0u : reply.value().variant().toUInt());
  });
}

}  // namespace quillory::portal
