#pragma once
// Helpers shared by the audio tests: a main-thread stand-in that the test drains, and tones.
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "app/audio/MainThread.h"

namespace quillory::testing {

// Work posted "to the main thread" waits here until the test runs it.
class PostedWork {
 public:
  PostToMain poster() {
    return [this](std::function<void()> work) {
      std::lock_guard lock(mutex_);
      items_.push_back(std::move(work));
      arrived_.notify_all();
    };
  }
  // Runs what is queued; returns how many ran.
  int drain() {
    int ran = 0;
    while (true) {
      std::function<void()> work;
      {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return ran;
        work = std::move(items_.front());
        items_.pop_front();
      }
      work();
      ++ran;
    }
  }
  // Waits (at most `limit`) until `done()` holds, running posted work as it arrives.
  bool runUntil(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
      drain();
      if (done()) return true;
      std::unique_lock lock(mutex_);
      if (std::chrono::steady_clock::now() > deadline) return false;
      arrived_.wait_for(lock, std::chrono::milliseconds(20), [this] { return !items_.empty(); });
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::function<void()>> items_;
};

inline std::vector<float> sine(int rate, double seconds, float amplitude = 0.3f, double hz = 440) {
  std::vector<float> samples(static_cast<std::size_t>(rate * seconds));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = amplitude * static_cast<float>(std::sin(2 * M_PI * hz * double(i) / rate));
  }
  return samples;
}

}  // namespace quillory::testing
