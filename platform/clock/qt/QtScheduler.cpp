/*
 * Runs each delayed task through its own single-shot QTimer, kept by id until it fires or is
 * cancelled.
 */
#include "platform/clock/qt/QtScheduler.h"

#include <QTimer>
#include <cmath>

namespace quillory {

QtScheduler::QtScheduler(QObject* parent) : QObject(parent) {}

QtScheduler::~QtScheduler() {
  for (auto& [id, timer] : timers_) delete timer;
}

Scheduler::TaskId QtScheduler::schedule(Seconds delay, std::function<void()> task) {
  const TaskId id = nextId_++;
  auto* timer = new QTimer(this);
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  connect(timer, &QTimer::timeout, this, [this, id, task = std::move(task)] {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    // The timer is still emitting its signal, so deletion waits for the event loop; erasing the
    // entry before task() makes a cancel of this id from within a no-op.
    it->second->deleteLater();
    timers_.erase(it);
    task();
  });
  timers_.emplace(id, timer);
  const double ms = std::max(0.0, delay.count() * 1000.0);
  // Rounds up so that the delay is not shortened: 0.0004 s becomes 1 ms.
  timer->start(static_cast<int>(std::ceil(ms)));
  return id;
}

void QtScheduler::cancel(TaskId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second->stop();
  it->second->deleteLater();
  timers_.erase(it);
}

}  // namespace quillory
