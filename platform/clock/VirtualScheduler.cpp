/*
 * Keeps pending tasks in a map sorted by due time and id, with a second map from id to due time so
 * that cancel() can rebuild the key. Both maps change together. Time moves only in advance() and
 * runAll(), which run tasks on the caller's thread.
 */
#include "platform/clock/VirtualScheduler.h"

namespace quillory {

VirtualScheduler::VirtualScheduler(WallTime wallStart)
    : start_(SteadyTime(std::chrono::hours(1000))), now_(start_), wallStart_(wallStart) {}

WallTime VirtualScheduler::wallNow() const {
  return wallStart_ + std::chrono::duration_cast<WallTime::duration>(now_ - start_);
}

Scheduler::TaskId VirtualScheduler::schedule(Seconds delay, std::function<void()> task) {
  const TaskId id = nextId_++;
  // A negative delay counts as zero, so no task is scheduled in the past.
  const auto due = now_ + std::chrono::duration_cast<SteadyTime::duration>(
                              delay.count() > 0 ? delay : Seconds(0));
  tasks_.emplace(Key{due, id}, std::move(task));
  due_.emplace(id, due);
  return id;
}

void VirtualScheduler::cancel(TaskId id) {
  auto it = due_.find(id);
  if (it == due_.end()) return;
  tasks_.erase(Key{it->second, id});
  due_.erase(it);
}

void VirtualScheduler::advance(Seconds step) {
  const auto target = now_ + std::chrono::duration_cast<SteadyTime::duration>(step);
  while (!tasks_.empty() && tasks_.begin()->first.first <= target) {
    // Taken out of both maps before it runs, so the task may schedule or cancel others, and new
    // ones due by target run in this loop.
    auto node = tasks_.extract(tasks_.begin());
    due_.erase(node.key().second);
    now_ = node.key().first;
    node.mapped()();
  }
  now_ = target;
}

void VirtualScheduler::runAll(std::size_t limit) {
  for (std::size_t ran = 0; ran < limit && !tasks_.empty(); ++ran) {
    auto node = tasks_.extract(tasks_.begin());
    due_.erase(node.key().second);
    if (node.key().first > now_) now_ = node.key().first;
    node.mapped()();
  }
}

double VirtualScheduler::secondsUntilNext() const {
  if (tasks_.empty()) return -1;
  return Seconds(tasks_.begin()->first.first - now_).count();
}

}  // namespace quillory
