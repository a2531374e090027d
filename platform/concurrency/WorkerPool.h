#pragma once
// Background work owned by the object that starts it: a bounded set of threads that run the
// jobs submitted to it, each with a stop token.
//
// Threads start when work is queued, up to the bound, and stay until the pool ends. Ending the
// pool (destroying it, or shutdown()) requests a stop of every job, drops the jobs that have not
// started and waits for the running ones, so no job outlives its owner. A job hands its result
// back through a posted, guarded callback (see LifetimeGuard); it must never wait for the thread
// that ends the pool, and must not end the pool itself.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace quillory {

class WorkerPool {
 public:
  using Job = std::function<void(std::stop_token)>;

  // `name` names the threads (as the system shows them, at most 15 characters).
  explicit WorkerPool(std::string name, std::size_t maxThreads = 1);
  ~WorkerPool() { shutdown(); }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues the job. Its token is `stop`'s, which the caller may keep to cancel this job alone;
  // the pool requests a stop through it when it ends. Returns `stop`.
  std::stop_source submit(Job job, std::stop_source stop = std::stop_source());

  // Ends the pool now, for an owner that must clean up after its work has stopped. Later
  // submissions are refused: their stop is requested at once.
  void shutdown();

  // True on one of the pool's threads.
  bool onPool() const;

 private:
  struct Entry {
    Job job;
    std::stop_source stop;
  };
  void loop(std::size_t slot);

  std::string name_;
  std::size_t maxThreads_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Entry> queued_;
  std::vector<std::stop_source> running_;  // by thread slot; no state when the slot is idle
  std::size_t idle_ = 0;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace quillory
