#pragma once
// The program's own X11 connection, for the few window properties Qt does not set itself.
#include <xcb/xcb.h>

#include <string_view>

namespace quillory {

// The connection Qt opened, or nullptr off X11: a Wayland session, or the offscreen platform,
// which offers the X11 interface without a connection.
xcb_connection_t* programXcbConnection();

// The atom named `name`, made if the server has none yet; XCB_ATOM_NONE when the server gives no
// reply (the connection is gone).
xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name);

}  // namespace quillory
