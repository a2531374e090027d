#include "platform/audio/pulse/PulseDeviceWatch.h"

#include "platform/audio/pulse/PulseLibrary.h"

namespace quillory::audio {

PulseDeviceWatch::PulseDeviceWatch(const std::string& applicationName, std::function<void()> onChange)
    : onChange_(std::move(onChange)) {
  try {
    loop_ = lib::pa_threaded_mainloop_new();  // opens libpulse
  } catch (const LibraryUnavailable&) {
    return;  // no sound server can be reached without it: the watch reports nothing
  }
  if (loop_ == nullptr) return;
  context_ = lib::pa_context_new(lib::pa_threaded_mainloop_get_api(loop_), applicationName.c_str());
  if (context_ == nullptr) return;
  lib::pa_context_set_state_callback(context_, &PulseDeviceWatch::stateChanged, this);
  lib::pa_context_set_subscribe_callback(context_, &PulseDeviceWatch::eventArrived, this);
  lib::pa_threaded_mainloop_lock(loop_);
  const bool connecting = lib::pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
  lib::pa_threaded_mainloop_unlock(loop_);
  if (connecting) lib::pa_threaded_mainloop_start(loop_);
}

PulseDeviceWatch::~PulseDeviceWatch() {
  if (loop_ == nullptr) return;
  lib::pa_threaded_mainloop_stop(loop_);  // joins the thread; no callback runs after it
  if (context_ != nullptr) {
    lib::pa_context_set_state_callback(context_, nullptr, nullptr);
    lib::pa_context_set_subscribe_callback(context_, nullptr, nullptr);
    lib::pa_context_disconnect(context_);
    lib::pa_context_unref(context_);
  }
  lib::pa_threaded_mainloop_free(loop_);
}

void PulseDeviceWatch::stateChanged(pa_context* context, void*) {
  if (lib::pa_context_get_state(context) != PA_CONTEXT_READY) return;
  const auto mask = static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER);
  if (pa_operation* operation = lib::pa_context_subscribe(context, mask, nullptr, nullptr)) lib::pa_operation_unref(operation);
}

void PulseDeviceWatch::eventArrived(pa_context*, pa_subscription_event_type_t type, std::uint32_t, void* self) {
  const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
  const auto kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
  // A source's own changes (its volume, for one) do not change the list; its coming and going
  // and a change of the server (its default source) do. A renamed source is seen at the next of
  // those.
  const bool sourceCameOrWent = facility == PA_SUBSCRIPTION_EVENT_SOURCE && kind != PA_SUBSCRIPTION_EVENT_CHANGE;
  if (!sourceCameOrWent && facility != PA_SUBSCRIPTION_EVENT_SERVER) return;
  auto* watch = static_cast<PulseDeviceWatch*>(self);
  if (watch->onChange_) watch->onChange_();
}

}  // namespace quillory::audio
