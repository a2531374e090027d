#include "platform/audio/pulse/PulseConnection.h"

#include "platform/audio/AudioInput.h"

namespace quillory::audio {

PulseConnection::PulseConnection(const std::string& applicationName, std::chrono::milliseconds timeout)
    : timeout_(timeout) {
  loop_ = pa_mainloop_new();
  context_ = pa_context_new(pa_mainloop_get_api(loop_), applicationName.c_str());
  if (context_ == nullptr ||
      pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    std::string why = context_ ? pa_strerror(pa_context_errno(context_)) : "out of memory";
    if (context_) pa_context_unref(context_);
    pa_mainloop_free(loop_);
    throw AudioDeviceError("cannot reach the sound server: " + why);
  }
  try {
    runUntil([this] { return pa_context_get_state(context_) == PA_CONTEXT_READY; });
  } catch (...) {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    pa_mainloop_free(loop_);
    throw;
  }
}

PulseConnection::~PulseConnection() {
  pa_context_disconnect(context_);
  pa_context_unref(context_);
  pa_mainloop_free(loop_);
}

void PulseConnection::runUntil(const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + timeout_;
  while (!done()) {
    pa_context_state_t state = pa_context_get_state(context_);
    if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) {
      throw AudioDeviceError(std::string("cannot reach the sound server: ") +
                             pa_strerror(pa_context_errno(context_)));
    }
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) throw AudioDeviceError("the sound server did not answer in time");
    if (pa_mainloop_prepare(loop_, static_cast<int>(std::min<long long>(left.count(), 100000))) < 0 ||
        pa_mainloop_poll(loop_) < 0 || pa_mainloop_dispatch(loop_) < 0) {
      throw AudioDeviceError("the sound server connection failed");
    }
  }
}

void PulseConnection::wait(pa_operation* operation) {
  if (operation == nullptr) {
    throw AudioDeviceError(std::string("the sound server refused a request: ") +
                           pa_strerror(pa_context_errno(context_)));
  }
  try {
    runUntil([&] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
  } catch (...) {
    pa_operation_cancel(operation);
    pa_operation_unref(operation);
    throw;
  }
  pa_operation_unref(operation);
}

}  // namespace quillory::audio
