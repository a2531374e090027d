#pragma once
// The desktop's keys, frontmost application and clipboard for the kind of session the program
// runs in, behind the ports the controller and the shell use:
// - X11: grabbed keys and XTest, EWMH, the Qt clipboard.
// - Wayland: the desktop portal's GlobalShortcuts and RemoteDesktop (else the compositor's
//   virtual keyboard), the compositor's activated toplevel where it lists them, else AT-SPI
//   window events, the data-control clipboard where the compositor
//   offers it, else the clipboard of the portal's RemoteDesktop session (GNOME), and while that
//   is not granted the Qt clipboard, which XWayland shares with Wayland applications, where the
//   program runs on XWayland.
// On both, the frontmost application is named by its desktop entry (`NamedFrontmost`).
#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>

#include "platform/clock/Clock.h"
#include "platform/desktop/DesktopSession.h"
#include "platform/input/portal/PortalKeyboard.h"
#include "platform/input/portal/PortalShortcuts.h"

namespace quillory {

class Frontmost;
class GlobalKeys;
class NamedFrontmost;
class Pasteboard;
class ProgramNotices;
class WaylandConnection;

// What a Wayland desktop lacks for delivery, told from what was found there: the portal's remote
// keyboard (its state once decided), whether keys can be typed at all (that keyboard or the
// compositor's virtual keyboard) and whether the clipboard takes a write. `clipboard` is the
// notice of a clipboard out of reach (nothing is pasted then), `typing` that of keys that cannot
// be typed (the text is left on the clipboard); each empty when nothing is missing.
struct WaylandDeliveryNotices {
  QString clipboard;
  QString typing;
  bool operator==(const WaylandDeliveryNotices&) const = default;
};
WaylandDeliveryNotices waylandDeliveryNotices(portal::PortalKeyboard::State keyboard, bool canType, bool clipboard);

// What the tray says of the desktop's global shortcuts: a notice sent once (`post`) where none can
// be had, or only the tooltip's word (`post` false) where "quillory start-dictation" has been seen
// lately, which proves a key of the desktop's own runs it; nothing where the portal bound ours.
struct ShortcutsNotice {
  QString text;
  bool post = false;
  bool operator==(const ShortcutsNotice&) const = default;
};
// `bindsCommands`: the desktop has shortcut settings of its own where a key can run a command
// (weston has none: the command is started from its panel instead).
ShortcutsNotice shortcutsNotice(portal::PortalShortcuts::State shortcuts, bool commandSeen, bool bindsCommands = true);
// Whether "quillory start-dictation" reached the program within the last 30 days, by the time the
// file `seen` was last written (at each use); false when there is no such file.
bool commandSeenLately(const std::filesystem::path& seen, const Clock& clock);

class DesktopBackends {
 public:
  // Built on the Qt thread, after the application object. `clock` tells how long ago the command
  // was last seen.
  explicit DesktopBackends(const DesktopSession& session, const Clock& clock = SystemClock::instance());
  ~DesktopBackends();
  DesktopBackends(const DesktopBackends&) = delete;
  DesktopBackends& operator=(const DesktopBackends&) = delete;

  GlobalKeys& keys();
  Frontmost& frontmost();
  Pasteboard& pasteboard();
  // Whether the window system's keyboard could be reached at all (a display or compositor).
  bool keysOpen() const;
  // The program's own connection to the compositor in a Wayland session (for the status pill's
  // layer surface); null on X11.
  WaylandConnection* waylandConnection();

  // Tells the user, now and as it changes, what the session's desktop does not offer and what to
  // do instead (bind "quillory start-dictation" in the desktop's own shortcut settings where no
  // portal offers global shortcuts; paste by hand where no key can be typed; find the dictations
  // in the notes where nothing reaches the clipboard). `commandSeen` is the file whose time says
  // when "quillory start-dictation" last reached the program: seen within 30 days, the desktop has
  // a key bound to it, and the tooltip names it instead of warning.
  void reportTo(ProgramNotices& notices, std::filesystem::path commandSeen);
  // "quillory start-dictation" reached the program: the desktop's binding exists.
  void commandBindingUsed();

 private:
  struct X11;
  struct Wayland;
  void checkShortcuts();

  const Clock& clock_;
  DesktopSession::Desktop desktop_;
  ProgramNotices* notices_ = nullptr;
  std::filesystem::path commandSeen_;
  std::unique_ptr<X11> x11_;
  std::unique_ptr<Wayland> wayland_;
  std::unique_ptr<NamedFrontmost> named_;
};

}  // namespace quillory
