#pragma once
// libatspi's functions as the accessibility backends call them: looked up in the library when
// first called (see LazyLibrary), so a program starts without libatspi and opens it when it
// joins the accessibility bus. Called as `libatspi::atspi_init()`, with libatspi's own
// prototypes; a missing library throws `LibraryUnavailable`. The library's macros that stand for
// calls (`ATSPI_TYPE_*`, `ATSPI_IS_*`, casts) would call the linked library: call the
// `*_get_type` functions here instead.
#include <atspi/atspi.h>

#include "platform/library/LazyLibrary.h"

namespace quillory::libatspi {

const LazyLibrary& atspiLibrary();

#define QUILLORY_ATSPI_FUNCTION(name) inline const LazyFunction<decltype(::name)> name{atspiLibrary, #name};
QUILLORY_ATSPI_FUNCTION(atspi_accessible_clear_cache)
QUILLORY_ATSPI_FUNCTION(atspi_accessible_get_application)
QUILLORY_ATSPI_FUNCTION(atspi_accessible_get_child_at_index)
QUILLORY_ATSPI_FUNCTION(atspi_accessible_get_child_count)
QUILLORY_ATSPI_FUNCTION(atspi_accessible_get_editable_text_iface)
QUILLORY_ATSPI_FUNCTION(atspi_accessible_get_name)
QUILLORY_ATSPI_FUNCTION(atspi_accessible_get_process_id)
QUILLORY_ATSPI_FUNCTION(atspi_accessible_get_role)
QUILLORY_ATSPI_FUNCTION(atspi_accessible_get_state_set)
QUILLORY_ATSPI_FUNCTION(atspi_accessible_get_text_iface)
QUILLORY_ATSPI_FUNCTION(atspi_accessible_get_toolkit_name)
QUILLORY_ATSPI_FUNCTION(atspi_editable_text_delete_text)
QUILLORY_ATSPI_FUNCTION(atspi_editable_text_insert_text)
QUILLORY_ATSPI_FUNCTION(atspi_event_get_type)
QUILLORY_ATSPI_FUNCTION(atspi_event_listener_deregister)
QUILLORY_ATSPI_FUNCTION(atspi_event_listener_new)
QUILLORY_ATSPI_FUNCTION(atspi_event_listener_register)
QUILLORY_ATSPI_FUNCTION(atspi_get_desktop)
QUILLORY_ATSPI_FUNCTION(atspi_init)
QUILLORY_ATSPI_FUNCTION(atspi_set_timeout)
QUILLORY_ATSPI_FUNCTION(atspi_state_set_contains)
QUILLORY_ATSPI_FUNCTION(atspi_text_add_selection)
QUILLORY_ATSPI_FUNCTION(atspi_text_get_caret_offset)
QUILLORY_ATSPI_FUNCTION(atspi_text_get_character_count)
QUILLORY_ATSPI_FUNCTION(atspi_text_get_character_extents)
QUILLORY_ATSPI_FUNCTION(atspi_text_get_n_selections)
QUILLORY_ATSPI_FUNCTION(atspi_text_get_range_extents)
QUILLORY_ATSPI_FUNCTION(atspi_text_get_selection)
QUILLORY_ATSPI_FUNCTION(atspi_text_get_text)
QUILLORY_ATSPI_FUNCTION(atspi_text_remove_selection)
QUILLORY_ATSPI_FUNCTION(atspi_text_set_caret_offset)
QUILLORY_ATSPI_FUNCTION(atspi_text_set_selection)
#undef QUILLORY_ATSPI_FUNCTION

}  // namespace quillory::libatspi
