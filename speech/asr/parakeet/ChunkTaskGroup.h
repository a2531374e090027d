#pragma once
// The child jobs of one long-audio pass: jobs run on a bounded set of threads and their results
// are collected, in the order they finish, on the thread that added them. The first job that
// throws ends the group: every other job is asked to stop and awaited, then its error is thrown
// from `next`. A stop of the caller's token reaches every job through the token each job gets.
// The group ends its jobs the same way when it is destroyed. A group one job wide runs each job on
// the calling thread when it is added.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

#include "platform/concurrency/WorkerPool.h"

namespace sonwick {

template <class Result>
class ChunkTaskGroup {
 public:
  ChunkTaskGroup(std::string name, std::size_t width, std::stop_token parent)
      : inline_(width <= 1), forward_(std::move(parent), Stopper{&cancel_}), pool_(std::move(name), width) {}
  ~ChunkTaskGroup() { end(); }
  ChunkTaskGroup(const ChunkTaskGroup&) = delete;
  ChunkTaskGroup& operator=(const ChunkTaskGroup&) = delete;

  // Jobs added and not yet collected.
  std::size_t inFlight() const { return inFlight_; }

  void add(std::function<Result(std::stop_token)> job) {
    ++inFlight_;
    auto run = [this, job = std::move(job)](std::stop_token) {
      Outcome outcome;
      try {
        outcome.value.emplace(job(cancel_.get_token()));
      } catch (...) {
        outcome.error = std::current_exception();
      }
      std::lock_guard lock(mutex_);
      finished_.push_back(std::move(outcome));
      changed_.notify_all();
    };
    if (inline_) {
      run({});
    } else {
      pool_.submit(std::move(run));
    }
  }

  // Waits for the next job to finish and returns its result, or ends the group and throws its error.
  Result next() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !finished_.empty(); });
    Outcome outcome = std::move(finished_.front());
    finished_.pop_front();
    --inFlight_;
    lock.unlock();
    if (outcome.error) {
      end();
      std::rethrow_exception(outcome.error);
    }
    return std::move(*outcome.value);
  }

 private:
  struct Outcome {
    std::optional<Result> value;
    std::exception_ptr error;
  };
  struct Stopper {
    std::stop_source* source;
    void operator()() const { source->request_stop(); }
  };
  void end() {
    cancel_.request_stop();
    pool_.shutdown();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Outcome> finished_;
  std::size_t inFlight_ = 0;
  bool inline_;
  std::stop_source cancel_;
  std::stop_callback<Stopper> forward_;
  quillory::WorkerPool pool_;
};

}  // namespace sonwick
