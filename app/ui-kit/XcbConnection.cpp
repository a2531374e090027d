/*
 * Borrows the X11 connection that Qt owns and resolves atom names over it, waiting for the
 * server's answer.
 */
#include "app/ui-kit/XcbConnection.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

namespace quillory {

xcb_connection_t* programXcbConnection() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name) {
  // The length is sent along, so the name needs no terminating zero.
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  free(reply);
  return atom;
}

}  // namespace quillory
