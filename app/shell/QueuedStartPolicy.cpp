#include "app/shell/QueuedStartPolicy.h"

namespace quillory {

void QueuedStartPolicy::hold(SteadyTime pressedAt) {
  pressedAt_ = pressedAt;
  readyAt_.reset();
}

void QueuedStartPolicy::markReady(SteadyTime at) {
  if (pressedAt_) readyAt_ = at;
}

std::optional<QueuedStartPolicy::Decision> QueuedStartPolicy::resolve(SteadyTime now, bool recording,
                                                                      bool transcribing, bool toggling) {
  if (!pressedAt_) return std::nullopt;
  const SteadyTime reference = readyAt_.value_or(*pressedAt_);
  const double age = Seconds(now - reference).count();
  if (age > window_) {
    pressedAt_.reset();
    readyAt_.reset();
    return Decision::DropStale;
  }
  if (recording) {
    pressedAt_.reset();
    readyAt_.reset();
    return Decision::DropRecording;
  }
  if (transcribing || toggling) return Decision::KeepHolding;
  pressedAt_.reset();
  readyAt_.reset();
  return Decision::Replay;
}

}  // namespace quillory
