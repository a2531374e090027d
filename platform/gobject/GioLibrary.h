#pragma once
// GIO's functions as the keychain and the accessibility backend call them: looked up in libgio
// when first called (see LazyLibrary), so a program that keeps no secret and reads no other
// application loads neither GIO nor what it pulls in (libmount, libblkid, libselinux, libffi).
// Called as `gio::g_cancellable_new()`, with GIO's own prototypes; a missing library throws
// `LibraryUnavailable`. Error domains are `gio::g_io_error_quark()` and
// `gio::g_dbus_error_quark()`: the macros `G_IO_ERROR` and `G_DBUS_ERROR` would call the linked
// library.
#include <gio/gio.h>

#include "platform/library/LazyLibrary.h"

namespace quillory::gio {

const LazyLibrary& gioLibrary();

#define QUILLORY_GIO_FUNCTION(name) inline const LazyFunction<decltype(::name)> name{gioLibrary, #name};
QUILLORY_GIO_FUNCTION(g_bus_get_sync)
QUILLORY_GIO_FUNCTION(g_cancellable_cancel)
QUILLORY_GIO_FUNCTION(g_cancellable_new)
QUILLORY_GIO_FUNCTION(g_dbus_connection_call_sync)
QUILLORY_GIO_FUNCTION(g_dbus_error_quark)
QUILLORY_GIO_FUNCTION(g_io_error_quark)
#undef QUILLORY_GIO_FUNCTION

}  // namespace quillory::gio
