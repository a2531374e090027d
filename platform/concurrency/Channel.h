#pragma once
// A closable, thread-safe queue between one producer and one consumer, without a bound: the
// producer never waits (a slow reader never blocks it). The producer ends it normally (`finish`) or with an error, which the
// consumer receives after the queued values; the consumer can end it early (`terminate`), after
// which pushes are refused. A pop waits for a value and ends when its stop token is requested.
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <stop_token>

#include "platform/errors/DomainError.h"

namespace quillory {

template <class T>
class Channel {
 public:
  // False when the consumer has terminated the channel (the value is dropped).
  bool push(T value) {
    {
      std::lock_guard lock(mutex_);
      if (terminated_ || finished_) return false;
      queue_.push_back(std::move(value));
    }
    ready_.notify_all();
    return true;
  }

  // Ends the channel; a non-null error is thrown by the pop that finds the queue empty.
  void finish(std::exception_ptr error = nullptr) {
    {
      std::lock_guard lock(mutex_);
      if (finished_) return;
      finished_ = true;
      error_ = std::move(error);
    }
    ready_.notify_all();
  }

  // The consumer gives up: later pushes are refused and queued values dropped.
  void terminate() {
    {
      std::lock_guard lock(mutex_);
      terminated_ = true;
      queue_.clear();
    }
    ready_.notify_all();
  }

  bool isTerminated() const {
    std::lock_guard lock(mutex_);
    return terminated_;
  }

  bool isFinished() const {
    std::lock_guard lock(mutex_);
    return finished_;
  }

  // The next value; nothing once the channel is finished and drained. Throws the producer's
  // error at that point, and CancelledError when `stop` is requested while waiting.
  std::optional<T> pop(std::stop_token stop = {}) {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, stop, [&] { return !queue_.empty() || finished_ || terminated_; });
    if (!queue_.empty()) {
      T value = std::move(queue_.front());
      queue_.pop_front();
      return value;
    }
    if (stop.stop_requested() && !finished_ && !terminated_) throw CancelledError();
    if (error_) std::rethrow_exception(error_);
    return std::nullopt;
  }
  std::optional<T> next() { return pop(); }

 private:
  mutable std::mutex mutex_;
  std::condition_variable_any ready_;
  std::deque<T> queue_;
  bool finished_ = false;
  bool terminated_ = false;
  std::exception_ptr error_;
};

}  // namespace quillory
