#pragma once
// A synchronous connection to the PulseAudio server for queries: each operation runs the main loop
// until it completes or a deadline passes, so a missing server fails instead of hanging. A capture
// stream lives on one, whose loop its reader thread then runs.
#include <pulse/pulseaudio.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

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
  // Waits for every operation to finish and for `done()` to hold (the server answers them in
  // one go), and releases the operations.
  void wait(const std::vector<pa_operation*>& operations, const std::function<bool()>& done);
  // The loop, for a thread that runs it once the queries are over (pa_mainloop_iterate; another
  // thread ends a blocking iteration with pa_mainloop_wakeup).
  pa_mainloop* loop() { return loop_; }

 private:
  pa_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  std::chrono::milliseconds timeout_;
};

}  // namespace quillory::audio
