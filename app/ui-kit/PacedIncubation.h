#pragma once
// Incubation of a window's asynchronously made QML objects (`incubateObject`, asynchronous
// loaders) in short slices between the window's frames, so that objects made ahead in the
// background never hold up a frame: one slice of `kSliceMs` after each frame the window draws,
// and one on a short timer while no frame comes. Qt's own controller gives the basic render loop
// twice a third of a frame every few milliseconds, which with the frame's own work makes frames
// longer than one refresh. Installed on the window's engine; goes with the window. Main thread.
#include <QObject>
#include <QQmlIncubationController>
#include <QQuickWindow>

namespace quillory {

class PacedIncubation final : public QObject, public QQmlIncubationController {
 public:
  static constexpr int kSliceMs = 1;
  static constexpr int kIdleIntervalMs = 4;

  // Incubates the objects of `engine` for `window`, which owns this controller.
  static void install(QQuickWindow& window, QQmlEngine& engine);

 protected:
  void incubatingObjectCountChanged(int count) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  explicit PacedIncubation(QQuickWindow& window);
  void slice();

  int timer_ = 0;
};

}  // namespace quillory
