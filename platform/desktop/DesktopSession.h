#pragma once
// Which kind of desktop session the program runs in, read once at start from the environment the
// session manager sets: the session type decides which backends reach the desktop (X11 or
// Wayland), the desktop's name decides what a user is told to do where a service is missing.
#include <functional>
#include <optional>
#include <string>

namespace quillory {

struct DesktopSession {
  enum class Type { X11, Wayland, None };
  // Weston: no shortcut settings at all, so no key of the desktop's can run a command.
  enum class Desktop { Gnome, Kde, Wlroots, Weston, Other };
  Type type = Type::None;
  Desktop desktop = Desktop::Other;

  // From WAYLAND_DISPLAY, XDG_SESSION_TYPE, DISPLAY and XDG_CURRENT_DESKTOP. A Wayland session
  // is one with a Wayland display; an X11 display beside it is XWayland, which reaches only X11
  // windows. XDG_SESSION_TYPE alone does not make a session Wayland: without WAYLAND_DISPLAY there
  // is no compositor to connect to (a program started from an X11 terminal inside such a session).
  static DesktopSession detect(const std::function<std::optional<std::string>(const char*)>& variable);
  // The same, from the process's environment.
  static DesktopSession fromEnvironment();
};

}  // namespace quillory
