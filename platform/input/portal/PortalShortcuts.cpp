/*
 * Keeps the desktop portal's binding in step with the wanted shortcuts and turns its signals into
 * key callbacks. A change is stored and bind() runs from a zero timer; it opens a session first if
 * there is none, and that answer leads back into bind() for the binding itself. requestPending_
 * lets one session or binding request run at a time, and finishRequest() asks again if the wanted
 * list moved on during a successful binding. Signals are matched against the session handle before
 * they reach onKey. A closed session clears what was bound, so the next change starts from
 * CreateSession.
 */
#include "platform/input/portal/PortalShortcuts.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QTimer>
#include <xkbcommon/xkbcommon.h>

#include "platform/input/KeyCodes.h"
#include "platform/input/portal/PortalRequest.h"

namespace quillory::portal {

// One shortcut on the wire: (s id, a{sv} properties).
struct WireShortcut {
  QString id;
  QVariantMap properties;
};

// Member order and the structure brackets give the wire type (sa{sv}), so the reader below must
// keep the same order. qDBusRegisterMetaType needs both operators.
QDBusArgument& operator<<(QDBusArgument& argument, const WireShortcut& shortcut) {
  argument.beginStructure();
  argument << shortcut.id << shortcut.properties;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, WireShortcut& shortcut) {
  argument.beginStructure();
  argument >> shortcut.id >> shortcut.properties;
  argument.endStructure();
  return argument;
}

}  // namespace quillory::portal

// The macro has to stand at global scope and before the type is first put into a QVariant, so the
// namespace is closed and reopened around it.
Q_DECLARE_METATYPE(quillory::portal::WireShortcut)

namespace quillory::portal {
namespace {

const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

QList<WireShortcut> wire(const std::vector<PortalShortcuts::Shortcut>& shortcuts) {
  QList<WireShortcut> list;
  for (const auto& s : shortcuts) {
    list.push_back({s.id, {{QStringLiteral("description"), s.description},
                           {QStringLiteral("preferred_trigger"), s.trigger}}});
  }
  return list;
}

// The ids of the shortcuts a binding's answer lists; every one asked for where the answer lists none.
std::set<QString> listedShortcuts(const Response& response, const std::vector<PortalShortcuts::Shortcut>& asked) {
  std::set<QString> ids;
  const QVariant listed = response.results.value(QStringLiteral("shortcuts"));
  // A nested array inside an a{sv} map arrives as a QDBusArgument still to be read; a missing key
  // gives an invalid QVariant, which fails this test.
  if (!listed.canConvert<QDBusArgument>()) {
    for (const auto& s : asked) ids.insert(s.id);
    return ids;
  }
  QList<WireShortcut> shortcuts;
  listed.value<QDBusArgument>() >> shortcuts;
  for (const WireShortcut& s : shortcuts) ids.insert(s.id);
  return ids;
}

}  // namespace

QString triggerFor(std::int64_t modifiers, std::uint16_t keyCode) {
  const auto keysym = keys::keysymForKeyCode(keyCode);
  if (!keysym) return {};
  char name[64] = {};
  if (xkb_keysym_get_name(static_cast<xkb_keysym_t>(*keysym), name, sizeof name) <= 0) return {};
  QStringList parts;
  // -1 has every bit set, so without this test it would add all four modifiers. Command and Shift
  // with the keysym named "a" give "LOGO+SHIFT+a"; the same key with -1 gives just "a".
  if (modifiers != -1) {
    if (modifiers & keys::Command) parts << QStringLiteral("LOGO");
    if (modifiers & keys::Control) parts << QStringLiteral("CTRL");
    if (modifiers & keys::Option) parts << QStringLiteral("ALT");
    if (modifiers & keys::Shift) parts << QStringLiteral("SHIFT");
  }
  parts << QString::fromLatin1(name);
  return parts.join(QLatin1Char('+'));
}

PortalShortcuts::PortalShortcuts(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus) {
  qDBusRegisterMetaType<WireShortcut>();
  qDBusRegisterMetaType<QList<WireShortcut>>();
  for (const char* name : {"Activated", "Deactivated"}) {
    bus_.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath), kInterface, QString::fromLatin1(name), this,
                 SLOT(onShortcutSignal(QDBusMessage)));
  }
  interfaceVersion(bus_, kInterface, this, [this](uint version) {
    setState(version == 0 ? State::Unavailable : State::Idle);
    // A list set while the version was still being asked was turned away by bind() in state
    // Checking, so it is scheduled again here.
    if (state_ == State::Idle && !wanted_.empty()) scheduleBind();
  });
}

PortalShortcuts::~PortalShortcuts() { closeSession(bus_, session_); }

void PortalShortcuts::setState(State state) {
  if (state_ == state) return;
  state_ = state;
  if (onStateChanged) onStateChanged(state);
}

void PortalShortcuts::setShortcuts(std::vector<Shortcut> shortcuts) {
  wanted_ = std::move(shortcuts);
  scheduleBind();
}

void PortalShortcuts::scheduleBind() {
  if (bindScheduled_) return;
  bindScheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    bindScheduled_ = false;
    bind();
  });
}

void PortalShortcuts::bind() {
  if (state_ == State::Checking || state_ == State::Unavailable || requestPending_) return;
  if (session_.isEmpty()) {
    if (!wanted_.empty()) createSession();
    return;
  }
  // Equal lists are not enough: after a refusal bound_ still holds the last accepted list, and
  // setting that list again must ask the desktop.
  if (wanted_ == bound_ && state_ == State::Bound) return;
  requestPending_ = true;
  setState(State::Binding);
  // wanted_ may be replaced while the user decides, so bound_ must record this copy, the list the
  // desktop answered for.
  const std::vector<Shortcut> asked = wanted_;
  Request::start(bus_, kInterface, QStringLiteral("BindShortcuts"),
                 {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(wire(asked)), QString()}, {},
                 this, [this, asked](const Response& response) {
                   // Emptied whatever the answer, and refilled before finishRequest(), so that
                   // onStateChanged and onBound both see the outcome of this binding.
                   inForce_.clear();
                   if (response.kind == Response::Kind::Success) {
                     bound_ = asked;
                     inForce_ = listedShortcuts(response, asked);
                   }
                   finishRequest(response.kind == Response::Kind::Success     ? State::Bound
                                 : response.kind == Response::Kind::Cancelled ? State::Refused
                                                                              : State::Failed);
                   if (onBound) onBound();
                 });
}

void PortalShortcuts::createSession() {
  requestPending_ = true;
  setState(State::Binding);
  // KDE Plasma names the application after the session's token in its shortcut settings (the
  // portal knows no application id for a program outside a sandbox), and keeps the keys under it.
  const QVariantMap options{{QStringLiteral("session_handle_token"), QString::fromLatin1(kSessionToken)},
                            {QStringLiteral("shortcuts"), QVariant::fromValue(wire(wanted_))}};
  Request::start(bus_, kInterface, QStringLiteral("CreateSession"), {}, options, this, [this](const Response& response) {
    if (response.kind != Response::Kind::Success) {
      finishRequest(response.missing()                              ? State::Unavailable
                    : response.kind == Response::Kind::Cancelled ? State::Refused
                                                                 : State::Failed);
      return;
    }
    session_ = response.sessionHandle();
    if (session_.isEmpty()) {
      finishRequest(State::Failed);
      return;
    }
    bus_.connect(QString::fromLatin1(kService), session_, QStringLiteral("org.freedesktop.portal.Session"),
                 QStringLiteral("Closed"), this, SLOT(onSessionClosed(QVariantMap)));
    // bind() returns at once while this flag is set, so it must drop first. The state stays
    // Binding across both requests and is announced once.
    requestPending_ = false;
    bind();
  });
}

void PortalShortcuts::finishRequest(State state) {
  requestPending_ = false;
  setState(state);
  // Shortcuts changed while the desktop was asked: ask again with the newer set.
  if (state == State::Bound && wanted_ != bound_) scheduleBind();
}

void PortalShortcuts::onShortcutSignal(const QDBusMessage& message) {
  // (o session_handle, s shortcut_id, t timestamp, a{sv} options)
  const QVariantList args = message.arguments();
  // An argument that is no object path reads as an empty path, which would equal session_ when
  // there is no session, hence the extra test.
  if (args.size() < 2 || args.at(0).value<QDBusObjectPath>().path() != session_ || session_.isEmpty()) return;
  const QString id = args.at(1).toString();
  const bool pressed = message.member() == QLatin1String("Activated");
  if (pressed) {
    held_.insert(id);
  } else {
    held_.erase(id);
  }
  if (onKey) onKey(id, pressed);
}

void PortalShortcuts::onSessionClosed(const QVariantMap&) {
  inForce_.clear();
  // The desktop ended the session: the next change of the shortcuts opens a new one.
  bus_.disconnect(QString::fromLatin1(kService), session_, QStringLiteral("org.freedesktop.portal.Session"),
                  QStringLiteral("Closed"), this, SLOT(onSessionClosed(QVariantMap)));
  // Cleared only now, as the disconnect above needs the handle. With it empty, onShortcutSignal
  // drops later signals, so held_ cannot wait for a Deactivated and is emptied here too.
  session_.clear();
  bound_.clear();
  held_.clear();
  setState(State::Failed);
}

}  // namespace quillory::portal
