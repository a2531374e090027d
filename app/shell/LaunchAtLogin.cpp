/*
 * Reads the current autostart status first and leaves the entry alone when it already matches the
 * requested state.
 */
#include "app/shell/LaunchAtLogin.h"

#include "platform/desktop/Autostart.h"

namespace quillory {

void setLaunchAtLogin(Autostart& autostart, bool enabled) {
  const auto status = autostart.status();
  if (enabled && status == Autostart::Status::Enabled) return;
  if (!enabled && status == Autostart::Status::NotRegistered) return;
  if (enabled) {
    autostart.enable();
  } else {
    autostart.disable();
  }
}

}  // namespace quillory
