#include "platform/desktop/DesktopSession.h"

#include <gtest/gtest.h>

#include <map>

namespace quillory {
namespace {

using Type = DesktopSession::Type;
using Desktop = DesktopSession::Desktop;

TEST(DesktopSessionTest, TypeAndDesktopComeFromTheSessionVariables) {
  struct Case {
    std::map<std::string, std::string> environment;
    Type type;
    Desktop desktop;
  };
  const Case cases[] = {
      {{{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}, {"XDG_CURRENT_DESKTOP", "XFCE"}}, Type::X11, Desktop::Other},
      // XWayland's DISPLAY beside a Wayland display: the session is Wayland.
      {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}},
       Type::Wayland, Desktop::Gnome},
      {{{"WAYLAND_DISPLAY", "wayland-1"}, {"XDG_CURRENT_DESKTOP", "KDE"}}, Type::Wayland, Desktop::Kde},
      {{{"WAYLAND_DISPLAY", "wayland-1"}, {"XDG_CURRENT_DESKTOP", "sway"}}, Type::Wayland, Desktop::Wlroots},
      {{{"WAYLAND_DISPLAY", "wayland-1"}, {"XDG_CURRENT_DESKTOP", "Hyprland"}}, Type::Wayland, Desktop::Wlroots},
      {{{"WAYLAND_DISPLAY", "wayland-1"}, {"XDG_CURRENT_DESKTOP", "weston"}}, Type::Wayland, Desktop::Weston},
      // A Wayland session type without a display to connect to: only X11 is reachable.
      {{{"DISPLAY", ":1"}, {"XDG_SESSION_TYPE", "wayland"}}, Type::X11, Desktop::Other},
      // Set but empty is not set.
      {{{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", ""}}, Type::X11, Desktop::Other},
      {{{"XDG_SESSION_TYPE", "tty"}}, Type::None, Desktop::Other},
      {{}, Type::None, Desktop::Other},
  };
  for (const Case& c : cases) {
    const DesktopSession session = DesktopSession::detect([&](const char* name) -> std::optional<std::string> {
      auto it = c.environment.find(name);
      if (it == c.environment.end()) return std::nullopt;
      return it->second;
    });
    EXPECT_EQ(session.type, c.type) << ::testing::PrintToString(c.environment);
    EXPECT_EQ(session.desktop, c.desktop) << ::testing::PrintToString(c.environment);
  }
}

}  // namespace
}  // namespace quillory
