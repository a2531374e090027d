/*
 * Opens, feeds and closes one progress stream at a time under a single mutex, so values enter it
 * in call order. Ending a session drops the emitter's pointer; a reader keeps the stream through
 * its own, and the next ensureSession starts another.
 */
#include "speech/runtime/ProgressEmitter.h"

namespace sonwick {

std::shared_ptr<ProgressStream> ProgressEmitter::ensureSession() {
  std::lock_guard lock(mutex_);
  if (stream_) return stream_;
  stream_ = std::make_shared<ProgressStream>();
  isActive_ = true;
  stream_->push(0.0);
  return stream_;
}

void ProgressEmitter::report(double progress) {
  std::lock_guard lock(mutex_);
  if (!isActive_ || !stream_) return;
  double value = progress;
  // Negated because NaN fails every comparison and would slip past value <= 0.
  if (!(value > 0)) value = 0.0;  // also NaN
  if (value > 1) value = 1.0;
  stream_->push(value);
}

void ProgressEmitter::finishSession() {
  std::lock_guard lock(mutex_);
  if (!isActive_) return;
  if (stream_) {
    stream_->push(1.0);
    stream_->finish();
  }
  stream_.reset();
  isActive_ = false;
}

void ProgressEmitter::failSession(std::exception_ptr error) {
  std::lock_guard lock(mutex_);
  if (stream_) stream_->finish(std::move(error));
  stream_.reset();
  isActive_ = false;
}

bool ProgressEmitter::isActive() const {
  std::lock_guard lock(mutex_);
  return isActive_;
}

}  // namespace sonwick
