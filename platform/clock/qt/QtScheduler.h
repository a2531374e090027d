#pragma once
#include <QObject>
#include <unordered_map>

#include "platform/clock/Clock.h"

class QTimer;

namespace quillory {

// The real scheduler of the application: tasks run on the thread of this object's event loop
// (the main thread), through single-shot timers.
class QtScheduler final : public QObject, public Scheduler {
  Q_OBJECT
 public:
  explicit QtScheduler(QObject* parent = nullptr);
  ~QtScheduler() override;

  SteadyTime now() const override { return std::chrono::steady_clock::now(); }
  WallTime wallNow() const override { return std::chrono::system_clock::now(); }
  TaskId schedule(Seconds delay, std::function<void()> task) override;
  void cancel(TaskId id) override;

 private:
  TaskId nextId_ = 1;
  std::unordered_map<TaskId, QTimer*> timers_;
};

}  // namespace quillory
