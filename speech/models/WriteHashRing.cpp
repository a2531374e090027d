#include "speech/models/WriteHashRing.h"

#include <unistd.h>

#include <cerrno>

namespace sonwick {

WriteHashRing::WriteHashRing(int fd, ContentDigest& digest) : fd_(fd), digest_(digest) {
  for (auto& block : blocks_) block.reserve(kBlockSize);
  writer_ = std::thread([this] { consume(written_, [this](std::string_view block) { write(block); }); });
  hasher_ = std::thread([this] { consume(hashed_, [this](std::string_view block) { digest_.update(block); }); });
}

WriteHashRing::~WriteHashRing() {
  drain();
  ending_.store(true, std::memory_order_release);
  // Moves the count on so that threads asleep on it wake; they then see the end.
  handedOn_.fetch_add(1, std::memory_order_release);
  handedOn_.notify_all();
  writer_.join();
  hasher_.join();
}

bool WriteHashRing::handOn() {
  const std::uint32_t handed = handedOn_.load(std::memory_order_relaxed) + 1;
  handedOn_.store(handed, std::memory_order_release);
  handedOn_.notify_all();
  // Counts wrap; their difference does not.
  for (const auto* done : {&written_, &hashed_}) {
    waitWhile(*done, [&](std::uint32_t passed) { return handed - passed >= kBlocks; });
  }
  blocks_[handed % kBlocks].clear();
  return writeError() == 0;
}

bool WriteHashRing::drain() {
  const std::uint32_t handed = handedOn_.load(std::memory_order_relaxed);
  for (const auto* done : {&written_, &hashed_}) {
    waitWhile(*done, [&](std::uint32_t passed) { return passed != handed; });
  }
  return writeError() == 0;
}

// Waits while `busy(counter)`: a short spin first, since the other side usually answers within a
// block's time, then asleep on the counter.
template <typename Busy>
std::uint32_t WriteHashRing::waitWhile(const std::atomic<std::uint32_t>& counter, Busy busy) {
  std::uint32_t seen = counter.load(std::memory_order_acquire);
  for (int spin = 0; spin < 64 && busy(seen); ++spin) {
    std::this_thread::yield();
    seen = counter.load(std::memory_order_acquire);
  }
  while (busy(seen)) {
    counter.wait(seen, std::memory_order_acquire);
    seen = counter.load(std::memory_order_acquire);
  }
  return seen;
}

// One consuming thread: takes every block handed on in turn, and counts it in `done`.
template <typename Use>
void WriteHashRing::consume(std::atomic<std::uint32_t>& done, Use use) {
  std::uint32_t passed = 0;
  for (;;) {
    const std::uint32_t handed = waitWhile(handedOn_, [&](std::uint32_t now) {
      return now == passed && !ending_.load(std::memory_order_acquire);
    });
    if (ending_.load(std::memory_order_acquire)) return;  // drained before: nothing is left
    for (; passed != handed; ++passed) {
      use(blocks_[passed % kBlocks]);
      done.store(passed + 1, std::memory_order_release);
      done.notify_one();
    }
  }
}

void WriteHashRing::write(std::string_view block) {
  if (writeError() != 0) return;
  while (!block.empty()) {
    const auto n = ::write(fd_, block.data(), block.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      writeError_.store(errno, std::memory_order_release);
      return;
    }
    block.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace sonwick
