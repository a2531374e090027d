#pragma once
// GObject's functions as the keychain and the accessibility backend call them: looked up in
// libgobject when first called (see LazyLibrary). Called as `gobject::g_object_unref(...)`, with
// GObject's own prototypes; a missing library throws `LibraryUnavailable`. GObject's macros that
// stand for calls of its functions (type checks and casts, `G_OBJECT`, `g_clear_object`,
// `G_VALUE_HOLDS_*`) would call the linked library: compare `G_VALUE_TYPE` instead.
#include <glib-object.h>

#include "platform/library/LazyLibrary.h"

namespace quillory::gobject {

const LazyLibrary& gobjectLibrary();

#define QUILLORY_GOBJECT_FUNCTION(name) inline const LazyFunction<decltype(::name)> name{gobjectLibrary, #name};
QUILLORY_GOBJECT_FUNCTION(g_boxed_free)
QUILLORY_GOBJECT_FUNCTION(g_object_ref)
QUILLORY_GOBJECT_FUNCTION(g_object_unref)
QUILLORY_GOBJECT_FUNCTION(g_value_get_string)
#undef QUILLORY_GOBJECT_FUNCTION

}  // namespace quillory::gobject
