#pragma once
// Publishes the progress of one transcription as a stream of fractions in [0, 1].
//
// A session opens with 0.0, carries clamped reports, and ends with 1.0 (finish) or with an error
// (fail). The stream has an unbounded buffer, so a slow reader never blocks the producer.
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

namespace sonwick {

class ProgressStream {
 public:
  // Blocks for the next value; nothing once the stream has finished. Throws the error of a
  // failed session after the values pushed before it.
  std::optional<double> next();

  void push(double value);
  void finish(std::exception_ptr error = nullptr);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<double> values_;
  bool finished_ = false;
  std::exception_ptr error_;
};

class ProgressEmitter {
 public:
  std::shared_ptr<ProgressStream> ensureSession();
  void report(double progress);
  void finishSession();
  void failSession(std::exception_ptr error);
  bool isActive() const;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<ProgressStream> stream_;
  bool isActive_ = false;
};

}  // namespace sonwick
