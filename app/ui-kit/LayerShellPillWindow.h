#pragma once
// The status pill on a Wayland compositor that offers the layer shell (wlroots compositors, KWin):
// the pill's view is drawn off screen and its frames are shown on a layer surface of our own, in
// the overlay layer, which never takes the keyboard or the pointer. A toplevel window of a program
// in the background would take the focus on such compositors; the layer surface leaves it with
// the application being dictated into.
//
// Beside the caret the surface is made on the output that holds the caret, at the pill's place
// there; a move to another output makes a new surface, since a layer surface's output is fixed.
// At the bottom the compositor chooses the output (the one the user last used, which holds the
// focused window) and the surface stands centred 32 points above its panels.
//
// Frames are drawn while the status changes (`LayerFrames`); a change of the status starts them
// again.
#include <memory>

#include "app/ui-kit/LayerFrames.h"
#include "app/ui-kit/StatusPillWindow.h"
#include "platform/wayland/LayerSurface.h"

namespace quillory {

class WaylandConnection;

class LayerShellPillWindow final : public PillWindow {
 public:
  // Whether the compositor of `connection` offers the layer shell.
  static bool isOffered(const WaylandConnection& connection);

  LayerShellPillWindow(DictationStatus& status, WaylandConnection& connection);

  void setCaretAlignment(bool atCaret) override;
  void moveTo(double x, double y) override;
  void orderFront() override;
  // The compositor's outputs. A client is not told where the panels are: the visible frames are
  // the whole outputs.
  std::vector<ScreenArea> screens() const override;
  // The bottom placement leaves the output to the compositor, so no index is needed.
  std::size_t mainScreen() const override { return 0; }

  // None until the pill is placed or brought to the front.
  const LayerSurface* surface() const { return surface_.get(); }
  // The last frame shown.
  const QImage& frame() const { return frames_.shown(); }

 private:
  void setSurface(std::unique_ptr<LayerSurface> surface);

  WaylandConnection& connection_;
  StatusPillWindow pill_;  // its view is never shown on screen
  LayerFrames frames_;
  std::unique_ptr<LayerSurface> surface_;
  bool atCaret_ = false;
};

}  // namespace quillory
