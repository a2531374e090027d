/*
 * Keeps all floats in one vector with a read offset, `head_`. Appends grow the tail, pops only
 * move the offset, and the consumed front is erased when an append needs the space. Windows point
 * straight into the vector, so nothing is copied on the way out.
 */
#include "speech/diarization/lseend/StreamingChunkQueue.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace sonwick {

// With chunk 4, contexts 1 and 2 and stride 2, the context is 6 floats, a chunk 8 and a window 14,
// and 28 are reserved.
StreamingChunkQueue::StreamingChunkQueue(std::int64_t chunkLength, std::int64_t leftContext,
                                         std::int64_t rightContext, std::int64_t stride)
    : stride_(stride),
      contextFloats_((leftContext + rightContext) * stride),
      chunkFloats_(chunkLength * stride),
      paddedChunkFloats_(chunkFloats_ + contextFloats_),
      leftContextFloats_(leftContext * stride) {
  if (chunkLength < 1 || stride < 1 || leftContext < 0 || leftContext + rightContext < 0)
    throw std::invalid_argument("chunk queue of chunk " + std::to_string(chunkLength) + ", contexts " +
                                std::to_string(leftContext) + " and " + std::to_string(rightContext) + ", stride " +
                                std::to_string(stride));
  buffer_.reserve(std::size_t(2 * paddedChunkFloats_));
  buffer_.assign(std::size_t(leftContextFloats_), 0.0f);
}

// Below one context the difference is negative and its quotient could be too, hence the clamp.
std::int64_t StreamingChunkQueue::readyChunks() const {
  const auto beyond = unreadFloats() - contextFloats_;
  return beyond < 0 ? 0 : beyond / chunkFloats_;
}

void StreamingChunkQueue::makeRoom(std::int64_t count) {
  if (buffer_.size() + std::size_t(count) > buffer_.capacity() && head_ > 0) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + head_);
    head_ = 0;
  }
}

// `values` must not view this queue's own buffer, which may shift or reallocate here.
void StreamingChunkQueue::append(std::span<const float> values) {
  makeRoom(std::int64_t(values.size()));
  buffer_.insert(buffer_.end(), values.begin(), values.end());
}

void StreamingChunkQueue::append(std::int64_t count, float value) {
  if (count <= 0) return;
  makeRoom(count);
  buffer_.insert(buffer_.end(), std::size_t(count), value);
}

// The context stays unread and opens the next window.
std::span<const float> StreamingChunkQueue::popNextChunk() {
  if (unreadFloats() < paddedChunkFloats_) return {};
  const std::span<const float> window(buffer_.data() + head_, std::size_t(paddedChunkFloats_));
  head_ += chunkFloats_;
  return window;
}

// With chunk 8, context 6 and 23 unread, two chunks go out as 22 floats and 7 stay unread.
std::span<const float> StreamingChunkQueue::popAllChunks() {
  if (unreadFloats() < paddedChunkFloats_) return {};
  const auto chunks = std::max<std::int64_t>(1, (unreadFloats() - contextFloats_) / chunkFloats_);
  const std::span<const float> window(buffer_.data() + head_, std::size_t(chunks * chunkFloats_ + contextFloats_));
  head_ += chunks * chunkFloats_;
  return window;
}

// An append may have erased the consumed front and set `head_` to 0, which leaves nothing to step
// back over.
void StreamingChunkQueue::returnChunk() {
  if (head_ < chunkFloats_) throw std::logic_error("no chunk to return");
  head_ -= chunkFloats_;
}

void StreamingChunkQueue::reset() {
  head_ = 0;
  buffer_.clear();
  buffer_.assign(std::size_t(leftContextFloats_), 0.0f);
}

}  // namespace sonwick
