/*
 * Asks the X server itself for one window's state atoms, over a connection opened and closed
 * within the call, and turns each atom into its name.
 */
#include "tests/desktop/WindowStates.h"

// Last: Xlib's macros would rename names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace quillory::testing {

std::vector<std::string> windowStates(unsigned long window) {
  std::vector<std::string> states;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return states;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, static_cast<Window>(window), XInternAtom(display, "_NET_WM_STATE", False), 0, 1024,
                         False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
      type == XA_ATOM && format == 32) {
    // Xlib returns format 32 items as an array of long, 8 bytes each on 64-bit Linux, so they are
    // stepped through as Atom.
    for (unsigned long i = 0; i < count; ++i) {
      char* name = XGetAtomName(display, reinterpret_cast<Atom*>(data)[i]);
      states.emplace_back(name);
      XFree(name);
    }
  }
  if (data) XFree(data);
  XCloseDisplay(display);
  return states;
}

}  // namespace quillory::testing
