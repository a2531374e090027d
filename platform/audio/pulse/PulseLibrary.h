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

// Opens libpulse before its first call, quietly when it is missing: the program does so on a
// thread of its own once it is ready, so that its first take does not wait for the loader to map
// and relocate libpulse and the codec libraries it pulls in.
void openPulseAhead();

#define QUILLORY_PULSE_FUNCTION(library, name) inline const LazyFunction<decltype(::name)> name{library, #name};
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_context_connect)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_context_disconnect)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_context_errno)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_context_get_server_info)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_context_get_source_info_list)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_context_get_state)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_context_new)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_context_set_default_source)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_context_set_state_callback)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_context_set_subscribe_callback)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_context_subscribe)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_context_unref)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_mainloop_dispatch)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_mainloop_free)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_mainloop_get_api)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_mainloop_new)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_mainloop_poll)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_mainloop_prepare)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_operation_cancel)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_operation_get_state)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_operation_unref)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_proplist_gets)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_strerror)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_threaded_mainloop_free)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_threaded_mainloop_get_api)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_threaded_mainloop_lock)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_threaded_mainloop_new)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_threaded_mainloop_start)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_threaded_mainloop_stop)
QUILLORY_PULSE_FUNCTION(pulseLibrary, pa_threaded_mainloop_unlock)
QUILLORY_PULSE_FUNCTION(pulseSimpleLibrary, pa_simple_drain)
QUILLORY_PULSE_FUNCTION(pulseSimpleLibrary, pa_simple_flush)
QUILLORY_PULSE_FUNCTION(pulseSimpleLibrary, pa_simple_free)
QUILLORY_PULSE_FUNCTION(pulseSimpleLibrary, pa_simple_get_latency)
QUILLORY_PULSE_FUNCTION(pulseSimpleLibrary, pa_simple_new)
QUILLORY_PULSE_FUNCTION(pulseSimpleLibrary, pa_simple_read)
QUILLORY_PULSE_FUNCTION(pulseSimpleLibrary, pa_simple_write)
#undef QUILLORY_PULSE_FUNCTION

}  // namespace quillory::audio::lib
