#include "speech/runtime/ProgressEmitter.h"

namespace sonwick {

std::optional<double> ProgressStream::next() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !values_.empty() || finished_; });
  if (!values_.empty()) {
    const double value = values_.front();
    values_.pop_front();
    return value;
  }
  if (error_) std::rethrow_exception(error_);
  return std::nullopt;
}

void ProgressStream::push(double value) {
  {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    values_.push_back(value);
  }
  changed_.notify_all();
}

void ProgressStream::finish(std::exception_ptr error) {
  {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    finished_ = true;
    error_ = std::move(error);
  }
  changed_.notify_all();
}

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
