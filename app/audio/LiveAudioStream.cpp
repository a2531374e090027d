/*
 * Passes chunks in order from producer to consumer under one mutex. The callback is copied under
 * the lock but called after it is released, so it may call next() or ended() without deadlock.
 */
#include "app/audio/LiveAudioStream.h"

namespace quillory {

void LiveAudioStream::setOnReady(std::function<void()> onReady) {
  std::lock_guard lock(mutex_);
  // A push already under way may still call the previous callback after this returns.
  onReady_ = std::move(onReady);
}

LiveAudioStream::Push LiveAudioStream::push(Chunk chunk) {
  std::function<void()> ready;
  {
    std::lock_guard lock(mutex_);
    if (finished_) return Push::finished;
    if (chunks_.size() >= kCapacity) return Push::dropped;
    chunks_.push_back(std::move(chunk));
    ready = onReady_;
  }
  if (ready) ready();
  return Push::accepted;
}

void LiveAudioStream::finish() {
  std::function<void()> ready;
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
    ready = onReady_;
  }
  if (ready) ready();
}

std::optional<LiveAudioStream::Chunk> LiveAudioStream::next() {
  std::lock_guard lock(mutex_);
  if (chunks_.empty()) return std::nullopt;
  Chunk chunk = std::move(chunks_.front());
  chunks_.pop_front();
  return chunk;
}

bool LiveAudioStream::ended() {
  std::lock_guard lock(mutex_);
  // Stays false after finish() while chunks wait.
  return finished_ && chunks_.empty();
}

}  // namespace quillory
