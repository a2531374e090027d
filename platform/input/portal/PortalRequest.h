#pragma once
// One call of a desktop portal method that answers through a request object: the handle
// ("/org/freedesktop/portal/desktop/request/<sender>/<token>") is subscribed to before the call,
// so that a response sent before the call's reply is not missed, and the response (0 success,
// 1 cancelled by the user, 2 other) is handed to `done` on the thread of the connection.
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

namespace quillory::portal {

inline constexpr const char* kService = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPath = "/org/freedesktop/portal/desktop";

struct Response {
  // Failed: the call itself was refused (no portal, the interface or method missing, a bad
  // argument); `error` holds the D-Bus error name and message.
  enum class Kind { Success, Cancelled, Other, Failed };
  Kind kind = Kind::Failed;
  QVariantMap results;
  QString error;
  // The portal itself or its interface is missing on this desktop.
  bool missing() const;
  // The "session_handle" of a CreateSession answer: a string, or an object path from older portals.
  QString sessionHandle() const;
};

class Request final : public QObject {
  Q_OBJECT
 public:
  using Done = std::function<void(const Response&)>;
  // Calls `method` of `interface` with `arguments` followed by `options` (which gets the handle
  // token). The request belongs to `context`: destroyed with it, it calls nothing.
  static void start(const QDBusConnection& bus, const QString& interface, const QString& method,
                    const QVariantList& arguments, QVariantMap options, QObject* context, Done done);

 private Q_SLOTS:
  void onResponse(uint code, const QVariantMap& results);

 private:
  Request(const QDBusConnection& bus, QObject* context, Done done);
  void listen(const QString& path);
  void finish(const Response& response);

  QDBusConnection bus_;
  QString path_;
  Done done_;
};

// Ends a portal session (and what it holds: shortcuts, the remote keyboard) at once rather than
// when the connection closes. Nothing for an empty handle.
void closeSession(const QDBusConnection& bus, const QString& session);

// A token for handles and sessions, unique within the process.
QString newToken();

// The "version" property of a portal interface, or 0 when the portal or the interface is missing.
// Asked asynchronously; `done` runs on the connection's thread unless `context` is gone.
void interfaceVersion(const QDBusConnection& bus, const QString& interface, QObject* context,
                      std::function<void(uint)> done);

}  // namespace quillory::portal
