/*
 * Timed waits behind one interface: one version blocks the calling thread, the other merely moves
 * a stored clock and records the request. In both, a stop requested beforehand throws before any
 * waiting or recording. The virtual clock and its list share one mutex, so threads may sleep,
 * advance and inspect it together.
 */
#include "speech/runtime/Sleeper.h"

#include <algorithm>
#include <chrono>

#include "speech/runtime/Errors.h"

namespace sonwick {

Sleeper& Sleeper::real() {
  static RealSleeper sleeper;
  return sleeper;
}

quillory::SteadyTime RealSleeper::now() const { return std::chrono::steady_clock::now(); }

void RealSleeper::sleepFor(double seconds, std::stop_token stop) {
  if (stop.stop_requested()) throw CancelledError();
  // The negated test also catches NaN, which would otherwise reach the duration cast.
  if (!(seconds > 0)) return;
  seconds = std::min(seconds, 1e9);  // far beyond any wait the package asks for
  std::mutex mutex;
  std::condition_variable_any wake;
  std::unique_lock lock(mutex);
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(quillory::Seconds(seconds));
  // The constant false predicate makes spurious wake-ups wait again, so this returns on the
  // deadline or a stop; the check below tells them apart.
  wake.wait_until(lock, stop, deadline, [] { return false; });
  if (stop.stop_requested()) throw CancelledError();
}

quillory::SteadyTime VirtualSleeper::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

void VirtualSleeper::sleepFor(double seconds, std::stop_token stop) {
  if (stop.stop_requested()) throw CancelledError();
  std::lock_guard lock(mutex_);
  sleeps_.push_back(seconds);
  if (seconds > 0) {
    seconds = std::min(seconds, 1e9);
    now_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(quillory::Seconds(seconds));
  }
}

void VirtualSleeper::advance(double seconds) {
  std::lock_guard lock(mutex_);
  now_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(quillory::Seconds(seconds));
}

std::vector<double> VirtualSleeper::sleeps() const {
  std::lock_guard lock(mutex_);
  return sleeps_;
}

}  // namespace sonwick
