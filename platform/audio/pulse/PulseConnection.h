#pragma once
// A short-lived, synchronous connection to the PulseAudio server for queries: each operation runs
// the main loop until it completes or a deadline passes, so a missing server fails instead of
// hanging.
#include <pulse/pulseaudio.h>

#include <chrono>
#include <functional>
#include <string>

namespace quillory::audio {

class PulseConnection {
 public:
  // Connects. Throws AudioDeviceError when the server cannot be reached in time.
  explicit PulseConnection(const std::string& applicationName,
                           std::chrono::milliseconds timeout = std::chrono::seconds(5));
  ~PulseConnection();
  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;

  pa_context* context() { return context_; }
  // Runs the loop until `done()` holds; throws AudioDeviceError on time-out or lost connection.
  void runUntil(const std::function<bool()>& done);
  // Waits for an operation to finish and releases it.
  void wait(pa_operation* operation);

 private:
  pa_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  std::chrono::milliseconds timeout_;
};

}  // namespace quillory::audio
