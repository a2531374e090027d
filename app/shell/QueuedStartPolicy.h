#pragma once
// What to do with a record press that arrived while the dictation controller could not serve it
// (a start or stop in flight, or a transcription running): replay it when the controller is
// ready again and the press is still fresh, keep holding it while busy, drop it when stale or
// when a recording already runs. Time comes in as arguments.
#include <optional>

#include "platform/clock/Clock.h"

namespace quillory {

class QueuedStartPolicy {
 public:
  enum class Decision { Replay, KeepHolding, DropStale, DropRecording };

  explicit QueuedStartPolicy(double windowSeconds) : window_(windowSeconds) {}

  // Holds a press; a newer press replaces an older one.
  void hold(SteadyTime pressedAt);
  // The controller became ready again; counts only while a press is held.
  void markReady(SteadyTime at);
  // None when no press is held.
  std::optional<Decision> resolve(SteadyTime now, bool recording, bool transcribing, bool toggling);

  double window() const { return window_; }
  std::optional<SteadyTime> pressedAt() const { return pressedAt_; }
  std::optional<SteadyTime> readyAt() const { return readyAt_; }
  bool operator==(const QueuedStartPolicy&) const = default;

 private:
  double window_;
  std::optional<SteadyTime> pressedAt_;
  std::optional<SteadyTime> readyAt_;
};

}  // namespace quillory
