#pragma once
// A watch on the sound server's sources and its default source: a connection of its own on a
// libpulse thread that subscribes to source and server events. Connecting happens on that
// thread, so creating the watch never waits for the server; when the server cannot be reached
// the watch reports nothing.
#include <pulse/pulseaudio.h>

#include <functional>
#include <string>

#include "platform/audio/AudioInput.h"

namespace quillory::audio {

class PulseDeviceWatch final : public DeviceWatch {
 public:
  PulseDeviceWatch(const std::string& applicationName, std::function<void()> onChange);
  ~PulseDeviceWatch() override;
  PulseDeviceWatch(const PulseDeviceWatch&) = delete;
  PulseDeviceWatch& operator=(const PulseDeviceWatch&) = delete;

 private:
  static void stateChanged(pa_context* context, void* self);
  static void eventArrived(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index,
                           void* self);

  std::function<void()> onChange_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
};

}  // namespace quillory::audio
