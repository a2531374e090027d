#pragma once
// The bounded channel from the live capture's queue to the realtime transcriber: room for 256
// chunks, the oldest kept when full; a chunk that does not fit is refused.
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace quillory {

class LiveAudioStream {
 public:
  using Chunk = std::vector<std::uint8_t>;
  static constexpr std::size_t kCapacity = 256;

  // `onReady` runs (on the producer's thread) whenever a chunk or the end arrives.
  explicit LiveAudioStream(std::function<void()> onReady = nullptr) : onReady_(std::move(onReady)) {}
  void setOnReady(std::function<void()> onReady);

  enum class Push { accepted, dropped, finished };
  // `dropped` when the stream is full, `finished` once finish() was called; the chunk is then
  // not kept.
  Push push(Chunk chunk);
  // No more chunks will come.
  void finish();
  // The next chunk, if one waits.
  std::optional<Chunk> next();
  // True once finished and drained.
  bool ended();

 private:
  std::mutex mutex_;
  std::deque<Chunk> chunks_;
  bool finished_ = false;
  std::function<void()> onReady_;
};

}  // namespace quillory
