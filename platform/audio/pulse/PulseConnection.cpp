/*
 * Makes libpulse's asynchronous API synchronous: the calling thread turns the main loop itself
 * until a condition holds. The constructor uses this to reach the ready state, and wait() to see
 * operations through. Failures to connect, to answer in time or to accept a request surface as
 * AudioDeviceError.
 */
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
    // The error text is fetched while the context still exists.
    std::string why = context_ ? lib::pa_strerror(lib::pa_context_errno(context_)) : "out of memory";
    if (context_) lib::pa_context_unref(context_);
    lib::pa_mainloop_free(loop_);
    throw AudioDeviceError("cannot reach the sound server: " + why);
  }
  try {
    runUntil([this] { return lib::pa_context_get_state(context_) == PA_CONTEXT_READY; });
  } catch (...) {
    // The destructor does not run when a constructor throws, so the same teardown is repeated
    // here, context before the loop it uses.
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
  // One deadline covers the whole call, and done() is tested before it, so a condition that
  // already holds succeeds even with no time left.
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
    // Each poll waits at most 100 ms: with 250000 microseconds left it gets 100000, with 30000
    // left just those.
    if (lib::pa_mainloop_prepare(loop_, static_cast<int>(std::min<long long>(left.count(), 100000))) < 0 ||
        lib::pa_mainloop_poll(loop_) < 0 || lib::pa_mainloop_dispatch(loop_) < 0) {
      throw AudioDeviceError("the sound server connection failed");
    }
  }
}

void PulseConnection::wait(pa_operation* operation) { wait(std::vector<pa_operation*>{operation}, [] { return true; }); }

// Takes over the caller's reference to each operation and drops it on success and failure alike.
void PulseConnection::wait(const std::vector<pa_operation*>& operations, const std::function<bool()>& done) {
  auto release = [&](bool cancel) {
    for (pa_operation* operation : operations) {
      if (operation == nullptr) continue;
      // Cancelling keeps a late reply from calling back into data the caller has already given up.
      if (cancel) lib::pa_operation_cancel(operation);
      lib::pa_operation_unref(operation);
    }
  };
  for (pa_operation* operation : operations) {
    // A null operation is one libpulse could not start; the others are cancelled before throwing.
    if (operation != nullptr) continue;
    const std::string why = lib::pa_strerror(lib::pa_context_errno(context_));
    release(true);
    throw AudioDeviceError("the sound server refused a request: " + why);
  }
  try {
    runUntil([&] {
      for (pa_operation* operation : operations) {
        if (lib::pa_operation_get_state(operation) == PA_OPERATION_RUNNING) return false;
      }
      return done();
    });
  } catch (...) {
    release(true);
    throw;
  }
  release(false);
}

}  // namespace quillory::audio
