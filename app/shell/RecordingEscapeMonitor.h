#pragma once
// Escape cancels a recording, whichever application has the focus. While installed, Escape is
// watched three ways: taken from every application (when trusted), observed globally, and in the
// program's own windows. A 0.15 s debounce makes them fire once.
#include <functional>
#include <optional>

#include "platform/clock/Clock.h"

namespace quillory {

class GlobalKeys;

class RecordingEscapeMonitor {
 public:
  RecordingEscapeMonitor(GlobalKeys& keys, const Clock& clock, int grabId = 20, int observeId = 21);
  ~RecordingEscapeMonitor();

  std::function<void()> onEscape;
  // Installs or removes the monitor of the program's own windows; it calls fire() on Escape and
  // keeps the key from the window. Set by the application.
  std::function<void(bool install)> localMonitor;

  void installEventMonitors();
  // Takes Escape from every application; answers whether that worked.
  bool installTap();
  void remove();
  // The debounced call of onEscape.
  void fire();

  // Whether Escape reaches the program from wherever the focus is: the tap or the global
  // observer is in force and the desktop confirmed its key.
  bool works() const;
  bool hasTap() const { return tap_; }
  bool hasGlobalMonitor() const { return global_; }
  bool hasLocalMonitor() const { return local_; }

 private:
  GlobalKeys& keys_;
  const Clock& clock_;
  int grabId_;
  int observeId_;
  bool tap_ = false;
  bool global_ = false;
  bool local_ = false;
  std::optional<SteadyTime> lastFire_;
};

}  // namespace quillory
