#pragma once
// Writes a transfer's bytes to the file and hashes them, each on a thread of its own, while the
// next ones arrive: SHA-256 runs at about the speed of a loopback transfer and the file's writes
// take about half of that, so either in line would slow a download down, and both on one thread
// would leave the hash waiting on the writes. The transfer's thread gathers the bytes into the
// blocks of a small ring and hands each full block on; the writing thread writes it to the file
// and the hashing thread hashes it, both from the ring, and the block is filled again once both
// are done with it. So no byte is copied twice or read back from the file, and the transfer waits
// only when the slower of the two falls a whole ring behind. The threads hand blocks over through
// counters alone (each written by one side), and sleep on them only when there is nothing to do.
// `drain` waits until every block handed on is written and hashed, after which the digest may be
// read or restarted on the calling thread; the destructor drains too, so the file never misses a
// byte handed on. After a failed write nothing more goes to the file.
//
// The hash is the slowest of the three, so the ring is full most of the time; its 8 MiB hold
// about 6 ms of hashing, so that the transfer held up that long (on a busy machine) does not
// leave the hash idle. With 2 MiB the hash sat idle up to 16 ms of a 64 MiB download.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

#include "speech/models/ContentDigest.h"

namespace sonwick {

class WriteHashRing {
 public:
  static constexpr std::size_t kBlockSize = 256 << 10;
  static constexpr std::uint32_t kBlocks = 32;

  // Writes to `fd` from where it stands; neither is owned, and both outlive the ring.
  WriteHashRing(int fd, ContentDigest& digest);
  ~WriteHashRing();
  WriteHashRing(const WriteHashRing&) = delete;
  WriteHashRing& operator=(const WriteHashRing&) = delete;

  // The block the transfer fills; at most kBlockSize bytes.
  std::string& filling() { return blocks_[handedOn_.load(std::memory_order_relaxed) % kBlocks]; }

  // Hands the filled block on and waits for a free one to fill next. False once a write failed.
  bool handOn();

  // Waits until every block handed on is written and hashed. False when a write failed.
  bool drain();

  // The errno of the write that failed; 0 while none has.
  int writeError() const { return writeError_.load(std::memory_order_acquire); }

 private:
  template <typename Busy>
  static std::uint32_t waitWhile(const std::atomic<std::uint32_t>& counter, Busy busy);
  template <typename Use>
  void consume(std::atomic<std::uint32_t>& done, Use use);
  void write(std::string_view block);

  int fd_;
  ContentDigest& digest_;
  std::array<std::string, kBlocks> blocks_;
  std::atomic<std::uint32_t> handedOn_{0};  // blocks handed on so far
  std::atomic<std::uint32_t> written_{0};   // of which written to the file
  std::atomic<std::uint32_t> hashed_{0};    // of which hashed
  std::atomic<int> writeError_{0};
  std::atomic<bool> ending_{false};
  std::thread writer_;  // last: they use the members above
  std::thread hasher_;
};

}  // namespace sonwick
