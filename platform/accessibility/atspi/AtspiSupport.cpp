#include "platform/accessibility/atspi/AtspiSupport.h"

#include <unistd.h>

#include <chrono>
#include <map>

#include "platform/accessibility/atspi/AtspiLibrary.h"

namespace quillory::atspi {

bool connected() {
  static const bool joined = [] {
    try {
      // 2 means the library found no accessibility bus.
      return libatspi::atspi_init() != 2;
    } catch (const LibraryUnavailable&) {
      return false;
    }
  }();
  return joined;
}

bool hasState(AtspiAccessible* element, AtspiStateType state) {
  GObjectRef<AtspiStateSet> states(libatspi::atspi_accessible_get_state_set(element));
  return states && libatspi::atspi_state_set_contains(states.ptr, state);
}

std::string busName(AtspiAccessible* element) {
  const AtspiApplication* app = element != nullptr ? element->parent.app : nullptr;
  return app != nullptr && app->bus_name != nullptr ? std::string(app->bus_name) : std::string();
}

bool isOwn(AtspiAccessible* element) {
  // A unique name is never given to another connection: what was learnt of one stays true.
  static std::map<std::string, bool> own;
  const std::string bus = busName(element);
  if (bus.empty()) return false;
  auto known = own.find(bus);
  if (known == own.end()) {
    // The bus daemon tells the process, not the application.
    Error error;
    const guint pid = libatspi::atspi_accessible_get_process_id(element, error.out());
    if (error.failed()) return false;
    known = own.emplace(bus, static_cast<pid_t>(pid) == ::getpid()).first;
  }
  return known->second;
}

GObjectRef<AtspiAccessible> ref(AtspiAccessible* element) {
  // In parentheses: GLib's macro of the same name would call the linked function.
  return GObjectRef<AtspiAccessible>(static_cast<AtspiAccessible*>((gobject::g_object_ref)(element)));
}

namespace {

// How long an application that did not answer is left alone when it says nothing meanwhile.
// Short: an application that was only slow once is read again soon.
constexpr auto kSilentFor = std::chrono::seconds(3);

// By bus name, when the application last failed to answer. Main thread, as every call here.
std::map<std::string, std::chrono::steady_clock::time_point>& silent() {
  static std::map<std::string, std::chrono::steady_clock::time_point> since;
  return since;
}

}  // namespace

bool isSilent(AtspiAccessible* element) {
  auto found = silent().find(busName(element));
  if (found == silent().end()) return false;
  if (std::chrono::steady_clock::now() - found->second < kSilentFor) return true;
  silent().erase(found);
  return false;
}

bool answers(AtspiAccessible* element) {
  Error error;
  libatspi::atspi_accessible_get_child_count(element, error.out());
  if (!error.failed()) return true;
  if (std::string bus = busName(element); !bus.empty()) silent()[bus] = std::chrono::steady_clock::now();
  return false;
}

void heardFrom(AtspiAccessible* element) { silent().erase(busName(element)); }

bool hasActiveWindow(AtspiAccessible* app) {
  Error error;
  const int count = libatspi::atspi_accessible_get_child_count(app, error.out());
  for (int i = 0; i < count; ++i) {
    Error childError;
    GObjectRef<AtspiAccessible> window(libatspi::atspi_accessible_get_child_at_index(app, i, childError.out()));
    if (window && hasState(window.ptr, ATSPI_STATE_ACTIVE)) return true;
  }
  return false;
}

}  // namespace quillory::atspi
