/*
 * The count of incubating objects starts and stops a timer; its ticks and the window's frame swaps
 * both end in `slice`, which does a bounded amount of work.
 */
#include "app/ui-kit/PacedIncubation.h"

#include <QQmlEngine>
#include <QTimerEvent>

namespace quillory {

PacedIncubation::PacedIncubation(QQuickWindow& window) : QObject(&window) {
  // With a threaded render loop this signal comes from the render thread; queueing brings the
  // slice to this object's own thread.
  connect(&window, &QQuickWindow::frameSwapped, this, &PacedIncubation::slice, Qt::QueuedConnection);
}

void PacedIncubation::install(QQuickWindow& window, QQmlEngine& engine) {
  engine.setIncubationController(new PacedIncubation(window));
}

void PacedIncubation::incubatingObjectCountChanged(int count) {
  if (count > 0 && timer_ == 0) timer_ = startTimer(kIdleIntervalMs);
  if (count == 0 && timer_ != 0) {
    killTimer(timer_);
    timer_ = 0;
  }
}

void PacedIncubation::timerEvent(QTimerEvent* event) {
  if (event->timerId() == timer_) slice();
}

void PacedIncubation::slice() {
  if (incubatingObjectCount() > 0) incubateFor(kSliceMs);
}

}  // namespace quillory
