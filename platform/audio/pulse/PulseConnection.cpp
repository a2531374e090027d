#include "platform/audio/pulse/PulseConnection.h"

#include "platform/audio/AudioInput.h"
#include "platform/audio/pulse/PulseLibrary.h"

namespace quillory::audio {

PulseConnection::PulseConnection(const std::string& applicationName, std::chrono::milliseconds timeout)
    : timeout_(timeout) {
  try {
    loop_ = lib::pa_mainloop_new();  // opens libpulse
  } catch (const LibraryUnavailable& error) {
    throw AudioDeviceError(std::string("cannot reach the sound server: ") + error.what());
  }
  context_ = lib::pa_context_new(lib::pa_mainloop_get_api(loop_), applicationName.c_str());
  if (context_ == nullptr ||
      lib::pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    std::string why = context_ ? lib::pa_strerror(lib::pa_context_errno(context_)) : "out of memory";
    if (context_) lib::pa_context_unref(context_);
    lib::pa_mainloop_free(loop_);
    throw AudioDeviceError("cannot reach the sound server: " + why);
  }
  try {
    runUntil([this] { return lib::pa_context_get_state(context_) == PA_CONTEXT_READY; });
  } catch (...) {
    lib::pa_context_disconnect(context_);
    lib::pa_context_unref(context_);
    lib::pa_mainloop_free(loop_);
    throw;
  }
}

PulseConnection::~PulseConnection() {
  lib::pa_context_disconnect(context_);
  lib::pa_context_unref(context_);
  lib::pa_mainloop_free(loop_);
}

void PulseConnection::runUntil(const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + timeout_;
  while (!done()) {
    pa_context_state_t state = lib::pa_context_get_state(context_);
    if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) {
      throw AudioDeviceError(std::string("cannot reach the sound server: ") +
                             lib::pa_strerror(lib::pa_context_errno(context_)));
    }
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) throw AudioDeviceError("the sound server did not answer in time");
    if (lib::pa_mainloop_prepare(loop_, static_cast<int>(std::min<long long>(left.count(), 100000))) < 0 ||
        lib::pa_mainloop_poll(loop_) < 0 || lib::pa_mainloop_dispatch(loop_) < 0) {
      throw AudioDeviceError("the sound server connection failed");
    }
  }
}

void PulseConnection::wait(pa_operation* operation) {
  if (operation == nullptr) {
    throw AudioDeviceError(std::string("the sound server refused a request: ") +
                           lib::pa_strerror(lib::pa_context_errno(context_)));
  }
  try {
    runUntil([&] { return lib::pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
  } catch (...) {
    lib::pa_operation_cancel(operation);
    lib::pa_operation_unref(operation);
    throw;
  }
  lib::pa_operation_unref(operation);
}

}  // namespace quillory::audio
