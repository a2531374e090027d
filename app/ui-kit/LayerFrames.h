#pragma once
// Shows a Qt Quick window that is never put on screen on a layer surface of our own (the status
// pill, the action palette): its picture is grabbed 20 times a second while it changes, and the
// frames stop once it has stood still for two seconds; `wake` starts them again. Main thread.
#include <QImage>
#include <QTimer>

class QQuickWindow;

namespace quillory {

class LayerSurface;

class LayerFrames {
 public:
  // `view` is drawn off screen: it needs a native window that is never shown.
  explicit LayerFrames(QQuickWindow& view);

  // The surface to show on (none: nothing is drawn); a new one is drawn afresh once woken.
  void setSurface(LayerSurface* surface);
  // Draws at once and goes on while the picture changes.
  void wake();
  // The last frame shown.
  const QImage& shown() const { return shown_; }

 private:
  void draw();

  QQuickWindow& view_;
  LayerSurface* surface_ = nullptr;
  QTimer timer_;
  QImage shown_;
  int still_ = 0;
};

}  // namespace quillory
