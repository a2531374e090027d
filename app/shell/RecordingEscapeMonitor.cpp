#include "app/shell/RecordingEscapeMonitor.h"

#include "app/i18n/Localized.h"

#include "platform/input/GlobalKeys.h"
#include "platform/input/KeyCodes.h"

namespace quillory {

RecordingEscapeMonitor::RecordingEscapeMonitor(GlobalKeys& keys, const Clock& clock, int grabId, int observeId)
    : keys_(keys), clock_(clock), grabId_(grabId), observeId_(observeId) {
  keys_.describe(grabId_, localized("Cancel the recording"));
  keys_.describe(observeId_, localized("Cancel the recording"));
}

RecordingEscapeMonitor::~RecordingEscapeMonitor() { remove(); }

void RecordingEscapeMonitor::installEventMonitors() {
  if (localMonitor) {
    localMonitor(true);
    local_ = true;
  }
  global_ = keys_.observe(observeId_, keys::kEscape, [this](const KeyEvent& event) {
    if (event.type == KeyEvent::Type::Press) fire();
  });
}

bool RecordingEscapeMonitor::installTap() {
  const int status = keys_.grab(grabId_, GlobalKeys::kAnyModifiers, keys::kEscape, [this](const KeyEvent& event) {
    // Repeats count like presses; releases are taken too, so no application sees half a key.
    if (event.type == KeyEvent::Type::Press) fire();
  });
  tap_ = status == 0;
  return tap_;
}

void RecordingEscapeMonitor::remove() {
  if (tap_) keys_.ungrab(grabId_);
  tap_ = false;
  if (global_) keys_.unobserve(observeId_);
  global_ = false;
  if (local_ && localMonitor) localMonitor(false);
  local_ = false;
}

bool RecordingEscapeMonitor::works() const {
  return (tap_ && keys_.isConfirmed(grabId_)) || (global_ && keys_.isConfirmed(observeId_));
}

void RecordingEscapeMonitor::fire() {
  const SteadyTime now = clock_.now();
  if (lastFire_ && Seconds(now - *lastFire_).count() < 0.15) return;
  lastFire_ = now;
  if (onEscape) onEscape();
}

}  // namespace quillory
