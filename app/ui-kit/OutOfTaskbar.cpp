/*
 * Adds two window-manager states to an X11 window whenever it is shown. `keep` attaches a filter
 * object to the window; on a Show event the filter takes the program's xcb connection, reads the
 * window's present states, appends those that are lacking and writes the list back. Without a
 * connection or a platform window the event passes with nothing done.
 */
#include "app/ui-kit/OutOfTaskbar.h"

#include <QEvent>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/ui-kit/XcbConnection.h"

namespace quillory {
namespace {

// Adds the two states to those the window's _NET_WM_STATE holds already.
void addSkipStates(xcb_connection_t* connection, xcb_window_t window) {
  const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
  const std::array<xcb_atom_t, 2> skips{internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                        internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
  if (state == XCB_ATOM_NONE || skips[0] == XCB_ATOM_NONE || skips[1] == XCB_ATOM_NONE) return;
  std::vector<xcb_atom_t> atoms;
  // The length is counted in 32-bit units, so this reads up to 1024 atoms.
  const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 1024);
  if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
    if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
      const auto* held = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
      // The value length is in bytes: 8 bytes make 2 atoms. They are copied out because the reply
      // is freed below.
      atoms.assign(held, held + xcb_get_property_value_length(reply) / sizeof(xcb_atom_t));
    }
    free(reply);
  }
  for (const xcb_atom_t skip : skips) {
    if (std::find(atoms.begin(), atoms.end(), skip) == atoms.end()) atoms.push_back(skip);
  }
  // Replaces the whole property, so the states read above have to be in the list or they would be
  // lost.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(atoms.size()), atoms.data());
  xcb_flush(connection);
}

}  // namespace

// The window is the QObject parent and deletes the filter, so no pointer is kept.
void OutOfTaskbar::keep(QWindow& window) { new OutOfTaskbar(window); }

OutOfTaskbar::OutOfTaskbar(QWindow& window) : QObject(&window) { window.installEventFilter(this); }

bool OutOfTaskbar::eventFilter(QObject* watched, QEvent* event) {
  // The show event comes after the platform window is made and before it is mapped.
  if (event->type() != QEvent::Show) return false;
  xcb_connection_t* connection = programXcbConnection();
  auto* window = qobject_cast<QWindow*>(watched);
  if (connection == nullptr || window == nullptr || window->handle() == nullptr) return false;
  addSkipStates(connection, static_cast<xcb_window_t>(window->winId()));
  return false;
}

}  // namespace quillory
