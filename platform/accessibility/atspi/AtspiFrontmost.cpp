#include "platform/accessibility/atspi/AtspiFrontmost.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/accessibility/atspi/AtspiLibrary.h"
#include "platform/accessibility/atspi/AtspiSupport.h"
#include "platform/gobject/GObjectLibrary.h"

namespace quillory {

using atspi::Error;
using atspi::GObjectRef;

std::string desktopFileIdOf(const std::string& environ) {
  constexpr std::string_view kKey = "GIO_LAUNCHED_DESKTOP_FILE=";
  std::size_t start = 0;
  while (start < environ.size()) {
    const std::size_t end = std::min(environ.find('\0', start), environ.size());
    const std::string_view entry(environ.data() + start, end - start);
    if (entry.substr(0, kKey.size()) == kKey) {
      std::string name = std::filesystem::path(std::string(entry.substr(kKey.size()))).filename().string();
      constexpr std::string_view kSuffix = ".desktop";
      if (name.size() > kSuffix.size() && name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0) {
        return name.substr(0, name.size() - kSuffix.size());
      }
      return {};
    }
    start = end + 1;
  }
  return {};
}

namespace {

std::string nameOf(AtspiAccessible* object) {
  Error error;
  gchar* name = libatspi::atspi_accessible_get_name(object, error.out());
  if (name == nullptr) return {};
  std::string copy = name;
  g_free(name);
  return copy;
}

// The title of the application's window that has the active state; none when no window has it.
std::optional<std::string> activeWindowTitle(AtspiAccessible* app) {
  Error error;
  const int count = libatspi::atspi_accessible_get_child_count(app, error.out());
  for (int i = 0; i < count; ++i) {
    Error childError;
    GObjectRef<AtspiAccessible> window(libatspi::atspi_accessible_get_child_at_index(app, i, childError.out()));
    if (window && atspi::hasState(window.ptr, ATSPI_STATE_ACTIVE)) return nameOf(window.ptr);
  }
  return std::nullopt;
}

RunningApplication describe(AtspiAccessible* app, std::string title) {
  RunningApplication described;
  described.title = std::move(title);
  Error pidError;
  described.pid = static_cast<int>(libatspi::atspi_accessible_get_process_id(app, pidError.out()));
  described.name = nameOf(app);
  if (described.pid > 0) {
    std::ifstream environ("/proc/" + std::to_string(described.pid) + "/environ", std::ios::binary);
    described.identifier =
        desktopFileIdOf(std::string(std::istreambuf_iterator<char>(environ), std::istreambuf_iterator<char>()));
  }
  if (described.identifier.empty()) described.identifier = described.name;
  return described;
}

// This program, described from what it knows of itself: its windows are never asked about.
RunningApplication ownApplication() {
  RunningApplication own;
  own.pid = static_cast<int>(::getpid());
  std::ifstream environ("/proc/self/environ", std::ios::binary);
  own.identifier = desktopFileIdOf(std::string(std::istreambuf_iterator<char>(environ), std::istreambuf_iterator<char>()));
  own.name = program_invocation_short_name;
  if (own.identifier.empty()) own.identifier = own.name;
  return own;
}

}  // namespace

struct AtspiFrontmost::Listeners {
  static constexpr std::array<const char*, 3> kEvents = {"window:activate", "window:deactivate",
                                                         "object:state-changed:active"};
  // A top-level window (the "active" state of other objects names the active item of a list).
  static bool isWindow(AtspiAccessible* source) {
    Error error;
    const AtspiRole role = libatspi::atspi_accessible_get_role(source, error.out());
    return role == ATSPI_ROLE_FRAME || role == ATSPI_ROLE_WINDOW || role == ATSPI_ROLE_DIALOG;
  }

  static void onWindow(AtspiEvent* event, void* data) {
    auto* self = static_cast<Listeners*>(data);
    if (event->source != nullptr) atspi::heardFrom(event->source);
    if (event->source != nullptr && event->type != nullptr) {
      const std::string_view type(event->type);
      if (atspi::isOwn(event->source)) {
        // One of this program's windows (its toolkit reports "window:activate"): known without a
        // call, which its own main thread, busy here, could not answer.
        self->onOwnWindow(type);
      } else {
        self->onOtherWindow(type, event);
      }
    }
    gobject::g_boxed_free(libatspi::atspi_event_get_type(), event);
  }

  void becomes(RunningApplication now) {
    const bool changed = !current || !(*current == now);
    current = std::move(now);
    if (changed && onChange) onChange(*current);
  }

  void onOwnWindow(std::string_view type) {
    const RunningApplication own = ownApplication();
    if (type == "window:activate") {
      becomes(own);
    } else if (type == "window:deactivate" && current && current->pid == own.pid) {
      current.reset();
    }
  }

  void onOtherWindow(std::string_view type, AtspiEvent* event) {
    Error error;
    GObjectRef<AtspiAccessible> app(libatspi::atspi_accessible_get_application(event->source, error.out()));
    // GTK 4 reports a window's activation only as a change of its "active" state.
    const bool stateChange = type == "object:state-changed:active" && isWindow(event->source);
    const bool activated = type == "window:activate" || (stateChange && event->detail1 == 1);
    const bool deactivated = type == "window:deactivate" || (stateChange && event->detail1 == 0);
    if (app && activated) {
      becomes(describe(app.ptr, nameOf(event->source)));
    } else if (app && deactivated && current) {
      // The next question looks again: the focus may have gone to a window that reports nothing.
      Error pidError;
      if (static_cast<int>(libatspi::atspi_accessible_get_process_id(app.ptr, pidError.out())) == current->pid) {
        current.reset();
      }
    }
  }

  Listeners() {
    listener = libatspi::atspi_event_listener_new(&Listeners::onWindow, this, nullptr);
    for (const char* type : kEvents) {
      Error error;
      libatspi::atspi_event_listener_register(listener, type, error.out());
    }
  }
  ~Listeners() {
    for (const char* type : kEvents) {
      Error error;
      libatspi::atspi_event_listener_deregister(listener, type, error.out());
    }
    gobject::g_object_unref(listener);
  }

  // Asks every application for its windows, each call within a short bound: the library would
  // otherwise give every application it has just learnt of (at this program's start, all of them)
  // 15 s to answer, and a hung one would hold up the start and the shortcut that long. One that
  // does not answer is skipped until it is heard from again.
  std::optional<RunningApplication> scan() {
    constexpr int kScanTimeoutMs = 250;
    constexpr int kDefaultTimeoutMs = 800;
    libatspi::atspi_set_timeout(kScanTimeoutMs, 0);
    std::optional<RunningApplication> found;
    GObjectRef<AtspiAccessible> desktop(libatspi::atspi_get_desktop(0));
    Error error;
    const int apps = desktop ? libatspi::atspi_accessible_get_child_count(desktop.ptr, error.out()) : 0;
    for (int i = 0; i < apps && !found; ++i) {
      Error appError;
      GObjectRef<AtspiAccessible> app(libatspi::atspi_accessible_get_child_at_index(desktop.ptr, i, appError.out()));
      // This program's windows are not asked about: one of them in front reports its activation.
      if (!app || atspi::isOwn(app.ptr) || atspi::isSilent(app.ptr) || !atspi::answers(app.ptr)) continue;
      if (auto title = activeWindowTitle(app.ptr)) found = describe(app.ptr, std::move(*title));
    }
    libatspi::atspi_set_timeout(kDefaultTimeoutMs, 0);
    return found;
  }

  AtspiEventListener* listener = nullptr;
  std::optional<RunningApplication> current;
  std::function<void(const RunningApplication&)> onChange;
};

AtspiFrontmost::AtspiFrontmost() {
  if (atspi::connected()) listeners_ = std::make_unique<Listeners>();
}

AtspiFrontmost::~AtspiFrontmost() = default;

std::optional<RunningApplication> AtspiFrontmost::frontmost() {
  if (!listeners_) return std::nullopt;
  // An application that ended says nothing of its windows: it is frontmost no longer.
  auto& current = listeners_->current;
  if (current && current->pid > 0 && ::kill(current->pid, 0) != 0 && errno == ESRCH) current.reset();
  if (!current) current = listeners_->scan();
  return listeners_->current;
}

void AtspiFrontmost::setOnChange(std::function<void(const RunningApplication&)> onChange) {
  if (listeners_) listeners_->onChange = std::move(onChange);
}

bool AtspiFrontmost::bringToFront(const std::string& identifier) {
  const auto front = frontmost();
  return front && front->identifier == identifier;
}

}  // namespace quillory
