#include "app/main/DesktopBackends.h"

#include <QDBusConnection>
#include <QGuiApplication>

#include "app/i18n/Localized.h"
#include "app/shell/ProgramNotices.h"
#include "platform/accessibility/atspi/AtspiFrontmost.h"
#include "platform/desktop/NamedFrontmost.h"
#include "platform/desktop/x11/X11Frontmost.h"
#include "platform/files/Paths.h"
#include "platform/input/portal/PortalGlobalKeys.h"
#include "platform/input/wayland/VirtualKeyboard.h"
#include "platform/input/x11/X11GlobalKeys.h"
#include "platform/pasteboard/QtPasteboard.h"
#include "platform/pasteboard/portal/PortalPasteboard.h"
#include "platform/pasteboard/wayland/DataControlPasteboard.h"
#include "platform/wayland/WaylandConnection.h"

namespace quillory {

struct DesktopBackends::X11 {
  X11GlobalKeys keys;
  X11Frontmost frontmost;
  QtPasteboard pasteboard;
};

struct DesktopBackends::Wayland {
  Wayland()
      : keyboard(connection),
        dataControl(connection),
        keys(QDBusConnection::sessionBus(), paths::appConfigDir() / "portal-restore-token",
             [this](unsigned long keysym, bool pressed) { return keyboard.sendKeysym(keysym, pressed); },
             !dataControl.isAvailable()),
        // The Qt clipboard reaches Wayland applications from the background only through XWayland.
        portalPasteboard(QDBusConnection::sessionBus(), keys.keyboard(),
                         QGuiApplication::platformName() == QLatin1String("xcb") ? &qtPasteboard : nullptr) {}

  Pasteboard& pasteboard() {
    if (dataControl.isAvailable()) return dataControl;
    return portalPasteboard;
  }

  WaylandConnection connection;
  VirtualKeyboard keyboard;
  DataControlPasteboard dataControl;
  PortalGlobalKeys keys;
  AtspiFrontmost frontmost;
  QtPasteboard qtPasteboard;
  PortalPasteboard portalPasteboard;
};

DesktopBackends::DesktopBackends(const DesktopSession& session) {
  if (session.type == DesktopSession::Type::Wayland) {
    wayland_ = std::make_unique<Wayland>();
  } else {
    x11_ = std::make_unique<X11>();
  }
  named_ = std::make_unique<NamedFrontmost>(wayland_ ? static_cast<Frontmost&>(wayland_->frontmost) : x11_->frontmost);
}

DesktopBackends::~DesktopBackends() = default;

GlobalKeys& DesktopBackends::keys() {
  if (wayland_) return wayland_->keys;
  return x11_->keys;
}

Frontmost& DesktopBackends::frontmost() { return *named_; }

Pasteboard& DesktopBackends::pasteboard() {
  if (!wayland_) return x11_->pasteboard;
  return wayland_->pasteboard();
}

WaylandConnection* DesktopBackends::waylandConnection() { return wayland_ ? &wayland_->connection : nullptr; }

bool DesktopBackends::keysOpen() const { return wayland_ ? wayland_->connection.isOpen() : x11_->keys.isOpen(); }

void DesktopBackends::reportTo(ProgramNotices& notices) {
  if (!wayland_) return;
  Wayland& w = *wayland_;
  const QString shortcutsKey = QString::fromLatin1(ProgramNotices::kDesktopShortcutsKey);
  auto checkShortcuts = [&notices, shortcutsKey](portal::PortalShortcuts::State state) {
    using State = portal::PortalShortcuts::State;
    if (state == State::Unavailable) {
      notices.post(shortcutsKey,
                   localizedQ("This desktop offers Quillory no global shortcuts. To dictate with a key, bind the "
                              "command \u201cquillory start-dictation\u201d to it in your desktop's keyboard "
                              "shortcut settings."));
    } else if (state == State::Refused || state == State::Failed) {
      notices.post(shortcutsKey,
                   localizedQ("The desktop did not give Quillory its shortcuts. Allow them in your desktop's "
                              "shortcut settings, or bind the command \u201cquillory start-dictation\u201d to a key "
                              "there."));
    } else if (state == State::Bound) {
      notices.clear(shortcutsKey);
    }
  };
  w.keys.shortcuts().onStateChanged = checkShortcuts;
  checkShortcuts(w.keys.shortcuts().state());
  const QString keysKey = QStringLiteral("wayland-keys");
  const QString clipboardKey = QStringLiteral("wayland-clipboard");
  auto checkKeys = [&notices, &w, keysKey, clipboardKey](portal::PortalKeyboard::State state) {
    using State = portal::PortalKeyboard::State;
    if (state == State::Checking || state == State::Starting) return;
    // The session's clipboard is granted (or not) with its keyboard, in the same dialog: without
    // the clipboard nothing is pasted, whatever the keys can do.
    if (!w.pasteboard().canWrite()) {
      notices.clear(keysKey);
      notices.post(clipboardKey,
                   localizedQ("Quillory cannot reach the clipboard on this desktop: allow it when the desktop "
                              "asks for remote desktop access. Until then, dictations are not pasted; you find "
                              "them in Quillory's notes."));
      return;
    }
    notices.clear(clipboardKey);
    if (w.keys.canPostKeys()) {
      notices.clear(keysKey);
      return;
    }
    notices.post(keysKey, localizedQ("Quillory cannot type into other applications on this desktop: allow its "
                                     "remote keyboard when the desktop asks. Until then, dictated text is left on "
                                     "the clipboard for you to paste."));
  };
  w.keys.keyboard().onStateChanged = checkKeys;
  checkKeys(w.keys.keyboard().state());
}

}  // namespace quillory
