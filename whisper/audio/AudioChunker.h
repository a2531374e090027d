#pragma once
// Cutting long audio into chunks no longer than one window, preferably in the middle of the
// longest pause of each window's second half, and moving the results of chunks transcribed on
// their own timelines back onto the recording's timeline. A chunker is immutable after
// construction and may serve several callers.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "whisper/audio/VoiceActivityDetector.h"
#include "whisper/core/DecodingOptions.h"
#include "whisper/core/TextUtilities.h"

namespace murmel {

struct AudioChunk {
  std::int64_t seekOffsetIndex = 0;
  std::vector<float> audioSamples;
};

class AudioChunking {
 public:
  virtual ~AudioChunking() = default;
  virtual std::vector<AudioChunk> chunkAll(const std::vector<float>& audioArray, std::int64_t maxChunkLength,
                                           const std::optional<DecodingOptions>& decodeOptions) const = 0;
  // One outcome per chunk, paired by position; the successful chunks' results (the same
  // objects) with `seekTime` set and their segments and words shifted. Failed chunks are logged
  // and skipped; surplus outcomes are ignored.
  ResultList updateSeekOffsetsForResults(const std::vector<TranscriptionOutcome>& chunkedResults,
                                         const std::vector<AudioChunk>& audioChunks) const;
};

class VADAudioChunker : public AudioChunking {
 public:
  // Without a detector: an energy detector at 16 kHz, 1,600-sample frames, threshold 0.02.
  explicit VADAudioChunker(std::int64_t windowPadding = 16000, std::shared_ptr<const VoiceActivityDetector> vad = nullptr);

  // Throws WhisperError.audioProcessingFailed ("startIndex is outside the buffer size") when a
  // clip range starts at or past the end of the audio. Clip ranges that end past it are
  // shortened to it.
  std::vector<AudioChunk> chunkAll(const std::vector<float>& audioArray, std::int64_t maxChunkLength,
                                   const std::optional<DecodingOptions>& decodeOptions) const override;
  // Where to cut [start, end): the start of the middle frame of the longest silence in the
  // second half, or `end` when there is none.
  virtual std::int64_t findSplitPoint(const std::vector<float>& audioArray, std::int64_t start, std::int64_t end) const;

  std::int64_t windowPadding() const { return windowPadding_; }
  const VoiceActivityDetector& vad() const { return *vad_; }

 private:
  std::int64_t windowPadding_;
  std::shared_ptr<const VoiceActivityDetector> vad_;
};

}  // namespace murmel
