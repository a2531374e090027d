#pragma once
// The status pill on a Wayland compositor that offers the layer shell (wlroots compositors, KWin):
// the pill's view is drawn off screen and its frames are shown on a layer surface of our own,
// anchored at the bottom of the output, in the overlay layer, which never takes the keyboard or
// the pointer. A toplevel window of a program in the background would take the focus on such
// compositors; the layer surface leaves it with the application being dictated into.
//
// Frames are drawn 20 times a second while the status changes, and stop once the picture has
// stood still for two seconds; a change of the status starts them again.
#include <QImage>
#include <QTimer>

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
  // The compositor places the surface: it stays anchored at the bottom of the output.
  void moveTo(double x, double y) override;
  void orderFront() override;
  std::vector<ScreenArea> screens() const override;
  std::size_t mainScreen() const override;

  const LayerSurface& surface() const { return surface_; }
  // The last frame shown.
  const QImage& frame() const { return shown_; }

 private:
  void drawFrames();
  void drawFrame();

  StatusPillWindow pill_;  // its view is never shown on screen
  LayerSurface surface_;
  QTimer frames_;
  QImage shown_;
  int stillFrames_ = 0;
};

}  // namespace quillory
