#pragma once
// Waits of the speech package (retry back-off, stall windows), injectable so that every timed
// behaviour can be tested in virtual time.
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <vector>

#include "platform/clock/Clock.h"

namespace sonwick {

class Sleeper {
 public:
  virtual ~Sleeper() = default;
  // Monotonic time as this sleeper sees it.
  virtual quillory::SteadyTime now() const = 0;
  // Waits `seconds`; throws CancelledError when `stop` is requested before or during the wait.
  virtual void sleepFor(double seconds, std::stop_token stop) = 0;

  // The process's real sleeper.
  static Sleeper& real();
};

class RealSleeper final : public Sleeper {
 public:
  quillory::SteadyTime now() const override;
  void sleepFor(double seconds, std::stop_token stop) override;
};

// Time stands still until a sleep or `advance` moves it; sleeps return at once.
class VirtualSleeper final : public Sleeper {
 public:
  quillory::SteadyTime now() const override;
  void sleepFor(double seconds, std::stop_token stop) override;
  void advance(double seconds);
  // Every wait asked for, in order.
  std::vector<double> sleeps() const;

 private:
  mutable std::mutex mutex_;
  quillory::SteadyTime now_{};
  std::vector<double> sleeps_;
};

}  // namespace sonwick
