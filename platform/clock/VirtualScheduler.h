#pragma once
#include <map>
#include <utility>

#include "platform/clock/Clock.h"

namespace quillory {

// A scheduler whose time moves only when told to. Tasks run in order of their due time (ties in
// order of scheduling) on the thread that calls advance().
class VirtualScheduler final : public Scheduler {
 public:
  explicit VirtualScheduler(WallTime wallStart = WallTime(std::chrono::seconds(1'800'000'000)));

  SteadyTime now() const override { return now_; }
  WallTime wallNow() const override;
  TaskId schedule(Seconds delay, std::function<void()> task) override;
  void cancel(TaskId id) override;

  // Moves time forward by `step`, running every task that falls due on the way at its due time.
  void advance(Seconds step);
  // Runs the tasks that are due now (delay zero), including ones they schedule for now.
  void runDue() { advance(Seconds(0)); }
  // Runs everything pending, moving time as needed; stops after `limit` tasks.
  void runAll(std::size_t limit = 100000);

  std::size_t pendingCount() const { return tasks_.size(); }
  // Seconds until the next pending task, or a negative value when none is pending.
  double secondsUntilNext() const;

 private:
  using Key = std::pair<SteadyTime, TaskId>;
  SteadyTime start_;
  SteadyTime now_;
  WallTime wallStart_;
  TaskId nextId_ = 1;
  std::map<Key, std::function<void()>> tasks_;
  std::map<TaskId, SteadyTime> due_;
};

}  // namespace quillory
