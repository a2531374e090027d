/*
 * Collects incoming samples in a fixed-size buffer and cuts them into chunks. A write first lines
 * the samples up with their time stamp, then appends them, dropping the oldest audio when room
 * runs out, and finally hands complete chunks to the bound handler; without a handler they wait to
 * be polled. The valid samples are the first writeIndex_ entries of buffer_, and bufferStartTime_
 * is the time of entry 0, so code that removes samples from the front must move both together. The
 * methods ending in Locked expect the caller to hold mutex_ exclusively.
 */
#include "speech/audio/AudioStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sonwick {
namespace {

const char* describeStreamError(AudioStreamError::Kind kind) {
  switch (kind) {
    case AudioStreamError::Kind::bufferTooSmall: return "bufferTooSmall";
    case AudioStreamError::Kind::invalidChunkSkip: return "invalidChunkSkip";
    case AudioStreamError::Kind::invalidChunkDuration: return "invalidChunkDuration";
  }
  return "";
}

// Rounds rather than truncates, so a product just below a whole number, such as 0.29 * 100, still
// gives 29 samples.
std::int64_t roundHalfAway(double value) { return static_cast<std::int64_t>(std::llround(value)); }

}  // namespace

AudioStreamError::AudioStreamError(Kind kind) : std::runtime_error(describeStreamError(kind)), kind_(kind) {}

// The sizes are computed from chunkSkip_, which works because the header declares it before them
// and members are initialised in declaration order.
AudioStream::AudioStream(double chunkDuration, std::optional<double> chunkSkip, double streamStartTime,
                         AudioStreamChunkingStrategy chunkingStrategy, AudioStreamStartupStrategy startupStrategy,
                         double sampleRate, std::optional<double> bufferCapacitySeconds)
    : sampleRate_(sampleRate),
      chunkDuration_(chunkDuration),
      chunkSkip_(chunkSkip.value_or(chunkDuration)),
      chunkSize_(roundHalfAway(chunkDuration * sampleRate)),
      skipSize_(roundHalfAway(chunkSkip_ * sampleRate)),
      chunkingStrategy_(chunkingStrategy),
      converter_(AudioFormat::monoFloat(sampleRate), AudioConverter::ResamplerQuality::balanced, false) {
  // Checked before the skip: a zero duration with no explicit skip makes both sizes 0 and must be
  // reported as a bad duration.
  if (chunkSize_ < 1) throw AudioStreamError(AudioStreamError::Kind::invalidChunkDuration);
  if (skipSize_ < 1 || skipSize_ > chunkSize_) throw AudioStreamError(AudioStreamError::Kind::invalidChunkSkip);
  const std::int64_t capacity = roundHalfAway(bufferCapacitySeconds.value_or(chunkDuration + chunkSkip_) * sampleRate);
  if (capacity < chunkSize_) throw AudioStreamError(AudioStreamError::Kind::bufferTooSmall);
  buffer_.assign(static_cast<std::size_t>(capacity), 0.0f);
  switch (startupStrategy) {
    case AudioStreamStartupStrategy::startSilent:
      // The buffer begins with one overlap of zeros that ends at the stream start. With a 1 s
      // chunk, a 0.5 s skip and a start at 10, 8000 zeros begin at 9.5, and 8000 written samples
      // complete the first chunk.
      writeIndex_ = chunkSize_ - skipSize_;
      temporaryChunkSize_ = chunkSize_;
      bufferStartTime_ = streamStartTime - (chunkDuration - chunkSkip_);
      break;
    case AudioStreamStartupStrategy::rampUpChunkSize:
      // The first chunk needs only one skip of audio; takeChunk then raises the threshold step by
      // step to the full size.
      temporaryChunkSize_ = skipSize_;
      bufferStartTime_ = streamStartTime;
      break;
    case AudioStreamStartupStrategy::waitForFullChunk:
      temporaryChunkSize_ = chunkSize_;
      bufferStartTime_ = streamStartTime;
      break;
  }
}

bool AudioStream::hasNewChunk() const {
  std::shared_lock lock(mutex_);
  return writeIndex_ >= temporaryChunkSize_;
}

AudioStream::~AudioStream() {
  std::lock_guard lock(tasksMutex_);
  for (auto& task : tasks_) task.wait();
}

void AudioStream::bind(Handler handler) {
  std::unique_lock lock(mutex_);
  callback_ = std::move(handler);
  callbackIsAsync_ = false;
}

void AudioStream::bindAsync(Handler handler) {
  std::unique_lock lock(mutex_);
  callback_ = std::move(handler);
  callbackIsAsync_ = true;
}

void AudioStream::unbind() {
  std::unique_lock lock(mutex_);
  callback_ = nullptr;
  callbackIsAsync_ = false;
}

void AudioStream::dropLocked(std::int64_t count) {
  count = std::clamp<std::int64_t>(count, 0, writeIndex_);
  if (count == 0) return;
  // Source and destination overlap, which memmove permits and memcpy does not.
  std::memmove(buffer_.data(), buffer_.data() + count, static_cast<std::size_t>(writeIndex_ - count) * sizeof(float));
  writeIndex_ -= count;
  bufferStartTime_ += static_cast<double>(count) / sampleRate_;
}

// `capacity` is the fill level that triggers dropping, `limit` the level kept afterwards. With
// 20000 samples held, 8000 arriving, capacity 24000 and limit 16000, the oldest 12000 go and 16000
// remain.
void AudioStream::appendLocked(const float* samples, std::int64_t count, std::int64_t capacity, std::int64_t limit) {
  if (count <= 0) return;
  if (limit <= 0) {
    // No room at all: everything so far and these samples fall out.
    bufferStartTime_ += static_cast<double>(writeIndex_ + count) / sampleRate_;
    writeIndex_ = 0;
    return;
  }
  if (count > limit) {
    // Only the newest `limit` samples are kept.
    bufferStartTime_ += static_cast<double>(writeIndex_ + count - limit) / sampleRate_;
    writeIndex_ = 0;
    if (samples) samples += count - limit;
    count = limit;
  } else if (writeIndex_ + count > capacity) {
    dropLocked(writeIndex_ + count - limit);
  }
  float* to = buffer_.data() + writeIndex_;
  if (samples) {
    std::memcpy(to, samples, static_cast<std::size_t>(count) * sizeof(float));
  } else {
    std::fill(to, to + count, 0.0f);
  }
  writeIndex_ += count;
}

void AudioStream::write(std::span<const float> samples, std::optional<double> atTime) {
  if (samples.empty()) return;
  {
    std::unique_lock lock(mutex_);
    const auto n = static_cast<std::int64_t>(samples.size());
    const std::int64_t capacity = static_cast<std::int64_t>(buffer_.size());
    // Under useMostRecent an overflow cuts the buffer back to one chunk of the newest audio;
    // otherwise it drops only as much as needed to fit.
    const std::int64_t limit =
        chunkingStrategy_ == AudioStreamChunkingStrategy::useMostRecent ? temporaryChunkSize_ : capacity;
    if (atTime) {
      // The stamp marks the end of the new samples, so n is part of the expected position. Both
      // times are rounded to samples first, which makes the gap a whole number of samples.
      const std::int64_t gap =
          roundHalfAway(*atTime * sampleRate_) - (roundHalfAway(bufferStartTime_ * sampleRate_) + writeIndex_ + n);
      if (gap > 0) {
        // Both bounds are lowered by n to leave room for the real samples that follow the silence.
        // They can reach 0 or less, which appendLocked treats as no room.
        appendLocked(nullptr, gap, capacity - n, limit - n);
      } else if (gap < 0) {
        // Moving the write position back lets the new samples overwrite the tail. If it would pass
        // the front, the start time moves earlier instead: 2000 held samples and a gap of -5000
        // give index 0 and a start 3000 samples earlier.
        writeIndex_ += gap;
        if (writeIndex_ < 0) {
          bufferStartTime_ += static_cast<double>(writeIndex_) / sampleRate_;
          writeIndex_ = 0;
        }
      }
    }
    appendLocked(samples.data(), n, capacity, limit);
  }
  // Called after the lock is released, since a handler may call back into the stream, for example
  // to unbind.
  deliver();
}

void AudioStream::write(const AudioPcmBuffer& buffer, std::optional<double> atTime) {
  const std::vector<float> samples = converter_.resampleBuffer(buffer);
  write(samples, atTime);
}

std::optional<std::pair<std::vector<float>, double>> AudioStream::takeChunk() {
  std::unique_lock lock(mutex_);
  if (writeIndex_ < temporaryChunkSize_) return std::nullopt;
  std::vector<float> chunk;
  double start;
  const bool full = temporaryChunkSize_ == chunkSize_;
  if (chunkingStrategy_ == AudioStreamChunkingStrategy::useFixedSkip) {
    chunk.assign(buffer_.begin(), buffer_.begin() + temporaryChunkSize_);
    start = bufferStartTime_;
    // Dropping one skip leaves the overlap at the front for the next chunk. While the size is
    // still ramping up nothing is dropped, so the growing chunks share one start time.
    if (full) dropLocked(skipSize_);
  } else {
    const std::int64_t s = writeIndex_ - temporaryChunkSize_;
    chunk.assign(buffer_.begin() + s, buffer_.begin() + writeIndex_);
    start = bufferStartTime_ + static_cast<double>(s) / sampleRate_;
    // Older samples that never appeared in a chunk are discarded here too; only the overlap
    // remains.
    if (full) dropLocked(writeIndex_ - (chunkSize_ - skipSize_));
  }
  if (!full) temporaryChunkSize_ = std::min(chunkSize_, temporaryChunkSize_ + skipSize_);
  return std::make_pair(std::move(chunk), start);
}

std::optional<std::pair<std::vector<float>, double>> AudioStream::readChunkIfAvailable() { return takeChunk(); }

void AudioStream::deliver() {
  for (;;) {
    Handler handler;
    bool async;
    {
      // The handler is read again for every chunk, so unbinding inside a handler stops delivery
      // and leaves the remaining chunks buffered.
      std::shared_lock lock(mutex_);
      handler = callback_;
      async = callbackIsAsync_;
    }
    if (!handler) return;
    auto chunk = takeChunk();
    if (!chunk) return;
    if (!async) {
      // The chunk has already left the buffer. If the handler throws, the loop ends and the later
      // samples stay for another write or poll.
      handler(chunk->first, chunk->second);
      continue;
    }
    std::lock_guard lock(tasksMutex_);
    // Finished futures are removed so the list does not grow with the stream. Running ones must
    // stay: destroying a future from std::async blocks until its task ends.
    tasks_.remove_if([](const std::future<void>& task) {
      return task.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    tasks_.push_back(std::async(std::launch::async, [handler, chunk = std::move(*chunk)] {
      try {
        handler(chunk.first, chunk.second);
      } catch (...) {
        // Nobody awaits an asynchronous handler: its failure stays with it.
      }
    }));
  }
}

}  // namespace sonwick
