#pragma once
// A buffer of floats handed out as fixed-size windows that overlap by a context and advance by a
// fixed stride: the LS-EEND front end keeps one for audio samples and one for mel frames. A queue
// starts with its left context of zeros. Consumed floats are reclaimed only when an append would
// outgrow the capacity, so steady streaming does not reallocate.
//
// A plain value; a window handed out stays valid until the queue changes.
#include <cstdint>
#include <span>
#include <vector>

namespace sonwick {

class StreamingChunkQueue {
 public:
  // Lengths in frames of `stride` floats. std::invalid_argument unless chunkLength and stride are
  // at least 1, leftContext is not negative and the contexts together are not negative.
  StreamingChunkQueue(std::int64_t chunkLength, std::int64_t leftContext, std::int64_t rightContext,
                      std::int64_t stride);

  std::int64_t readyChunks() const;  // whole chunks beyond the context, never negative
  std::int64_t unreadFloats() const { return std::int64_t(buffer_.size()) - head_; }
  bool isEmpty() const { return buffer_.empty(); }
  bool hasChunk() const { return unreadFloats() >= paddedChunkFloats_; }

  void append(std::span<const float> values);
  void append(std::int64_t count, float value);
  // One window of chunk plus context; the read position moves by one chunk.
  std::span<const float> popNextChunk();
  // Every whole chunk with the context behind the last; empty when not even one is there.
  std::span<const float> popAllChunks();
  // Takes back the window of the last `popNextChunk` (nothing may be appended in between), so
  // that it is handed out again.
  void returnChunk();
  void reset();

  std::int64_t stride() const { return stride_; }
  std::int64_t contextFloats() const { return contextFloats_; }
  std::int64_t chunkFloats() const { return chunkFloats_; }
  std::int64_t paddedChunkFloats() const { return paddedChunkFloats_; }
  std::int64_t head() const { return head_; }
  std::size_t capacity() const { return buffer_.capacity(); }

 private:
  void makeRoom(std::int64_t count);

  std::int64_t stride_;
  std::int64_t contextFloats_;
  std::int64_t chunkFloats_;
  std::int64_t paddedChunkFloats_;
  std::int64_t leftContextFloats_;
  std::int64_t head_ = 0;
  std::vector<float> buffer_;
};

}  // namespace sonwick
