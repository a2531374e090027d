#pragma once
// The time from an action to the frame that shows it, taken when that frame is swapped onto the
// screen (`frameSwapped`, emitted on Qt Quick's render thread), not when the main loop next looks:
// with the threaded render loop the main thread can go on with later events (the focus arriving,
// the next frame's sync) for milliseconds after the frame is already on the screen.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <atomic>
#include <functional>

namespace quillory::bench {

// Window benchmarks draw on the X display when there is one (the test services start one), also
// where the others draw offscreen (scripts/bench): an offscreen frame costs next to nothing and
// says little. Called before the application object is made.
inline void drawOnTheDisplay() {
  if (!qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
}

// Milliseconds from the start of `act` to the swap of the first frame whose scene was synchronised
// while `ready` held, or a negative number when none came within `limitMs`. `ready` is asked during
// the sync, while the main thread waits for the render thread, so it may read the main thread's
// objects.
inline double millisecondsToFrame(
    QQuickWindow& window, const std::function<void()>& act,
    const std::function<bool()>& ready = [] { return true; }, int limitMs = 5000) {
  QElapsedTimer timer;
  std::atomic<bool> readyInScene{false};
  std::atomic<qint64> swappedAt{-1};
  const auto synced = QObject::connect(
      &window, &QQuickWindow::afterSynchronizing, &window,
      [&] {
        if (ready()) readyInScene = true;
      },
      Qt::DirectConnection);
  const auto swapped = QObject::connect(
      &window, &QQuickWindow::frameSwapped, &window,
      [&] {
        if (readyInScene && swappedAt < 0) swappedAt = timer.nsecsElapsed();
      },
      Qt::DirectConnection);
  timer.start();
  act();
  while (swappedAt < 0 && timer.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  QObject::disconnect(synced);
  QObject::disconnect(swapped);
  return swappedAt < 0 ? -1.0 : double(swappedAt) / 1e6;
}

}  // namespace quillory::bench
