#pragma once
// org.freedesktop.portal.Desktop on a bus connection of its own, with the GlobalShortcuts and
// RemoteDesktop interfaces as xdg-desktop-portal 1.16 offers them: each method that asks the
// desktop answers with a request handle and, on the next turn of the event loop, the request's
// Response signal; sessions are objects of their own with Close and Closed. What a test sets in
// `behaviour` decides the answers (an interface left out answers UnknownInterface, and its
// "version" property is missing); what the client asked is recorded for the test to check.
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <map>
#include <vector>

namespace quillory::testing {

class MockPortal final : public QDBusVirtualObject {
  Q_OBJECT
 public:
  struct Behaviour {
    bool globalShortcuts = true;
    bool remoteDesktop = true;
    // The response of requests that ask the user: 0 granted, 1 cancelled, 2 other.
    uint answer = 0;
    // The devices RemoteDesktop's Start grants (1 keyboard).
    uint devices = 1;
  };
  struct Shortcut {
    QString id;
    QString description;
    QString trigger;
  };

  // Connects to the bus at `address` and takes the portal's name; see registered().
  MockPortal(const QString& address, Behaviour behaviour);
  ~MockPortal() override;
  bool registered() const { return registered_; }

  // Presses and releases a bound shortcut of the GlobalShortcuts session.
  void press(const QString& id);
  void release(const QString& id);
  // The desktop ends the sessions (as when the user revokes them).
  void closeSessions();

  Behaviour behaviour;
  // Methods called, as "Interface.Method" without the common prefix ("GlobalShortcuts.BindShortcuts").
  QStringList calls;
  std::vector<Shortcut> createSessionShortcuts;  // the shortcuts CreateSession was given
  std::vector<Shortcut> boundShortcuts;          // the last BindShortcuts
  QString restoreTokenAsked;                     // SelectDevices' restore_token
  QVariantMap selectDevicesOptions;
  int tokensHandedOut = 0;
  std::vector<std::pair<int, uint>> keysyms;  // NotifyKeyboardKeysym: keysym, state

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  void respondLater(const QString& handle, uint code, const QVariantMap& results);
  QString requestHandle(const QDBusMessage& message, const QVariantMap& options) const;
  QString newSession();

  QString connectionName_;
  bool registered_ = false;
  QString shortcutsSession_;
  std::vector<QString> sessions_;
  int counter_ = 0;
};

}  // namespace quillory::testing
