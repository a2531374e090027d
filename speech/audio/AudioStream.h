#pragma once
// Live audio arriving in pieces of any size becomes fixed-length, possibly overlapping chunks of
// mono float samples, each with its start time on the stream's clock. A producer writes; a
// consumer binds a handler (called on the writing thread for every complete chunk) or polls.
// Thread-safe: changes are exclusive, reads may overlap, handlers run outside the lock.
#include <cstdint>
#include <functional>
#include <future>
#include <list>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <span>
#include <utility>
#include <vector>

#include "speech/audio/AudioConverter.h"

namespace sonwick {

enum class AudioStreamChunkingStrategy { useFixedSkip, useMostRecent };
enum class AudioStreamStartupStrategy { startSilent, rampUpChunkSize, waitForFullChunk };

class AudioStreamError : public std::runtime_error {
 public:
  enum class Kind { bufferTooSmall, invalidChunkSkip, invalidChunkDuration };
  explicit AudioStreamError(Kind kind);
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

class AudioStream {
 public:
  using Handler = std::function<void(const std::vector<float>& chunk, double startTime)>;

  // `chunkSkip` absent: equal to the chunk duration. `bufferCapacitySeconds` absent: chunk
  // duration + skip. Throws AudioStreamError.
  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  AudioStream(double chunkDuration, std::optional<double> chunkSkip = std::nullopt, double streamStartTime = 0,
              AudioStreamChunkingStrategy chunkingStrategy = AudioStreamChunkingStrategy::useFixedSkip,
              AudioStreamStartupStrategy startupStrategy = AudioStreamStartupStrategy::startSilent,
              double sampleRate = 16000, std::optional<double> bufferCapacitySeconds = std::nullopt);

  double sampleRate() const { return sampleRate_; }
  double chunkDuration() const { return chunkDuration_; }
  double chunkSkip() const { return chunkSkip_; }
  double chunkOverlap() const { return chunkDuration_ - chunkSkip_; }
  std::int64_t chunkSize() const { return chunkSize_; }
  std::int64_t skipSize() const { return skipSize_; }
  std::int64_t overlapSize() const { return chunkSize_ - skipSize_; }
  std::int64_t capacity() const { return static_cast<std::int64_t>(buffer_.size()); }
  bool hasNewChunk() const;

  // The handler runs on the writing thread, once per complete chunk.
  void bind(Handler handler);
  // The handler runs on a task of its own for each chunk; the writer does not wait for it, and
  // tasks run in no guaranteed order. The stream waits for running tasks when it is destroyed.
  void bindAsync(Handler handler);
  void unbind();

  // Writes samples at the stream's rate; a time stamp (seconds, stream clock) of the moment just
  // after the last sample inserts silence for a gap or overwrites for an overlap. Rethrows what
  // the handler throws (the samples stay written).
  void write(std::span<const float> samples, std::optional<double> atTime = std::nullopt);
  // Converts the buffer first (a copy of channel 0 when it already has the stream's format).
  void write(const AudioPcmBuffer& buffer, std::optional<double> atTime = std::nullopt);

  std::optional<std::pair<std::vector<float>, double>> readChunkIfAvailable();

 private:
  // Appends `count` samples (`samples` null: zeros) under the room rule.
  void appendLocked(const float* samples, std::int64_t count, std::int64_t capacity, std::int64_t limit);
  void dropLocked(std::int64_t count);
  std::optional<std::pair<std::vector<float>, double>> takeChunk();
  void deliver();

  double sampleRate_, chunkDuration_, chunkSkip_;
  std::int64_t chunkSize_, skipSize_;
  AudioStreamChunkingStrategy chunkingStrategy_;
  AudioConverter converter_;

  mutable std::shared_mutex mutex_;
  std::vector<float> buffer_;
  std::int64_t writeIndex_ = 0;
  std::int64_t temporaryChunkSize_ = 0;
  double bufferStartTime_ = 0;
  Handler callback_;
  bool callbackIsAsync_ = false;
  std::mutex tasksMutex_;
  std::list<std::future<void>> tasks_;
};

}  // namespace sonwick
