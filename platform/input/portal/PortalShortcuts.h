#pragma once
// Global shortcuts through the desktop portal (org.freedesktop.portal.GlobalShortcuts): one
// session for the program's run, created when the first shortcuts are set, with the shortcuts
// passed both to CreateSession and BindShortcuts (KDE Plasma 5.27 takes them from the first,
// newer portals from the second). The desktop keeps the user's choice of keys under each
// shortcut's id between runs. Presses and releases arrive as Activated and Deactivated.
//
// Lives on the thread of its connection; every callback runs there.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <set>
#include <vector>

namespace quillory::portal {

class PortalShortcuts final : public QObject {
  Q_OBJECT
 public:
  enum class State {
    Checking,     // asking whether the portal offers the interface
    Idle,         // available; nothing asked yet
    Binding,      // a session or binding request is waiting for the desktop (or the user)
    Bound,        // the shortcuts are in force
    Unavailable,  // no portal, or one without GlobalShortcuts (GNOME 43)
    Refused,      // the user cancelled the desktop's dialog
    Failed,       // the desktop answered with an error
  };
  struct Shortcut {
    QString id;           // stable between runs: the desktop keeps the user's keys under it
    QString description;  // shown in the desktop's shortcut settings
    QString trigger;      // the preferred keys, as "CTRL+ALT+space"
    bool operator==(const Shortcut&) const = default;
  };

  // The token of the session's handle, which is also the application's name in KDE Plasma's
  // shortcut settings: one session of shortcuts per connection.
  static constexpr const char* kSessionToken = "Quillory";

  explicit PortalShortcuts(const QDBusConnection& bus, QObject* parent = nullptr);
  ~PortalShortcuts() override;

  State state() const { return state_; }
  // The shortcuts the session should hold; bound (again) on the next turn of the event loop, so
  // that a change undone at once (a trial) asks the desktop nothing.
  void setShortcuts(std::vector<Shortcut> shortcuts);
  bool isHeld(const QString& id) const { return held_.count(id) > 0; }
  // Whether the desktop's answer to the last binding listed the shortcut: a desktop may accept a
  // binding and leave shortcuts out (KDE Plasma 5.27 keeps those of the session's creation).
  bool isInForce(const QString& id) const { return inForce_.count(id) > 0; }

  std::function<void(const QString& id, bool pressed)> onKey;
  std::function<void(State)> onStateChanged;
  // Told after each binding the desktop answered, once `isInForce` tells its outcome.
  std::function<void()> onBound;

 private Q_SLOTS:
  // Activated and Deactivated.
  void onShortcutSignal(const QDBusMessage& message);
  void onSessionClosed(const QVariantMap& details);

 private:
  void setState(State state);
  void scheduleBind();
  void bind();
  void createSession();
  void finishRequest(State state);

  QDBusConnection bus_;
  State state_ = State::Checking;
  std::vector<Shortcut> wanted_;
  std::vector<Shortcut> bound_;
  QString session_;
  bool bindScheduled_ = false;
  bool requestPending_ = false;
  std::set<QString> held_;
  std::set<QString> inForce_;
};

// The portal's form of a trigger: modifiers ("LOGO", "ALT", "CTRL", "SHIFT") and the key's XKB
// name joined with '+'. Empty for a key without a name.
QString triggerFor(std::int64_t modifiers, std::uint16_t keyCode);

}  // namespace quillory::portal
