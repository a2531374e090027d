#include "platform/desktop/DesktopSession.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace quillory {
namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// XDG_CURRENT_DESKTOP is a colon-separated list, most specific first ("ubuntu:GNOME").
DesktopSession::Desktop desktopOf(const std::string& names) {
  std::istringstream list(lower(names));
  std::string name;
  while (std::getline(list, name, ':')) {
    if (name == "gnome" || name == "gnome-classic" || name == "gnome-flashback") return DesktopSession::Desktop::Gnome;
    if (name == "kde") return DesktopSession::Desktop::Kde;
    if (name == "weston") return DesktopSession::Desktop::Weston;
    if (name == "sway" || name == "hyprland" || name == "river" || name == "wayfire" || name == "labwc") {
      return DesktopSession::Desktop::Wlroots;
    }
  }
  return DesktopSession::Desktop::Other;
}

}  // namespace

DesktopSession DesktopSession::detect(const std::function<std::optional<std::string>(const char*)>& variable) {
  auto set = [&](const char* name) {
    const auto value = variable(name);
    return value && !value->empty();
  };
  DesktopSession session;
  session.desktop = desktopOf(variable("XDG_CURRENT_DESKTOP").value_or(""));
  if (set("WAYLAND_DISPLAY")) {
    session.type = Type::Wayland;
  } else if (set("DISPLAY")) {
    session.type = Type::X11;
  }
  return session;
}

DesktopSession DesktopSession::fromEnvironment() {
  return detect([](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  });
}

}  // namespace quillory
