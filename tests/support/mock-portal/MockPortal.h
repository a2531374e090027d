#pragma once
// org.freedesktop.portal.Desktop on a bus connection of its own, with the GlobalShortcuts and
// RemoteDesktop interfaces as xdg-desktop-portal 1.16 offers them, its Settings (Read, and
// SettingChanged when a test changes a value) and the Clipboard of newer portals: each method that asks the desktop answers with a request handle and, on the next turn
// of the event loop, the request's Response signal; sessions are objects of their own with Close
// and Closed. What a test sets in `behaviour` decides the answers (an interface left out answers
// UnknownInterface, and its "version" property is missing); what the client asked is recorded for
// the test to check.
//
// The clipboard holds either the selection a session set (read from that session through
// SelectionTransfer when `paste` asks for it) or one of "another application" (`copy`), which
// SelectionRead hands out. A client that calls the clipboard blocking needs the mock on a thread
// of its own (MockPortalThread); the recorded state is then read through `locked`.
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <set>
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
    bool clipboard = true;
    // Whether the user lets a session that requested the clipboard use it.
    bool grantClipboard = true;
    // Each key is answered a while after it came, as a portal that hands it on to the desktop.
    bool slowKeys = false;
    bool settings = true;
    // A binding's answer lists only the shortcuts the session was created with, as KDE Plasma
    // 5.27's portal does (it binds no others); else every shortcut asked for.
    bool bindsOnlyTheFirstShortcuts = false;
  };
  // What a session handed over for one SelectionTransfer.
  struct Transfer {
    QString type;
    QByteArray bytes;
    bool success = false;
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
  // Another application pastes: the session holding the clipboard is asked for this type; what
  // it sends ends up in `transfers`.
  void paste(const QString& type);
  // Another application copies: it holds the clipboard with these types from now on.
  void copy(const std::map<QString, QByteArray>& data);
  // The desktop's setting `ns` `key` is `value` from now on, announced with SettingChanged.
  void changeSetting(const QString& ns, const QString& key, const QVariant& value);

  // Runs `read` with the recorded state held still, for a test whose mock runs on another thread.
  template <class Read>
  auto locked(Read read) const {
    QMutexLocker lock(&mutex_);
    return read(*this);
  }

  Behaviour behaviour;
  // Methods called, as "Interface.Method" without the common prefix ("GlobalShortcuts.BindShortcuts").
  QStringList calls;
  std::vector<Shortcut> createSessionShortcuts;  // the shortcuts CreateSession was given
  std::vector<Shortcut> boundShortcuts;          // the last BindShortcuts
  QString restoreTokenAsked;                     // SelectDevices' restore_token
  QVariantMap selectDevicesOptions;
  int tokensHandedOut = 0;
  std::vector<std::pair<int, uint>> keysyms;  // NotifyKeyboardKeysym: keysym, state
  int keysUnanswered = 0;
  int keysCameUnanswered = 0;  // keys that came while one before was still unanswered
  QStringList selectionTypes;                 // the types of the clipboard's selection
  QString selectionOwner;                     // the session holding it; empty for another application
  std::vector<Transfer> transfers;
  // What Settings.Read answers, by namespace and key; a setting not here is "not found".
  std::map<std::pair<QString, QString>, QVariant> settingValues;

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  void respondLater(const QString& handle, uint code, const QVariantMap& results);
  QString requestHandle(const QDBusMessage& message, const QVariantMap& options) const;
  QString newSession();
  bool handleClipboard(const QDBusMessage& message, const QDBusConnection& connection);
  bool handleSettings(const QDBusMessage& message, const QDBusConnection& connection);
  void announceOwner();

  QString connectionName_;
  bool registered_ = false;
  QString shortcutsSession_;
  std::vector<QString> sessions_;
  int counter_ = 0;
  mutable QMutex mutex_;
  std::set<QString> clipboardRequested_;  // sessions that asked before they started
  std::set<QString> clipboardEnabled_;
  std::map<QString, QByteArray> othersData_;
  uint serial_ = 0;
  struct PendingTransfer {
    QString type;
    int readEnd = -1;
    int writeEnd = -1;
  };
  std::map<uint, PendingTransfer> pending_;
};

// A MockPortal living on a thread of its own.
class MockPortalThread {
 public:
  MockPortalThread(const QString& address, MockPortal::Behaviour behaviour);
  ~MockPortalThread();
  MockPortal& portal() { return *portal_; }

 private:
  QThread thread_;
  std::unique_ptr<QObject> context_;
  std::unique_ptr<MockPortal> portal_;
};

}  // namespace quillory::testing
