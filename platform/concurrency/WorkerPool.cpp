/*
 * Jobs wait in queued_ until a pool thread takes the front one and records its stop source in
 * running_, so that shutdown() can reach waiting and running jobs alike. One mutex guards this
 * shared state, and jobs run outside it.
 */
#include "platform/concurrency/WorkerPool.h"

#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace quillory {

WorkerPool::WorkerPool(std::string name, std::size_t maxThreads)
    : name_(std::move(name)), maxThreads_(std::max<std::size_t>(1, maxThreads)) {
  // One slot for each thread the pool may start; requesting a stop on a source without state does
  // nothing, so idle slots need no test.
  running_.assign(maxThreads_, std::stop_source(std::nostopstate));
}

void WorkerPool::shutdown() {
  std::deque<Entry> dropped;
  {
    std::lock_guard lock(mutex_);
    if (ending_) return;
    ending_ = true;
    dropped.swap(queued_);
    for (std::stop_source& stop : running_) stop.request_stop();
  }
  wake_.notify_all();
  for (Entry& entry : dropped) entry.stop.request_stop();
  dropped.clear();
  if (onPool()) {
    // A thread cannot wait for itself: the owner was released by its own job.
    std::fprintf(stderr, "WorkerPool %s ended by one of its own jobs\n", name_.c_str());
    std::abort();
  }
  // Joined without the mutex, which the threads need in order to leave loop(). The vector no
  // longer grows, because submit() refuses work once ending_ is set.
  for (std::thread& thread : threads_) thread.join();
}

std::stop_source WorkerPool::submit(Job job, std::stop_source stop) {
  std::lock_guard lock(mutex_);
  if (ending_) {
    stop.request_stop();
    return stop;
  }
  queued_.push_back({std::move(job), stop});
  // One queued job and one idle thread start nothing; a second job queued before that thread wakes
  // makes 2 > 1 and starts another.
  if (queued_.size() > idle_ && threads_.size() < maxThreads_) {
    std::size_t slot = threads_.size();
    threads_.emplace_back([this, slot] { loop(slot); });
    pthread_setname_np(threads_.back().native_handle(), name_.substr(0, 15).c_str());
  }
  wake_.notify_one();
  return stop;
}

bool WorkerPool::onPool() const {
  std::lock_guard lock(mutex_);
  auto self = std::this_thread::get_id();
  return std::any_of(threads_.begin(), threads_.end(),
                     [self](const std::thread& thread) { return thread.get_id() == self; });
}

void WorkerPool::loop(std::size_t slot) {
  while (true) {
    Entry entry;
    {
      std::unique_lock lock(mutex_);
      ++idle_;
      wake_.wait(lock, [this] { return ending_ || !queued_.empty(); });
      --idle_;
      if (ending_) return;
      entry = std::move(queued_.front());
      queued_.pop_front();
      running_[slot] = entry.stop;
    }
    entry.job(entry.stop.get_token());
    entry.job = nullptr;  // what the job holds is released here, before the pool may end
    std::lock_guard lock(mutex_);
    running_[slot] = std::stop_source(std::nostopstate);
  }
}

}  // namespace quillory
