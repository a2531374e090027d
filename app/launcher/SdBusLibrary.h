#pragma once
// libsystemd's bus functions as the command calls them: looked up in the library when first called
// (see LazyLibrary), so a start of the program through the command ("quillory" without a verb)
// neither loads libsystemd nor the compression and crypto libraries under it before it becomes
// the program. Called as `lib::sd_bus_open_user(...)`, with libsystemd's own prototypes; a
// missing library throws `LibraryUnavailable`.
#include <systemd/sd-bus.h>

#include "platform/library/LazyLibrary.h"

namespace quillory::lib {

const LazyLibrary& sdBusLibrary();

#define QUILLORY_SD_BUS_FUNCTION(name) inline const LazyFunction<decltype(::name)> name{sdBusLibrary, #name};
QUILLORY_SD_BUS_FUNCTION(sd_bus_call)
QUILLORY_SD_BUS_FUNCTION(sd_bus_call_method)
QUILLORY_SD_BUS_FUNCTION(sd_bus_error_free)
QUILLORY_SD_BUS_FUNCTION(sd_bus_flush_close_unref)
QUILLORY_SD_BUS_FUNCTION(sd_bus_message_get_signature)
QUILLORY_SD_BUS_FUNCTION(sd_bus_message_new_method_call)
QUILLORY_SD_BUS_FUNCTION(sd_bus_message_read)
QUILLORY_SD_BUS_FUNCTION(sd_bus_message_unref)
QUILLORY_SD_BUS_FUNCTION(sd_bus_open_user)
#undef QUILLORY_SD_BUS_FUNCTION

}  // namespace quillory::lib
