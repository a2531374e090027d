#pragma once
// Cutting a decoded window into timed segments at its timestamp tokens and choosing where the
// next window starts; and, when asked, aligning the words of the segments to the audio by
// dynamic time warping over the decoder's alignment weights. Stateless: calls may run at once.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ml/MultiArray.h"
#include "whisper/core/Decoding.h"
#include "whisper/tokenizer/WhisperTokenizer.h"

namespace murmel {

class SegmentSeeking {
 public:
  virtual ~SegmentSeeking() = default;
  // The new seek and the window's segments; no segments when the window holds no speech.
  virtual std::pair<std::int64_t, std::optional<std::vector<TranscriptionSegment>>> findSeekPointAndSegments(
      const DecodingResult& decodingResult, const DecodingOptions& options, std::int64_t allSegmentsCount,
      std::int64_t currentSeek, std::int64_t segmentSize, std::int64_t sampleRate, std::int64_t timeToken,
      std::int64_t specialToken, const WhisperTokenizer& tokenizer) const = 0;
  // The segments with word timings. Throws WhisperError.segmentingFailed on malformed weights.
  virtual std::optional<std::vector<TranscriptionSegment>> addWordTimestamps(
      const std::vector<TranscriptionSegment>& segments, const quillory::ml::MultiArray& alignmentWeights,
      const WhisperTokenizer& tokenizer, std::int64_t seek, std::int64_t segmentSize, const std::string& prependPunctuations,
      const std::string& appendPunctuations, float lastSpeechTimestamp, const DecodingOptions& options,
      const TranscriptionTimings& timings) const = 0;
};

class SegmentSeeker : public SegmentSeeking {
 public:
  std::pair<std::int64_t, std::optional<std::vector<TranscriptionSegment>>> findSeekPointAndSegments(
      const DecodingResult& decodingResult, const DecodingOptions& options, std::int64_t allSegmentsCount,
      std::int64_t currentSeek, std::int64_t segmentSize, std::int64_t sampleRate, std::int64_t timeToken,
      std::int64_t specialToken, const WhisperTokenizer& tokenizer) const override;
  std::optional<std::vector<TranscriptionSegment>> addWordTimestamps(
      const std::vector<TranscriptionSegment>& segments, const quillory::ml::MultiArray& alignmentWeights,
      const WhisperTokenizer& tokenizer, std::int64_t seek, std::int64_t segmentSize, const std::string& prependPunctuations,
      const std::string& appendPunctuations, float lastSpeechTimestamp, const DecodingOptions& options,
      const TranscriptionTimings& timings) const override;

  // (median, max) word duration: the median of the positive durations capped at 0.7, and twice it.
  std::pair<float, float> calculateWordDurationConstraints(const std::vector<WordTiming>& alignment) const;
  std::vector<WordTiming> truncateLongWordsAtSentenceBoundaries(std::vector<WordTiming> words, float maxDuration) const;
  std::vector<TranscriptionSegment> updateSegmentsWithWordTimings(std::vector<TranscriptionSegment> segments,
                                                                  const std::vector<WordTiming>& mergedAlignment,
                                                                  std::int64_t seek, float lastSpeechTimestamp,
                                                                  float constrainedMedianDuration, float maxDuration,
                                                                  const WhisperTokenizer& tokenizer) const;
  std::vector<WordTiming> attachPunctuation(const std::vector<WordTiming>& words, const std::string& prepend,
                                            const std::string& append) const;
  // Dynamic time warping over a [tokens, frames] matrix: (text indices, time indices).
  std::pair<std::vector<std::int64_t>, std::vector<std::int64_t>> alignmentPath(const quillory::ml::MultiArray& matrix) const;
  std::vector<WordTiming> computeWordAlignment(const std::vector<std::int64_t>& tokens, const quillory::ml::MultiArray& matrix,
                                               const std::vector<float>& logProbs, const WhisperTokenizer& tokenizer) const;
};

// Rounds to two decimals, halves away from zero.
float roundTwoDecimals(float value);

}  // namespace murmel
