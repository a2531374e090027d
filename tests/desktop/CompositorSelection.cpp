#include "tests/desktop/CompositorSelection.h"

#include <string>

// Last: Xlib's macros would rename names in the headers above.
#include <X11/Xlib.h>

namespace quillory::testing {

CompositorSelection::CompositorSelection() {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) return;
  const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display_));
  const Atom selection = XInternAtom(display_, name.c_str(), False);
  if (XGetSelectionOwner(display_, selection) != None) return;
  window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display_, selection, window_, CurrentTime);
  held_ = XGetSelectionOwner(display_, selection) == window_;
  XSync(display_, False);
}

CompositorSelection::~CompositorSelection() {
  if (display_ == nullptr) return;
  // Destroying the owner's window gives the selection up.
  if (window_ != 0) XDestroyWindow(display_, window_);
  XCloseDisplay(display_);
}

}  // namespace quillory::testing
