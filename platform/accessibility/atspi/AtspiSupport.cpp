#include "platform/accessibility/atspi/AtspiSupport.h"

namespace quillory::atspi {

bool connected() {
  // 2 means the library found no accessibility bus.
  static const int initialised = atspi_init();
  return initialised != 2;
}

bool hasState(AtspiAccessible* element, AtspiStateType state) {
  GObjectRef<AtspiStateSet> states(atspi_accessible_get_state_set(element));
  return states && atspi_state_set_contains(states.ptr, state);
}

GObjectRef<AtspiAccessible> ref(AtspiAccessible* element) {
  return GObjectRef<AtspiAccessible>(static_cast<AtspiAccessible*>(g_object_ref(element)));
}

bool hasActiveWindow(AtspiAccessible* app) {
  Error error;
  const int count = atspi_accessible_get_child_count(app, error.out());
  for (int i = 0; i < count; ++i) {
    Error childError;
    GObjectRef<AtspiAccessible> window(atspi_accessible_get_child_at_index(app, i, childError.out()));
    if (window && hasState(window.ptr, ATSPI_STATE_ACTIVE)) return true;
  }
  return false;
}

}  // namespace quillory::atspi
