#pragma once
// Time and delayed work, injectable so that every timed behaviour can run in virtual time.
//
// `Clock` tells the time; `Scheduler` also runs tasks after a delay on the thread that owns it
// (the application's main thread for the Qt scheduler). `VirtualScheduler` is the test double:
// time stands still until the test advances it.
#include <chrono>
#include <cstdint>
#include <functional>

namespace quillory {

using Seconds = std::chrono::duration<double>;
using SteadyTime = std::chrono::steady_clock::time_point;
using WallTime = std::chrono::system_clock::time_point;

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic time, for measuring intervals and deadlines.
  virtual SteadyTime now() const = 0;
  // Calendar time, for what is stored and shown.
  virtual WallTime wallNow() const = 0;

  // Seconds elapsed since `start` on the monotonic clock.
  double secondsSince(SteadyTime start) const { return Seconds(now() - start).count(); }
};

class SystemClock final : public Clock {
 public:
  SteadyTime now() const override { return std::chrono::steady_clock::now(); }
  WallTime wallNow() const override { return std::chrono::system_clock::now(); }
  static SystemClock& instance();
};

class Scheduler : public Clock {
 public:
  using TaskId = std::uint64_t;
  // Runs `task` once after `delay` (zero: on the next turn of the loop). Returns an id for cancel.
  virtual TaskId schedule(Seconds delay, std::function<void()> task) = 0;
  // Cancels a task that has not run yet; unknown or finished ids are ignored.
  virtual void cancel(TaskId id) = 0;
};

// A scheduled task that is cancelled when the handle is reset, reassigned or destroyed.
class ScheduledTask {
 public:
  ScheduledTask() = default;
  ScheduledTask(Scheduler& scheduler, Seconds delay, std::function<void()> task)
      : scheduler_(&scheduler), id_(scheduler.schedule(delay, std::move(task))) {}
  ScheduledTask(ScheduledTask&& other) noexcept { *this = std::move(other); }
  ScheduledTask& operator=(ScheduledTask&& other) noexcept {
    if (this != &other) {
      reset();
      scheduler_ = other.scheduler_;
      id_ = other.id_;
      other.scheduler_ = nullptr;
    }
    return *this;
  }
  ScheduledTask(const ScheduledTask&) = delete;
  ScheduledTask& operator=(const ScheduledTask&) = delete;
  ~ScheduledTask() { reset(); }

  void reset() {
    if (scheduler_ != nullptr) scheduler_->cancel(id_);
    scheduler_ = nullptr;
  }
  bool active() const { return scheduler_ != nullptr; }

 private:
  Scheduler* scheduler_ = nullptr;
  Scheduler::TaskId id_ = 0;
};

}  // namespace quillory
