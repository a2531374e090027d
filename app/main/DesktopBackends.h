#pragma once
// The desktop's keys, frontmost application and clipboard for the kind of session the program
// runs in, behind the ports the controller and the shell use:
// - X11: grabbed keys and XTest, EWMH, the Qt clipboard.
// - Wayland: the desktop portal's GlobalShortcuts and RemoteDesktop (else the compositor's
//   virtual keyboard), AT-SPI window events, the data-control clipboard where the compositor
//   offers it, else the clipboard of the portal's RemoteDesktop session (GNOME), and while that
//   is not granted the Qt clipboard, which XWayland shares with Wayland applications, where the
//   program runs on XWayland.
// On both, the frontmost application is named by its desktop entry (`NamedFrontmost`).
#include <QObject>
#include <memory>

#include "platform/desktop/DesktopSession.h"

namespace quillory {

class Frontmost;
class GlobalKeys;
class NamedFrontmost;
class Pasteboard;
class ProgramNotices;
class WaylandConnection;

class DesktopBackends {
 public:
  // Built on the Qt thread, after the application object.
  explicit DesktopBackends(const DesktopSession& session);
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
  // portal offers global shortcuts; paste by hand where no key can be typed; allow the clipboard
  // where nothing else reaches it).
  void reportTo(ProgramNotices& notices);

 private:
  struct X11;
  struct Wayland;
  std::unique_ptr<X11> x11_;
  std::unique_ptr<Wayland> wayland_;
  std::unique_ptr<NamedFrontmost> named_;
};

}  // namespace quillory
