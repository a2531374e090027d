#include "platform/accessibility/atspi/AtspiSupport.h"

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

GObjectRef<AtspiAccessible> ref(AtspiAccessible* element) {
  // In parentheses: GLib's macro of the same name would call the linked function.
  return GObjectRef<AtspiAccessible>(static_cast<AtspiAccessible*>((gobject::g_object_ref)(element)));
}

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
