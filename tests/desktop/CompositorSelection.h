#pragma once
// Stands in for a compositing manager on the X server of the desktop harness: while it lives, a
// window of its own X connection owns the selection _NET_WM_CM_S<screen> of the default screen,
// by which a compositing manager announces itself. It composites nothing.
struct _XDisplay;

namespace quillory::testing {

class CompositorSelection {
 public:
  CompositorSelection();
  ~CompositorSelection();
  CompositorSelection(const CompositorSelection&) = delete;
  CompositorSelection& operator=(const CompositorSelection&) = delete;

  // Whether the selection was taken (false without a display, or when another client holds it).
  bool held() const { return held_; }

 private:
  _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
  bool held_ = false;
};

}  // namespace quillory::testing
