#pragma once
// Publishes the progress of one transcription as a stream of fractions in [0, 1].
//
// A session opens with 0.0, carries clamped reports, and ends with 1.0 (finish) or with an error
// (fail). The stream has an unbounded buffer, so a slow reader never blocks the producer.
#include <exception>
#include <memory>
#include <mutex>

#include "speech/runtime/AsyncStream.h"

namespace sonwick {

using ProgressStream = AsyncStream<double>;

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
