/*
 * Builds either the X11 or the Wayland set of backends once, at construction, and afterwards the
 * accessors forward to whichever set exists. In a Wayland session, reportTo also hooks the state
 * changes of the portal's shortcuts and keyboard, and turns each decided state into notices
 * posted, informed or cleared under fixed keys. The wording comes from free functions that depend
 * only on their arguments, so it can be checked without a desktop. The time of one file on disk
 * carries the knowledge that the start command was used from one run to the next. Until reportTo
 * has run, the shortcut checks and the recording of command use do nothing.
 */
#include "app/main/DesktopBackends.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <chrono>
#include <system_error>

#include "app/i18n/Localized.h"
#include "app/shell/ProgramNotices.h"
#include "platform/accessibility/atspi/AtspiFrontmost.h"
#include "platform/desktop/NamedFrontmost.h"
#include "platform/desktop/wayland/KWinActiveWindow.h"
#include "platform/desktop/wayland/WaylandFrontmost.h"
#include "platform/desktop/x11/X11Frontmost.h"
#include "platform/files/AtomicFile.h"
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

// Members are built in the order they are declared below, whatever the initialiser list says, and
// destroyed in reverse. Several take references or pointers to earlier ones, so moving a
// declaration can hand out an object that does not exist yet.
struct DesktopBackends::Wayland {
  explicit Wayland(const DesktopSession& session)
      : keyboard(connection),
        dataControl(connection),
        keys(QDBusConnection::sessionBus(), paths::appConfigDir() / "portal-restore-token",
             // Only a compositor with a virtual keyboard lets keys be typed without the portal.
             keyboard.isAvailable() ? PortalGlobalKeys::KeySender([this](unsigned long keysym, bool pressed) {
               // The sender captures this struct's address, so the struct must stay where it was
               // allocated; the owner holds it through a unique_ptr. The keyboard is declared
               // before the keys and so outlives the sender stored there.
               return keyboard.sendKeysym(keysym, pressed);
             })
                                    : nullptr,
             !dataControl.isAvailable()),
        kwin(session.desktop == DesktopSession::Desktop::Kde
                 ? std::make_unique<KWinActiveWindow>(QDBusConnection::sessionBus())
                 : nullptr),
        frontmost(connection, accessibleFrontmost, kwin.get()),
        // The Qt clipboard reaches Wayland applications from the background only through XWayland.
        portalPasteboard(QDBusConnection::sessionBus(), keys.keyboard(),
                         QGuiApplication::platformName() == QLatin1String("xcb") ? &qtPasteboard : nullptr) {}

  // The choice is made anew at each call, data control first; callers get a reference into this
  // struct.
  Pasteboard& pasteboard() {
    if (dataControl.isAvailable()) return dataControl;
    return portalPasteboard;
  }

  WaylandConnection connection;
  // Stands before the keys because their constructor arguments ask it, and the data-control
  // clipboard, whether they are available.
  VirtualKeyboard keyboard;
  DataControlPasteboard dataControl;
  PortalGlobalKeys keys;
  AtspiFrontmost accessibleFrontmost;
  // KWin keeps its window list from other clients, but tells a script of ours.
  std::unique_ptr<KWinActiveWindow> kwin;
  WaylandFrontmost frontmost;
  // Built in every Wayland session, but handed to the portal clipboard only when Qt itself runs on
  // xcb.
  QtPasteboard qtPasteboard;
  PortalPasteboard portalPasteboard;
};

DesktopBackends::DesktopBackends(const DesktopSession& session, const Clock& clock)
    : clock_(clock), desktop_(session.desktop) {
  // Exactly one of the two pointers is set here, and the other methods test wayland_ alone to tell
  // the sessions apart. Any type other than Wayland gets the X11 set.
  if (session.type == DesktopSession::Type::Wayland) {
    wayland_ = std::make_unique<Wayland>(session);
  } else {
    x11_ = std::make_unique<X11>();
  }
  // The cast gives both branches the common type Frontmost, without which the conditional would
  // not compile. The header declares named_ last, so it is destroyed before the backend it was
  // given.
  named_ = std::make_unique<NamedFrontmost>(wayland_ ? static_cast<Frontmost&>(wayland_->frontmost) : x11_->frontmost);
}

// Defaulted here, where X11 and Wayland are complete types; the header only declares them, and
// unique_ptr needs the full type to delete it.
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

// An open Wayland connection does not mean keys can be typed; reportTo asks canPostKeys for that.
bool DesktopBackends::keysOpen() const { return wayland_ ? wayland_->connection.isOpen() : x11_->keys.isOpen(); }

// At most one of the two notices is filled, the clipboard's first. With Refused, no typing and no
// clipboard, only the clipboard text is set.
WaylandDeliveryNotices waylandDeliveryNotices(portal::PortalKeyboard::State keyboard, bool canType, bool clipboard) {
  using State = portal::PortalKeyboard::State;
  WaylandDeliveryNotices notices;
  if (!clipboard) {
    // The portal's remote desktop session brings the clipboard; once it is decided nothing else
    // will ask for it.
    if (keyboard == State::Refused) {
      notices.clipboard = localizedQ(
          "Remote desktop access was not allowed, and with it Quillory would reach the clipboard. Until you "
          "allow it (Quillory asks again at its next start), dictations are not pasted; you find them in "
          "Quillory's notes.");
    } else if (keyboard == State::Failed) {
      notices.clipboard = localizedQ(
          "The desktop could not give Quillory the clipboard. Dictations are not pasted; you find them in "
          "Quillory's notes.");
    } else if (canType) {
      notices.clipboard = localizedQ(
          "This desktop does not let Quillory use the clipboard, which pasting goes through. Dictations are not "
          "pasted; you find them in Quillory's notes.");
    } else {
      notices.clipboard = localizedQ(
          "This desktop lets Quillory neither type into other applications nor use the clipboard. Dictations are "
          "not pasted; you find them in Quillory's notes.");
    }
    // Returns before the typing notices, since those tell the user the text is on the clipboard,
    // which is untrue here.
    return notices;
  }
  if (canType) return notices;
  if (keyboard == State::Refused) {
    notices.typing = localizedQ(
        "Quillory's remote keyboard was not allowed, so it cannot type into other applications (it asks again at "
        "its next start). Until then, dictated text is left on the clipboard for you to paste.");
  } else if (keyboard == State::Failed) {
    notices.typing = localizedQ(
        "The desktop could not give Quillory a keyboard to type into other applications. Dictated text is left on "
        "the clipboard for you to paste.");
  } else {
    notices.typing = localizedQ(
        "This desktop offers Quillory no way to type into other applications. Dictated text is left on the "
        "clipboard for you to paste.");
  }
  return notices;
}

ShortcutsNotice shortcutsNotice(portal::PortalShortcuts::State shortcuts, bool commandSeen, bool bindsCommands) {
  using State = portal::PortalShortcuts::State;
  // Besides Bound, this also lets states not yet decided pass without a word.
  if (shortcuts != State::Unavailable && shortcuts != State::Refused && shortcuts != State::Failed) return {};
  if (!bindsCommands) {
    if (commandSeen) {
      return {localizedQ("Dictate by running \u201cquillory start-dictation\u201d: once to start, once to stop."), false};
    }
    return {localizedQ("This desktop offers Quillory no global shortcuts, and no keys of its own can run a command. "
                       "To dictate, run \u201cquillory start-dictation\u201d, for example from a launcher of its "
                       "panel ([launcher] in weston.ini), once to start and once to stop."),
            true};
  }
  // Tested before the state, so a key known to work silences the warning for an unavailable portal
  // and a refusal alike.
  if (commandSeen) {
    return {localizedQ("Dictate with the key your desktop runs \u201cquillory start-dictation\u201d with."), false};
  }
  if (shortcuts == State::Unavailable) {
    return {localizedQ("This desktop offers Quillory no global shortcuts. To dictate with a key, bind the command "
                       "\u201cquillory start-dictation\u201d to it in your desktop's keyboard shortcut settings."),
            true};
  }
  return {localizedQ("The desktop did not give Quillory its shortcuts. Allow them in your desktop's shortcut "
                     "settings, or bind the command \u201cquillory start-dictation\u201d to a key there."),
          true};
}

bool commandSeenLately(const std::filesystem::path& seen, const Clock& clock) {
  // A binding that ran the command within this many days still exists.
  constexpr auto kSeenFor = std::chrono::hours(24 * 30);
  std::error_code error;
  const auto written = std::filesystem::last_write_time(seen, error);
  // A missing or unreadable file counts as never used, without an exception.
  if (error) return false;
  // File times run on a clock of their own, hence the conversion before subtracting. The limit is
  // exclusive: at exactly 720 hours the answer is already false, while a file time ahead of the
  // clock gives a negative age and counts as seen.
  return clock.wallNow() - std::chrono::file_clock::to_sys(written) < kSeenFor;
}

void DesktopBackends::checkShortcuts() {
  if (!wayland_ || notices_ == nullptr) return;
  using State = portal::PortalShortcuts::State;
  const QString key = QString::fromLatin1(ProgramNotices::kDesktopShortcutsKey);
  const State state = wayland_->keys.shortcuts().state();
  const ShortcutsNotice notice =
      shortcutsNotice(state, commandSeenLately(commandSeen_, clock_), desktop_ != DesktopSession::Desktop::Weston);
  if (notice.post) {
    notices_->post(key, notice.text);
  } else if (!notice.text.isEmpty()) {
    notices_->inform(key, notice.text);
  } else if (state == State::Bound) {
    // Cleared only once the portal has bound the shortcuts. While the state is undecided the
    // notice text is empty too, and whatever was said before stays.
    notices_->clear(key);
  }
}

void DesktopBackends::commandBindingUsed() {
  if (commandSeen_.empty()) return;
  try {
    // Written before the check below, which reads this file's time back; the content does not
    // matter.
    files::writeAtomically(commandSeen_, "");
  } catch (const std::system_error&) {
    // The file's time may not have moved, so the notices are left as they stand.
    return;
  }
  checkShortcuts();
}

// Keeps a pointer to the notices and captures them in callbacks, so they must outlive any state
// change reported here.
void DesktopBackends::reportTo(ProgramNotices& notices, std::filesystem::path commandSeen) {
  if (!wayland_) return;
  notices_ = &notices;
  commandSeen_ = std::move(commandSeen);
  Wayland& w = *wayland_;
  w.keys.shortcuts().onStateChanged = [this](portal::PortalShortcuts::State) { checkShortcuts(); };
  // The callback only tells of later changes, so the present state is checked once by hand;
  // notices_ and commandSeen_ must be set by then.
  checkShortcuts();
  const QString keysKey = QStringLiteral("wayland-keys");
  const QString clipboardKey = QStringLiteral("wayland-clipboard");
  auto checkKeys = [&notices, &w, keysKey, clipboardKey](portal::PortalKeyboard::State state) {
    using State = portal::PortalKeyboard::State;
    // Nothing is posted or cleared while the portal is still deciding, so no warning flashes up
    // that the answer would withdraw.
    if (state == State::Checking || state == State::Starting) return;
    const WaylandDeliveryNotices told = waylandDeliveryNotices(state, w.keys.canPostKeys(), w.pasteboard().canWrite());
    // Both keys are settled on every change, so an old notice goes when its cause does: from
    // Failed to Ready, with typing and clipboard working, both are cleared.
    for (const auto& [key, text] : {std::pair{clipboardKey, told.clipboard}, std::pair{keysKey, told.typing}}) {
      if (text.isEmpty()) {
        notices.clear(key);
      } else {
        notices.post(key, text);
      }
    }
  };
  w.keys.keyboard().onStateChanged = checkKeys;
  checkKeys(w.keys.keyboard().state());
}

}  // namespace quillory
