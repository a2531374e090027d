#pragma once
// A stream of values from a producer to one consumer, with an unbounded buffer, so a slow reader
// never blocks the producer. The producer pushes values and finishes the stream, normally or with
// an error; the consumer blocks for the next value and, once the stream has finished and every
// value has been read, gets nothing or the error. Safe from any thread.
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>

namespace sonwick {

template <class T>
class AsyncStream {
 public:
  // Blocks for the next value; nothing once the stream has finished. Throws the error the stream
  // finished with, after the values pushed before it.
  std::optional<T> next() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !values_.empty() || finished_; });
    if (!values_.empty()) {
      T value = std::move(values_.front());
      values_.pop_front();
      return value;
    }
    if (error_) std::rethrow_exception(error_);
    return std::nullopt;
  }

  // False when the stream has already finished: the value is dropped.
  bool push(T value) {
    {
      std::lock_guard lock(mutex_);
      if (finished_) return false;
      values_.push_back(std::move(value));
    }
    changed_.notify_all();
    return true;
  }

  // Only the first call counts.
  void finish(std::exception_ptr error = nullptr) {
    {
      std::lock_guard lock(mutex_);
      if (finished_) return;
      finished_ = true;
      error_ = std::move(error);
    }
    changed_.notify_all();
  }

  bool isFinished() const {
    std::lock_guard lock(mutex_);
    return finished_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<T> values_;
  bool finished_ = false;
  std::exception_ptr error_;
};

}  // namespace sonwick
