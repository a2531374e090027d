#pragma once
// libpulse's and libpulse-simple's functions as the sound server backend calls them: looked up in
// the libraries when first called (see LazyLibrary), so a program that has not yet recorded,
// played or listed a device loads neither them nor the codec libraries libpulse pulls in. Called
// as `lib::pa_context_new(...)`, with libpulse's own prototypes; a missing library throws
// `LibraryUnavailable` from the first call, which the backend reports as it reports a sound
// server out of reach.
#include <pulse/pulseaudio.h>
#include <pulse/simple.h>

#include "platform/library/LazyLibrary.h"

namespace quillory::audio::lib {

const LazyLibrary& pulseLibrary();
const LazyLibrary& pulseSimpleLibrary();

// Opens libpulse and libpulse-simple and looks up every function below, quietly when one is
// missing: the program does so on a thread of its own once it is ready, so that its first take
// neither waits for the loader to map and relocate them (and the codec libraries libpulse pulls
// in) nor takes the loader's lock, which the recording's encoder holds while its own library
// loads.
void openPulseAhead();

// Every function the backend calls, as (library, name).
#define QUILLORY_PULSE_FUNCTIONS(X) \
  X(pulseLibrary, pa_context_connect) \
  X(pulseLibrary, pa_context_disconnect) \
  X(pulseLibrary, pa_context_errno) \
  X(pulseLibrary, pa_context_get_server_info) \
  X(pulseLibrary, pa_context_get_source_info_list) \
  X(pulseLibrary, pa_context_get_state) \
  X(pulseLibrary, pa_context_new) \
  X(pulseLibrary, pa_context_set_default_source) \
  X(pulseLibrary, pa_context_set_state_callback) \
  X(pulseLibrary, pa_context_set_subscribe_callback) \
  X(pulseLibrary, pa_context_subscribe) \
  X(pulseLibrary, pa_context_unref) \
  X(pulseLibrary, pa_mainloop_dispatch) \
  X(pulseLibrary, pa_mainloop_free) \
  X(pulseLibrary, pa_mainloop_get_api) \
  X(pulseLibrary, pa_mainloop_iterate) \
  X(pulseLibrary, pa_mainloop_new) \
  X(pulseLibrary, pa_mainloop_poll) \
  X(pulseLibrary, pa_mainloop_prepare) \
  X(pulseLibrary, pa_mainloop_wakeup) \
  X(pulseLibrary, pa_operation_cancel) \
  X(pulseLibrary, pa_operation_get_state) \
  X(pulseLibrary, pa_operation_unref) \
  X(pulseLibrary, pa_proplist_gets) \
  X(pulseLibrary, pa_strerror) \
  X(pulseLibrary, pa_stream_connect_record) \
  X(pulseLibrary, pa_stream_cork) \
  X(pulseLibrary, pa_stream_disconnect) \
  X(pulseLibrary, pa_stream_drop) \
  X(pulseLibrary, pa_stream_get_sample_spec) \
  X(pulseLibrary, pa_stream_get_state) \
  X(pulseLibrary, pa_stream_new) \
  X(pulseLibrary, pa_stream_peek) \
  X(pulseLibrary, pa_stream_set_read_callback) \
  X(pulseLibrary, pa_stream_set_state_callback) \
  X(pulseLibrary, pa_stream_unref) \
  X(pulseLibrary, pa_threaded_mainloop_free) \
  X(pulseLibrary, pa_threaded_mainloop_get_api) \
  X(pulseLibrary, pa_threaded_mainloop_lock) \
  X(pulseLibrary, pa_threaded_mainloop_new) \
  X(pulseLibrary, pa_threaded_mainloop_start) \
  X(pulseLibrary, pa_threaded_mainloop_stop) \
  X(pulseLibrary, pa_threaded_mainloop_unlock) \
  X(pulseSimpleLibrary, pa_simple_drain) \
  X(pulseSimpleLibrary, pa_simple_flush) \
  X(pulseSimpleLibrary, pa_simple_free) \
  X(pulseSimpleLibrary, pa_simple_get_latency) \
  X(pulseSimpleLibrary, pa_simple_new) \
  X(pulseSimpleLibrary, pa_simple_write)

#define QUILLORY_PULSE_FUNCTION(library, name) inline const LazyFunction<decltype(::name)> name{library, #name};
QUILLORY_PULSE_FUNCTIONS(QUILLORY_PULSE_FUNCTION)
#undef QUILLORY_PULSE_FUNCTION

}  // namespace quillory::audio::lib
