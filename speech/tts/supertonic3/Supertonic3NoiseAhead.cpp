/*
 * Draws noise on a worker thread into a queue that take() empties, with one mutex and one
 * condition variable for both directions: a take makes room for the next draw, a draw or its
 * failure wakes a waiting take. With at most one chunk no thread is started, and take() draws
 * directly.
 */
#include "speech/tts/supertonic3/Supertonic3NoiseAhead.h"

#include <utility>

namespace sonwick {

Supertonic3NoiseAhead::Supertonic3NoiseAhead(std::size_t chunks,
                                             std::function<Supertonic3NoisyLatent(std::size_t)> draw)
    : chunks_(chunks), draw_(std::move(draw)) {
  if (chunks_ > 1) thread_ = std::thread([this] { drawAll(); });
}

Supertonic3NoiseAhead::~Supertonic3NoiseAhead() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

Supertonic3NoisyLatent Supertonic3NoiseAhead::take() {
  if (!thread_.joinable()) return draw_(taken_++);
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !ready_.empty() || failed_; });
  // Noise drawn before the failure is handed out first; failed_ stays set, so later takes throw
  // again.
  if (ready_.empty()) std::rethrow_exception(failed_);
  Supertonic3NoisyLatent noise = std::move(ready_.front());
  ready_.pop_front();
  ++taken_;
  lock.unlock();
  changed_.notify_all();
  return noise;
}

void Supertonic3NoiseAhead::drawAll() {
  for (std::size_t chunk = 0; chunk < chunks_; ++chunk) {
    {
      std::unique_lock lock(mutex_);
      // With nothing taken, chunks 0 to 2 pass and chunk 3 waits for the first take().
      changed_.wait(lock, [&] { return stopping_ || chunk < taken_ + ahead; });
      if (stopping_) return;
    }
    try {
      Supertonic3NoisyLatent noise = draw_(chunk);
      std::lock_guard lock(mutex_);
      ready_.push_back(std::move(noise));
    } catch (...) {
      std::lock_guard lock(mutex_);
      failed_ = std::current_exception();
    }
    changed_.notify_all();
    // Only this thread writes failed_, so it can read it here without the lock.
    if (failed_) return;
  }
}

}  // namespace sonwick
